/*
 * Checks the range arithmetic beneath the editing commands: the line around an index, the part of
 * the text a command has to see, and the smallest edit that leads from one text to another. Ranges
 * are a location and a length in UTF-16 units. For regions, parseMarked turns a marked string into
 * plain text and a selection, and the test compares the text the region covers.
 */
#include "CommandHarness.h"
#include "pavisk/TextEdit.h"
#include "pavisk/TextLines.h"

#include <gtest/gtest.h>

TEST(TextLines, LineRangesFollowEveryTerminator) {
    struct Case {
        const char *name;
        QString text;
        qint64 index;
        Range line;
    };
    // A line's range includes its terminator. Index 3 in "ab\r\ncd" lies between CR and LF and
    // still belongs to the line {0, 4}; index 3 in "ab\n" is the end of the text and gives the
    // empty line {3, 0}.
    const Case cases[] = {
        {"LF", "ab\ncd", 4, {3, 2}},
        {"CRLF is one terminator", "ab\r\ncd", 1, {0, 4}},
        {"between CR and LF", "ab\r\ncd", 3, {0, 4}},
        {"CR", "ab\rcd", 3, {3, 2}},
        {"NEL", "ab\u0085cd", 0, {0, 3}},
        {"paragraph separator", "ab\u2029cd", 3, {3, 2}},
        {"after a final terminator", "ab\n", 3, {3, 0}},
        {"end without terminator", "ab\ncd", 5, {3, 2}},
        {"empty text", "", 0, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextLines::lineRangeAt(c.text, c.index), c.line);
    }
}

TEST(TextRegions, RegionsCoverWhatTheCommandsNeed) {
    struct Case {
        const char *name;
        TextRegion region;
        QString marked;
        QString expected; // the region's text
    };
    // A bar marks a caret and square brackets a selection; angle brackets are ordinary text. In
    // "[a\nb\n]c" the selection ends where the line of c starts, so that line isn't covered.
    const Case cases[] = {
        {"caret line", TextRegion::selectedLines, "a\nb|c\nd", "bc\n"},
        {"selection ending at a line start leaves that line out", TextRegion::selectedLines, "[a\nb\n]c",
         "a\nb\n"},
        {"selection inside one CRLF line", TextRegion::selectedLines, "x\r\na[b]c\r\ny", "abc\r\n"},
        {"empty selection means all", TextRegion::selectedLinesOrAll, "a\n|b", "a\nb"},
        {"selection means its lines", TextRegion::selectedLinesOrAll, "a\n[b]\nc", "b\n"},
        {"previous line", TextRegion::linesAndPrevious, "a\r\nb|\r\nc", "a\r\nb\r\n"},
        {"no previous line", TextRegion::linesAndPrevious, "a|\nb", "a\n"},
        {"next line", TextRegion::linesAndNext, "a|\nb\nc", "a\nb\n"},
        {"empty last line", TextRegion::linesAndPrevious, "a\n|", "a\n"},
        {"up to selection end", TextRegion::upToSelectionEnd, "<a>[x]y", "<a>x"},
        {"selection", TextRegion::selection, "a[bc]d", "bc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MarkedText input = parseMarked(c.marked);
        const Range range = TextRegions::regionRange(c.region, input.selection, input.text);
        EXPECT_EQ(input.text.mid(int(range.location), int(range.length)), c.expected);
    }
}

TEST(TextEdits, SmallestEditKeepsSurrogatePairsWhole) {
    // "\U0001F600" and "\U0001F601" share their high surrogate.
    const QString before = QStringLiteral("a\U0001F600b");
    const QString after = QStringLiteral("a\U0001F601b");
    const std::optional<TextEdit> edit = TextEdits::between(before, after, {});
    ASSERT_TRUE(edit);
    // Only the low surrogates at index 2 differ, so comparing units alone would give {2, 1} and a
    // lone surrogate as replacement. The edit has to widen to the whole pair, {1, 2}.
    EXPECT_EQ(edit->range, Range(1, 2));
    EXPECT_EQ(edit->replacement, QStringLiteral("\U0001F601"));
    EXPECT_FALSE(TextEdits::between(before, before, {}));
}

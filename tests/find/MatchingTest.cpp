/*
 * Checks the text side of find and replace on in-memory TextBuffers: which ranges a pattern
 * matches, which line an offset is on, how a result row is cut and highlighted, and how a
 * replacement template expands. Patterns are compiled by FindPattern::make and run by a
 * TextMatcher, which passes its matches to a callback that can end the search, and polls another
 * for cancellation. Offsets and lengths are in UTF-16 units.
 */
#include "find/FindPattern.h"
#include "find/LineCounter.h"
#include "find/ReplaceTemplate.h"
#include "find/ResultLine.h"
#include "find/TextMatcher.h"
#include "platform/text/TextBuffer.h"

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The default range reaches far past the end of the texts used here and stands for the whole text,
// relying on the matcher to stop at the buffer's end.
std::vector<Range> matches(const QString &text, const QString &pattern, bool regex, bool ignoreCase,
                           Range range = Range(0, Range::notFound / 2)) {
    auto compiled = FindPattern::make(pattern, regex, ignoreCase);
    // EXPECT rather than ASSERT, because Google Test's fatal checks can be used only in functions
    // that return void.
    EXPECT_TRUE(compiled);
    TextMatcher matcher(compiled);
    std::vector<Range> found;
    const TextBuffer buffer(text);
    // Returning true from the match callback asks for the next match. The flag before the
    // callbacks is false here, where just the ranges are read; the ReplaceTemplate test, which
    // goes on to use groups, passes true.
    matcher.enumerateMatches(
        buffer, range, false, [] { return false; },
        [&](const TextMatch &match) {
            found.push_back(match.range);
            return true;
        });
    return found;
}

// One row of the table below. The expected ranges are pairs of location and length, and the name
// is printed when the row fails.
struct MatchCase {
    const char *name;
    QString text;
    QString pattern;
    bool regex;
    bool ignoreCase;
    std::vector<Range> expected;
};

TEST(TextMatcher, FindsTheMatchesOfEachKindOfSearch) {
    // An e followed by a combining acute accent: two units that look like the single U+00E9 but
    // must not match it.
    const QString decomposed = QStringLiteral("e\u0301");
    // Two rows traced: "aa" in "aaaaa" matches at 0 and 2, and the a at 4 is left over since the
    // search resumes after a match. In "ab\nab\r\nab" the lines start at 0, 3 and 7, because CR
    // and LF take two places but end one line.
    const std::vector<MatchCase> cases = {
        {"literal, never overlapping", "aaaaa", "aa", false, false, {{0, 2}, {2, 2}}},
        {"literal, case compared", "Abc abc ABC", "abc", false, false, {{4, 3}}},
        {"literal, case ignored", "Abc abc ABC", "abc", false, true, {{0, 3}, {4, 3}, {8, 3}}},
        {"literal, precomposed is not decomposed",
         QStringLiteral("caf\u00e9"),
         "caf" + decomposed,
         false,
         false,
         {}},
        {"literal, spaces only", "a  b  c", "  ", false, false, {{1, 2}, {4, 2}}},
        {"literal, regex characters are plain", "a.c abc", "a.c", false, true, {{0, 3}}},
        {"regex, anchors at every line", "ab\nab\r\nab", "^ab$", true, false, {{0, 2}, {3, 2}, {7, 2}}},
        {"regex, case ignored", "Ab aB", "ab", true, true, {{0, 2}, {3, 2}}},
        {"regex, spanning a line break", "one\ntwo", "e\nt", true, false, {{2, 3}}},
    };
    for (const MatchCase &test : cases)
        EXPECT_EQ(matches(test.text, test.pattern, test.regex, test.ignoreCase), test.expected) << test.name;
}

TEST(TextMatcher, LiteralScanFindsMatchesAcrossTheRopesChunks) {
    // Far more than one leaf of the rope: matches straddle leaf boundaries somewhere.
    QString text;
    std::vector<Range> expected;
    for (int i = 0; i < 3000; ++i) {
        // Recorded before the append, so text.size() is the start of this copy: after "xy " the
        // match begins 3 further on, and "needle12 " is 9 long. The copies are 12 long, giving
        // matches at 3, 15, 27 and so on.
        expected.push_back(Range(text.size() + 3, 9));
        text += QStringLiteral("xy needle12 ");
    }
    EXPECT_EQ(matches(text, "needle12 ", false, false), expected);
    EXPECT_EQ(matches(text, "needle12 ", false, true), expected);
}

TEST(TextMatcher, RangeBoundsTheSearchAndAnchorsTheRegion) {
    // The range covers offsets 2 to 8. The abc at 0 begins before it and the one at 8 would end at
    // 11, so just the one at 4 lies wholly inside.
    EXPECT_EQ(matches("abc abc abc", "abc", false, false, Range(2, 7)), (std::vector<Range>{{4, 3}}));
    // ^ matches at the start of the selection, as anchoring bounds give.
    EXPECT_EQ(matches("xxab ab", "^ab", true, false, Range(2, 5)), (std::vector<Range>{{2, 2}}));
    // An empty range finds nothing, though its place is inside a match of the whole text.
    EXPECT_TRUE(matches("abc", "abc", false, false, Range(1, 0)).empty());
}

TEST(TextMatcher, InvalidRegularExpressionDoesNotCompile) {
    // The unclosed group makes the expression invalid and the result null. Taken literally, the
    // same three characters are an ordinary pattern.
    EXPECT_FALSE(FindPattern::make("a(b", true, false));
    EXPECT_TRUE(FindPattern::make("a(b", false, true));
}

TEST(TextMatcher, CancellationStopsARunawayExpression) {
    auto pattern = FindPattern::make("(a+)+$", true, false);
    TextMatcher matcher(pattern);
    // 64 a's can be divided into runs in 2^63 ways, and the b after them keeps $ from holding for
    // a match that ends among them.
    const TextBuffer text(QString(64, u'a') + u'b');
    std::atomic<bool> cancelled = false;
    std::thread canceller([&] {
        QThread::msleep(100);
        cancelled = true;
    });
    // No match is ever delivered, so checking the flag between matches would not be enough: it has
    // to be polled while a single match is being tried. A false return tells that the search was
    // cut short.
    const bool finished = matcher.enumerateMatches(
        text, Range(0, text.length()), false, [&] { return cancelled.load(); },
        [](const TextMatch &) { return true; });
    canceller.join();
    EXPECT_FALSE(finished);
}

TEST(LineCounter, CountsEveryTerminatorOnceAndCrLfAsOne) {
    const TextBuffer text(QStringLiteral("a\nb\r\nc\rd\u2028e\u0085f\u2029g"));
    // One counter serves all the cases in turn. The last case goes back from offset 13 to 0, so
    // the counter must also answer for an offset before the previous one.
    LineCounter lines(text);
    struct {
        qint64 offset;
        qint64 line;
    } const cases[] = {{0, 1},  {2, 2}, {4, 2} /* between CR and LF */, {5, 3}, {7, 4}, {9, 5}, {11, 6},
                       {13, 7}, {0, 1}};
    for (const auto &test : cases)
        EXPECT_EQ(lines.lineNumber(test.offset), test.line) << test.offset;
}

TEST(ResultLine, ShowsTheMatchesLinesWithTheMatchHighlighted) {
    const TextBuffer text(QStringLiteral("first\nsecond one\r\nthird"));
    ResultString line = ResultLine::attributedResultString(text, Range(13, 3));
    // CR and LF become one space each, hence two at the end. Keeping the length unchanged lets
    // offsets in the line carry over to the row.
    EXPECT_EQ(line.text, QStringLiteral("second one  "));
    // The highlight counts from the start of the shown text: the line begins at 6, so 13 becomes
    // 7.
    EXPECT_EQ(line.highlight, Range(7, 3));
    // A match across a line break covers both lines, their terminators as spaces.
    line = ResultLine::attributedResultString(text, Range(3, 5));
    EXPECT_EQ(line.text, QStringLiteral("first second one  "));
    EXPECT_EQ(line.highlight, Range(3, 5));
}

TEST(ResultLine, AMatchInAHugeLineMakesASmallRow) {
    const QString huge = QString(100000, u'x') + QStringLiteral("MATCH") + QString(100000, u'y');
    const TextBuffer text(huge);
    const ResultString line = ResultLine::attributedResultString(text, Range(100000, 5));
    // An ellipsis, the context before, the five letters of the match, the context after and
    // another ellipsis.
    EXPECT_EQ(line.text.size(), 1 + ResultLine::context + 5 + ResultLine::context + 1);
    EXPECT_EQ(line.text.front(), QChar(0x2026));
    EXPECT_EQ(line.text.back(), QChar(0x2026));
    EXPECT_EQ(line.text.mid(int(line.highlight.location), int(line.highlight.length)),
              QStringLiteral("MATCH"));
    // Of a match of the whole line only its start shows.
    const ResultString whole = ResultLine::attributedResultString(text, Range(0, text.length()));
    // The highlight is cut to the part that shows. The row starts at the line's start, so it has
    // no leading ellipsis, just the one at the end.
    EXPECT_EQ(whole.highlight, Range(0, ResultLine::context));
    EXPECT_EQ(whole.text.size(), ResultLine::context + 1);
}

TEST(ReplaceTemplate, ExpandsGroupsAndEscapesInOnePass) {
    auto pattern = FindPattern::make("(\\w+)@(\\w+)", true, false);
    TextMatcher matcher(pattern);
    const TextBuffer text(QStringLiteral("me@home"));
    TextMatch match;
    // Returning false after the first match ends the search, leaving that match in the variable
    // for the expansions below.
    matcher.enumerateMatches(
        text, Range(0, text.length()), true, [] { return false; },
        [&](const TextMatch &found) {
            match = found;
            return false;
        });
    // Why one pass matters: the template \\n holds an escaped backslash and an n. A separate sweep
    // for \n would find one in its last two characters and put in a line feed. $10 has no tenth
    // group to name, so it is read as $1, "me", followed by a plain 0.
    struct {
        QString replacement;
        QString expected;
    } const cases[] = {
        {"$2 at $1", "home at me"},
        {"a\\nb", "a\nb"},
        {"x\\ty\\r", "x\ty\r"},
        {"\\\\n", "\\n"}, // an escaped backslash, then a plain n
        {"one\\\\n two", "one\\n two"},
        {"\\$1 costs $0", "$1 costs me@home"},
        {"$9$", "$9$"}, // no such group, and a dollar at the end
        {"$10", "me0"}, // only group 1 exists
        {"end\\", "end\\"},
    };
    for (const auto &test : cases)
        EXPECT_EQ(ReplaceTemplate(test.replacement).expand(text, match), test.expected)
            << test.replacement.toStdString();
}

} // namespace

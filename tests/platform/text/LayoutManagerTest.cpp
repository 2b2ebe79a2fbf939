/*
 * Checks how a layout manager turns a text storage into positioned lines, and how it maps points
 * back to characters, follows edits and paints. A fixture fills a storage, gives the manager a
 * container and connects the two; queries for rects and locations then make the layout happen.
 * Folding is spread over three helpers that share one attribute name: the storage supplies a
 * placeholder, the glyph generator hides characters, and the typesetter switches the storage's
 * folding view on around paragraph layout. Glyph and character indexes are used interchangeably,
 * as hidden characters keep a glyph of their own.
 */
#include "platform/text/LayoutManager.h"

#include "platform/text/AttachmentCell.h"
#include "platform/text/AttributeName.h"
#include "platform/text/FilteringGlyphGenerator.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextEditingGuard.h"
#include "platform/text/TextStorageBase.h"
#include "platform/text/Typesetter.h"
#include "support/TurnPump.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
// Storage, glyph generator and typesetter all look folds up under this name, so it has to be the
// same in the three of them.
const QString foldName = QStringLiteral("TestFold");

// A pixel size, unlike a point size, does not depend on the screen's resolution. The font is
// monospaced, which lets tests compare the advance of one letter with that of another.
QFont testFont() {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(14);
    return font;
}

// A placeholder as wide as the fold cell of the editor: 20 points, as tall as the line.
class PlaceholderCell : public AttachmentCell {
public:
    // The frame starts three quarters of the proposed height above its origin: a proposed height
    // of 16 gives a y range from -12 to 4. The cell is thus exactly as tall as the proposal, and
    // the fixed width of 20 is what tests measure between a fold and the text after it.
    QRectF cellFrameForTextContainer(TextContainer *, QRectF proposed, QPointF,
                                     qint64 characterIndex) override {
        // Records each request, so that a test can tell how often, and for which character, the
        // layout asked for the size.
        asked.push_back(characterIndex);
        return {0, -proposed.height() * 0.75, 20, proposed.height()};
    }
    void drawWithFrame(QPainter *painter, QRectF frame, QWidget *, qint64, LayoutManager *) override {
        painter->fillRect(frame, Qt::yellow);
    }
    std::vector<qint64> asked;
};

// The folding view: while enabled, a fold's first character carries the placeholder and is a run
// of its own.
class FoldingStorage : public TextStorageBase {
public:
    FoldingStorage()
        : placeholder(std::make_unique<PlaceholderCell>()) {}
    // With folding on, a fold is reported as two runs. For the fold (3, 11), index 3 answers with
    // the run (3, 1) and the attachment, and indexes 4 to 13 answer with (4, 10) and none. Without
    // the split the attachment would seem to cover the whole fold.
    AttributeDictionary attributesAtIndex(qint64 index, Range *effectiveRange) const override {
        AttributeDictionary attributes = TextStorageBase::attributesAtIndex(index, effectiveRange);
        // The base call has already filled effectiveRange, so text outside folds, or read with
        // folding off, keeps its stored run.
        if (!foldingEnabled || !attributes.contains(foldName))
            return attributes;
        // A stored run can be shorter than the fold when another attribute changes inside it. The
        // index is therefore compared with the start of the whole fold, or a second placeholder
        // would appear in the middle.
        const Range fold = storedFoldAt(index);
        if (index == fold.location) {
            if (effectiveRange)
                *effectiveRange = Range(index, 1);
            return attributes.adding(AttributeName::attachment, QVariant::fromValue(placeholder));
        }
        if (effectiveRange)
            *effectiveRange = Range(fold.location + 1, fold.length - 1);
        return attributes;
    }
    // Set by FoldingTypesetter for the time of a paragraph layout. Outside of it, readers see the
    // stored attributes without the attachment.
    bool foldingEnabled = false;
    // One attachment serves every fold of the storage, so its cell collects the requests of them
    // all.
    TextAttachment placeholder;

private:
    // The whole fold around index, read from the stored attributes.
    Range storedFoldAt(qint64 index) const {
        Range run;
        // The base class is named on purpose: with folding on, the override would call this method
        // again and never return.
        TextStorageBase::attributesAtIndex(index, &run);
        qint64 start = run.location;
        qint64 end = run.end();
        // Both loops probe the character just outside the range found so far and jump by whole
        // runs, not by single characters. The bounds tests keep the probe inside the text. The
        // mere presence of the attribute counts, so folds that touch come out as one range.
        while (start > 0 && TextStorageBase::attributesAtIndex(start - 1, &run).contains(foldName))
            start = run.location;
        while (end < length() && TextStorageBase::attributesAtIndex(end, &run).contains(foldName))
            end = run.end();
        return {start, end - start};
    }
};

// Hides folded characters behind null glyphs; a fold's first character gets a control glyph.
class FoldingGlyphGenerator : public FilteringGlyphGenerator {
protected:
    // The first character decides for the whole stretch of glyphs. For the fold (3, 11), a stretch
    // from 3 gets one control glyph followed by nulls, while a stretch that begins later in the
    // fold gets nulls alone. An empty stretch returns at once, since glyphs[0] would not exist.
    void filterGlyphs(GlyphKind *glyphs, qint64 length, qint64 characterIndex) override {
        Range fold;
        if (length == 0 || !attributedString()->attribute(foldName, characterIndex, &fold).isValid())
            return;
        std::fill_n(glyphs, length, GlyphKind::null);
        if (characterIndex == fold.location)
            glyphs[0] = GlyphKind::control;
    }
};

// Needs a FoldingStorage as its text, because the layout override casts to that type without a
// check.
class FoldingTypesetter : public Typesetter {
public:
    // A fold may begin with a line break, as the one from index 5 does. Zero advancement keeps
    // that character from ending the line, which the base class's action for it could do.
    ControlCharacterAction actionForControlCharacterAtIndex(qint64 index) override {
        if (attributedString()->attribute(foldName, index, nullptr).isValid())
            return ControlCharacterAction::zeroAdvancement;
        return Typesetter::actionForControlCharacterAtIndex(index);
    }

protected:
    void layoutParagraphAtPoint(QPointF *origin) override {
        auto *storage = static_cast<FoldingStorage *>(attributedString());
        // The flag has to be on before the base class reads attributes and off again afterwards,
        // or other readers would get the placeholder too.
        storage->foldingEnabled = true;
        Typesetter::layoutParagraphAtPoint(origin);
        storage->foldingEnabled = false;
    }
};

// A storage in the test font, shown by a layout manager in one container.
template <typename Storage = TextStorageBase> struct Laid {
    // Text and font go into the storage before the manager is connected, so the first layout
    // already sees them. The height is unlimited in any case; the width alone decides about
    // wrapping.
    explicit Laid(const QString &text, qreal width = TextContainer::unlimitedWidth) {
        storage.replaceCharacters(Range(0, 0), text);
        storage.setAttributes(AttributeDictionary({{AttributeName::font, testFont()}}),
                              Range(0, storage.length()));
        manager.setTextContainer(
            std::make_unique<TextContainer>(QSizeF(width, TextContainer::unlimitedWidth)));
        // The manager works on the fixture's own storage, so later edits through f.storage reach
        // the layout.
        manager.replaceTextStorage(&storage);
    }
    // The point just inside the caret position of index, on its line.
    QPointF caretPoint(qint64 index) {
        // The character index is passed as a glyph index, which holds because hidden characters
        // have null glyphs instead of none.
        const QRectF fragment = manager.lineFragmentRectForGlyphAtIndex(index, nullptr);
        const QPointF location = manager.locationForGlyphAtIndex(index);
        // The location is relative to the line fragment, so the two are added. The 0.1 moves the
        // point off the border with the preceding glyph, and the step of 1 upwards keeps it within
        // the line.
        return {fragment.x() + location.x() + 0.1, fragment.y() + location.y() - 1};
    }
    qreal lineTop(qint64 index) { return manager.lineFragmentRectForGlyphAtIndex(index, nullptr).top(); }
    qreal x(qint64 index) {
        return manager.lineFragmentRectForGlyphAtIndex(index, nullptr).x() +
               manager.locationForGlyphAtIndex(index).x();
    }

    // Declared before the manager, so it is destroyed after the manager that refers to it.
    Storage storage;
    LayoutManager manager;
};

qreal lineHeight() {
    return LayoutManager::defaultLineHeightForFont(testFont());
}

struct Folded : Laid<FoldingStorage> {
    // Three stored lines, by default "de\nfghij\nkl" folded: one displayed line "abc[…]mno", then
    // "pqrst".
    explicit Folded(Range fold = Range(3, 11))
        : Laid(QStringLiteral("abcde\nfghij\nklmno\npqrst")) {
        // Both replacements are in place before the fold attribute is added, so the fold reaches
        // the manager as an edit that the folding classes then lay out.
        manager.setGlyphGenerator(std::make_unique<FoldingGlyphGenerator>());
        manager.setTypesetter(std::make_unique<FoldingTypesetter>());
        storage.addAttribute(foldName, true, fold);
    }
    // The cast holds because the constructor of FoldingStorage creates the placeholder with a
    // PlaceholderCell.
    PlaceholderCell *cell() { return static_cast<PlaceholderCell *>(storage.placeholder.attachmentCell()); }
};
} // namespace

TEST(LayoutFold, showsFoldedLinesAsOneLineWithThePlaceholder) {
    Folded f;
    // The fold covers 3 to 13: its first character becomes the control glyph, the line break at 5
    // and the last hidden character at 13 are null, and 14 is ordinary text again.
    EXPECT_EQ(f.manager.glyphKindAtIndex(3), GlyphKind::control);
    EXPECT_EQ(f.manager.glyphKindAtIndex(5), GlyphKind::null);
    EXPECT_EQ(f.manager.glyphKindAtIndex(13), GlyphKind::null);
    EXPECT_EQ(f.manager.glyphKindAtIndex(14), GlyphKind::normal);

    Range line;
    const QRectF fragment = f.manager.lineFragmentRectForGlyphAtIndex(0, &line);
    // Three stored lines of five letters and a line break make 3 * 6 = 18 characters, so the
    // displayed line includes the break at 17 and the next one starts at 18.
    EXPECT_EQ(line, Range(0, 18));
    EXPECT_EQ(f.lineTop(14), fragment.top());
    EXPECT_EQ(f.lineTop(18), fragment.bottom());
    EXPECT_DOUBLE_EQ(f.manager.usedRectForTextContainer(nullptr).height(), 2 * lineHeight());

    EXPECT_EQ(f.manager.attachmentSizeForGlyphAtIndex(3), QSizeF(20, fragment.height()));
    // Exactly one request is accepted, for the fold's first character. A second question about the
    // same cell would fail here.
    EXPECT_EQ(f.cell()->asked, std::vector<qint64>{3});
    EXPECT_DOUBLE_EQ(f.x(14) - f.x(3), 20);
    // Hidden glyphs take no room: they stand where the text goes on.
    EXPECT_DOUBLE_EQ(f.x(8), f.x(14));
}

TEST(LayoutFold, hitTestsBothSidesOfThePlaceholder) {
    Folded f;
    const qreal y = f.lineTop(0) + 4;
    const qreal left = f.x(3);
    // dx is the distance from the placeholder's left edge, glyph the one hit, and caret the
    // insertion position chosen.
    struct Case {
        qreal dx;
        qint64 glyph;
        qint64 caret;
    };
    // At -2 the point is in the right half of the "c", so the caret goes after it, to 3. The
    // placeholder is 20 wide: 3 is in its left half and keeps caret 3, while 17 is in its right
    // half and moves to 14, past the hidden text and not to 4. At 21 the point is in the "m".
    const Case cases[] = {{-2, 2, 3}, {3, 3, 3}, {17, 3, 14}, {21, 14, 14}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dx);
        // Starts out of range, so the check below fails if the call leaves it unwritten.
        qreal fraction = -1;
        EXPECT_EQ(f.manager.glyphIndexForPoint(QPointF(left + c.dx, y), nullptr, &fraction), c.glyph);
        EXPECT_GE(fraction, 0);
        EXPECT_EQ(f.manager.characterIndexForPoint(QPointF(left + c.dx, y), nullptr), c.caret);
    }
    EXPECT_EQ(f.manager.characterIndexForPoint(QPointF(2, f.lineTop(18) + 4), nullptr), 18);
}

TEST(LayoutFold, aFoldAtALineBoundaryKeepsOneDisplayedLine) {
    // Folds over "abcde\nfghij\nklmno\npqrst" starting or ending at a line terminator: the placeholder
    // ends the line before it, the text after the fold follows it, and "pqrst" is the second line.
    struct Case {
        const char *name;
        Range fold;
        // The first character behind the fold, location plus length: (5, 9) gives 14. Where it is
        // 17, that character is the line break itself, so no visible text follows the placeholder
        // on its line.
        qint64 after;
    };
    const Case cases[] = {
        {"inside lines", Range(3, 11), 14},
        {"from a line break", Range(5, 9), 14},
        {"up to a line break", Range(3, 14), 17},
        {"from one line break up to another", Range(5, 12), 17},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Folded f(c.fold);
        const qint64 placeholder = c.fold.location;
        Range line;
        const QRectF fragment = f.manager.lineFragmentRectForGlyphAtIndex(0, &line);
        // The break at 17 stays outside the fold in all four cases, so the displayed line ends at
        // the same place in each.
        EXPECT_EQ(line, Range(0, 18));
        EXPECT_EQ(f.lineTop(placeholder), fragment.top());
        EXPECT_EQ(f.lineTop(c.after), fragment.top());
        EXPECT_EQ(f.lineTop(18), fragment.bottom());
        EXPECT_DOUBLE_EQ(f.manager.usedRectForTextContainer(nullptr).height(), 2 * lineHeight());
        EXPECT_EQ(f.manager.attachmentSizeForGlyphAtIndex(placeholder), QSizeF(20, fragment.height()));
        // The letter before the placeholder keeps its normal advance, which in a monospaced font
        // equals that of the first letter.
        EXPECT_DOUBLE_EQ(f.x(placeholder) - f.x(placeholder - 1), f.x(1) - f.x(0));
        EXPECT_DOUBLE_EQ(f.x(c.after) - f.x(placeholder), 20);

        const qreal y = fragment.top() + 4;
        const qreal left = f.x(placeholder);
        EXPECT_EQ(f.manager.characterIndexForPoint(QPointF(left - 2, y), nullptr), placeholder);
        EXPECT_EQ(f.manager.glyphIndexForPoint(QPointF(left + 3, y), nullptr), placeholder);
        EXPECT_EQ(f.manager.characterIndexForPoint(QPointF(left + 17, y), nullptr), c.after);
        // With 17 as the character after the fold, this point is already beyond the line's text
        // and must still stop before the break, not go to the next line.
        EXPECT_EQ(f.manager.characterIndexForPoint(QPointF(left + 21, y), nullptr), c.after);
        EXPECT_EQ(f.manager.characterIndexForPoint(QPointF(2, f.lineTop(18) + 4), nullptr), 18);
    }
}

TEST(LayoutFold, unfoldingBringsTheLinesBack) {
    Folded f;
    // Lays the folded text out first, so that removing the attribute has to replace an existing
    // layout.
    f.manager.ensureLayoutForCharacterRange(Range(0, f.storage.length()));
    f.storage.removeAttribute(foldName, Range(0, f.storage.length()));
    EXPECT_EQ(f.manager.glyphKindAtIndex(5), GlyphKind::control);
    // Each of the first three lines takes six characters with its break, so the four lines start
    // at 0, 6, 12 and 18.
    for (qint64 line = 0; line < 4; ++line)
        EXPECT_DOUBLE_EQ(f.lineTop(line * 6), line * lineHeight()) << line;
    // Characters 12 and 13 were hidden; two full advances show that they have their width back.
    EXPECT_DOUBLE_EQ(f.x(14) - f.x(12), 2 * (f.x(1) - f.x(0)));
}

TEST(LayoutHitTesting, roundTripsEveryCaretPosition) {
    const struct {
        const char *name;
        QString text;
        qreal width;
    } cases[] = {
        {"plain lines", QStringLiteral("alpha\nbeta gamma\n\ndelta"), TextContainer::unlimitedWidth},
        {"tabs", QStringLiteral("a\tbc\t\td\n\tx"), TextContainer::unlimitedWidth},
        {"crlf and cr", QStringLiteral("one\r\ntwo\rthree\r\n"), TextContainer::unlimitedWidth},
        {"line separators", QStringLiteral("a\u2028b\u2029c\u0085d"), TextContainer::unlimitedWidth},
        {"surrogates", QStringLiteral("x\U0001F600y\n\U0001F601"), TextContainer::unlimitedWidth},
        {"wrapped", QStringLiteral("the quick brown fox jumps over the lazy dog and on and on\nend"), 120},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Laid<> f(c.text, c.width);
        // The end of the text is a caret position as well, so the loop includes length(), and the
        // character reads below are guarded against it.
        for (qint64 i = 0; i <= f.storage.length(); ++i) {
            // No caret stands between the halves of a surrogate pair. In the row that starts with
            // "x" and an emoji, the pair takes 1 and 2, so 2 is skipped.
            if (i < f.storage.length() && QChar::isLowSurrogate(f.storage.string().at(i)))
                continue;
            // CR followed by LF is one line break: in "one\r\ntwo" index 4 lies inside it and is
            // skipped, while a CR alone keeps the position after it.
            if (i > 0 && f.storage.string().at(i - 1) == u'\r' && i < f.storage.length() &&
                f.storage.string().at(i) == u'\n')
                continue;
            SCOPED_TRACE(i);
            EXPECT_EQ(f.manager.characterIndexForPoint(f.caretPoint(i), nullptr), i);
        }
    }
}

// Points outside are drawn to the nearest line and then to its edge. Right of "ab" gives 2, before
// the line break; below everything gives 5, the end of the text.
TEST(LayoutHitTesting, pointsOutsideTheTextHitItsEdges) {
    Laid<> f(QStringLiteral("ab\ncd"));
    EXPECT_EQ(f.manager.characterIndexForPoint(QPointF(-10, -10), nullptr), 0);
    EXPECT_EQ(f.manager.characterIndexForPoint(QPointF(500, 1), nullptr), 2);
    EXPECT_EQ(f.manager.characterIndexForPoint(QPointF(500, 500), nullptr), 5);
    EXPECT_EQ(f.manager.glyphIndexForPoint(QPointF(500, 1), nullptr), 2);
}

TEST(LayoutLargeText, givesLinePositionsWithoutLayingOutEverything) {
    QString text;
    const int lines = 200000;
    text.reserve(lines * 12);
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    Laid<> f(text);
    const qint64 target = f.storage.string().offsetForLineIndex(150000);
    EXPECT_DOUBLE_EQ(f.lineTop(target), 150000 * lineHeight());
    // The text ends with a line break, which leaves an empty last line; hence one more than the
    // lines written.
    EXPECT_DOUBLE_EQ(f.manager.usedRectForTextContainer(nullptr).height(), (lines + 1) * lineHeight());
    // Checked after the queries above: a position far down and the total height must be available
    // while part of the text is still not laid out.
    EXPECT_TRUE(f.manager.hasNonContiguousLayout());
    const Range shown = f.manager.glyphRangeForBoundingRect(
        QRectF(0, 150000 * lineHeight(), 400, 10 * lineHeight()), nullptr);
    EXPECT_EQ(shown.location, target);
    EXPECT_EQ(f.storage.string().lineIndexForOffset(shown.end() - 1), 150009);

    // A new line near the top moves everything below by one line.
    f.storage.replaceCharacters(Range(3, 0), QStringLiteral("\n"));
    // The inserted break moves the target by one character and by one line.
    EXPECT_DOUBLE_EQ(f.lineTop(target + 1), 150001 * lineHeight());
    f.storage.replaceCharacters(Range(0, f.storage.string().offsetForLineIndex(1000)), QString());
    EXPECT_DOUBLE_EQ(f.lineTop(f.storage.string().offsetForLineIndex(149001)), 149001 * lineHeight());
}

TEST(LayoutLargeText, wrappedParagraphsStackWithoutGapsThroughEdits) {
    QString text;
    // Mixes paragraphs that begin with up to 36 spaces or letters, followed by up to ten words, so
    // that lines wrap in long blanks, in unbroken runs and between words. The first one is empty.
    for (int i = 0; i < 300; ++i)
        text += QString(i % 37, QLatin1Char(i % 3 ? 'w' : ' ')) + QStringLiteral("word ").repeated(i % 11) +
                u'\n';
    Laid<> f(text, 160);
    // Makes the heights laid-out ones instead of estimates, as the stacking is compared paragraph
    // by paragraph.
    f.manager.setAllowsNonContiguousLayout(false);
    const struct {
        Range range;
        const char *replacement;
    } edits[] = {{{40, 0}, "inserted words here\n\n"}, {{100, 300}, ""}, {{7, 1}, "x"}, {{0, 0}, "\n"}};
    // The edits build on one another in the same fixture, so each range refers to the text the
    // previous edit left.
    for (const auto &edit : edits) {
        f.storage.replaceCharacters(edit.range, QString::fromLatin1(edit.replacement));
        const TextSnapshot &string = f.storage.string();
        qreal bottom = 0;
        for (qint64 p = 0; p < string.lineCount(); ++p) {
            SCOPED_TRACE(p);
            const qint64 start = string.offsetForLineIndex(p);
            // The last character of the paragraph, normally its line break. For an empty paragraph
            // from 5 to 6 that is 5 itself; max keeps the index from falling before start where no
            // break follows.
            const qint64 end = std::max(start, string.offsetForLineIndex(p + 1) - 1);
            // Compares the top with the bottom of the preceding paragraph, so a gap and an overlap
            // both fail. It stops at the first mismatch, since later tops would be compared
            // against a wrong base.
            ASSERT_DOUBLE_EQ(f.lineTop(start), bottom);
            bottom = f.manager.lineFragmentRectForGlyphAtIndex(end, nullptr).bottom();
        }
        EXPECT_DOUBLE_EQ(f.manager.usedRectForTextContainer(nullptr).height(), bottom);
    }
}

TEST(LayoutLongLine, laysOutOnlyTheShownPartOfAVeryLongLine) {
    QString text;
    for (int i = 0; i < 40000; ++i)
        text += QStringLiteral("w%1 ").arg(i % 1000, 3, 10, QLatin1Char('0'));
    // The unlimited width gives a single enormous line, and 600 the same paragraph wrapped into
    // many; both must be laid out in part.
    for (const qreal width : {TextContainer::unlimitedWidth, 600.0}) {
        SCOPED_TRACE(width);
        Laid<> f(text, width);
        // The text has 40000 * 5 = 200000 characters, so this is 100001, the second character of a
        // word.
        const qint64 middle = f.storage.length() / 2 + 1;
        const QPointF point = f.caretPoint(middle);
        const Range shown =
            f.manager.glyphRangeForBoundingRect(QRectF(point.x() - 200, point.y() - 40, 400, 80), nullptr);
        EXPECT_TRUE(shown.contains(middle));
        // Bounds the answer by segments and not by the length of the line, so returning the entire
        // paragraph fails.
        EXPECT_LE(shown.length, 3 * LayoutManager::segmentLength);
        EXPECT_EQ(f.manager.characterIndexForPoint(point, nullptr), middle);
        // Typing in the middle keeps the positions of what follows, shifted by the text typed.
        f.storage.replaceCharacters(Range(middle, 0), QStringLiteral("xyz"));
        EXPECT_EQ(f.manager.characterIndexForPoint(f.caretPoint(middle + 3), nullptr), middle + 3);
        // Checks a place 9000 characters beyond the edit, where the shift must have arrived too.
        EXPECT_EQ(f.manager.characterIndexForPoint(f.caretPoint(middle + 9000), nullptr), middle + 9000);
    }
}

TEST(LayoutTemporaryAttributes, moveWithEdits) {
    const struct {
        const char *name;
        Range edit;
        const char *replacement;
        // The colour starts on 5 to 7. Inserting two characters at 2 moves it to (7, 3), and
        // inserting them at 6 stretches it to (5, 5). Deleting 3 to 6 leaves its last character,
        // now at 3. A replacement of the whole coloured range takes the colour over.
        Range expected;
    } cases[] = {
        {"insert before", {2, 0}, "XX", {7, 3}}, {"delete before", {0, 4}, "", {1, 3}},
        {"insert inside", {6, 0}, "XX", {5, 5}}, {"delete across start", {3, 4}, "", {3, 1}},
        {"insert after", {9, 0}, "XX", {5, 3}},  {"replace all of it", {5, 3}, "Q", {5, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Laid<> f(QStringLiteral("0123456789abc"));
        f.manager.addTemporaryAttribute(AttributeName::foregroundColor, QColor(Qt::red), Range(5, 3));
        f.storage.replaceCharacters(c.edit, QString::fromLatin1(c.replacement));
        Range run;
        EXPECT_EQ(f.manager.temporaryAttribute(AttributeName::foregroundColor, c.expected.location, &run),
                  QVariant(QColor(Qt::red)));
        EXPECT_EQ(run, c.expected);
    }
}

TEST(LayoutTemporaryAttributes, addRemoveAndSetKeepOtherNames) {
    Laid<> f(QStringLiteral("0123456789"));
    f.manager.addTemporaryAttributes({{AttributeName::foregroundColor, QColor(Qt::red)}}, Range(0, 6));
    f.manager.addTemporaryAttribute(AttributeName::backgroundColor, QColor(Qt::blue), Range(4, 4));
    f.manager.removeTemporaryAttribute(AttributeName::foregroundColor, Range(2, 3));
    // After the three calls the foreground is on 0, 1 and 5 and the background on 4 to 7. A run
    // ends where either changes, so 4 and 5 are runs of one character, and 6 to 7 is a run with
    // the background alone.
    const struct {
        qint64 index;
        bool foreground;
        bool background;
        Range run;
    } cases[] = {{0, true, false, {0, 2}}, {3, false, false, {2, 2}}, {4, false, true, {4, 1}},
                 {5, true, true, {5, 1}},  {7, false, true, {6, 2}},  {9, false, false, {8, 2}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        Range run;
        const AttributeDictionary attributes = f.manager.temporaryAttributesAtCharacterIndex(c.index, &run);
        EXPECT_EQ(attributes.contains(AttributeName::foregroundColor), c.foreground);
        EXPECT_EQ(attributes.contains(AttributeName::backgroundColor), c.background);
        EXPECT_EQ(run, c.run);
    }
    // Setting replaces the whole dictionary, so the empty one clears both names, and the pieces
    // must join into one run again.
    f.manager.setTemporaryAttributes({}, Range(0, 10));
    Range run;
    EXPECT_TRUE(f.manager.temporaryAttributesAtCharacterIndex(5, &run).isEmpty());
    EXPECT_EQ(run, Range(0, 10));
}

namespace {
// How many pixels of an image region have the colour, within a tolerance.
int countPixels(const QImage &image, QRect region, const std::function<bool(QColor)> &match) {
    int count = 0;
    // Keeps the loops inside the image, where pixelColor is defined. QRect's bottom() and right()
    // are inclusive, hence the <= below.
    region = region.intersected(image.rect());
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            count += match(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}
// Requires all three channels to be low, so pure red, blue and yellow do not count as dark text.
bool isDark(QColor c) {
    return c.red() < 100 && c.green() < 100 && c.blue() < 100;
}
bool isRed(QColor c) {
    return c.red() > 150 && c.green() < 100 && c.blue() < 100;
}
} // namespace

TEST(LayoutDrawing, drawsTextFoldsAndColoursWhereTheyAreLaidOut) {
    Folded f;
    f.manager.addTemporaryAttribute(AttributeName::foregroundColor, QColor(Qt::red), Range(18, 5));
    f.manager.addTemporaryAttribute(AttributeName::backgroundColor, QColor(Qt::blue), Range(14, 3));
    QImage image(300, 60, QImage::Format_RGB32);
    // A new QImage has undefined content, and the counts below depend on a white ground.
    image.fill(Qt::white);
    QPainter painter(&image);
    const QPointF origin(10, 5);
    const Range all = f.manager.glyphRangeForBoundingRect(QRectF(0, 0, 300, 60), nullptr);
    // The range includes the hidden glyphs: all 23 characters of the text, although 10 of them
    // show nothing.
    EXPECT_EQ(all, Range(0, 23));
    // Backgrounds come first, as drawn later they would cover the glyphs.
    f.manager.drawBackgroundForGlyphRange(all, origin, &painter);
    f.manager.drawGlyphsForGlyphRange(all, origin, &painter);
    painter.end();

    // Takes the width from two glyph positions, so both indexes must be on one line. The
    // translation turns container coordinates into those of the image, since the text is drawn at
    // origin.
    auto region = [&](qint64 from, qint64 to) {
        const QRectF line = f.manager.lineFragmentRectForGlyphAtIndex(from, nullptr);
        return QRectF(f.x(from), line.top(), f.x(to) - f.x(from), line.height()).translated(origin).toRect();
    };
    const QRect abc = region(0, 3);
    // Shrunk by a pixel on each side, because rounding to whole pixels may take in some of the
    // neighbours.
    const QRect placeholder = region(3, 14).adjusted(1, 1, -1, -1);
    const QRect mno = region(14, 17);
    const QRect pqrst = region(18, 23);
    EXPECT_GT(countPixels(image, abc, isDark), 20);
    EXPECT_EQ(countPixels(image, placeholder, [](QColor c) { return c == QColor(Qt::yellow); }),
              placeholder.width() * placeholder.height());
    // More than half is enough here: the letters themselves cover part of the blue.
    EXPECT_GT(countPixels(image, mno, [](QColor c) { return c == QColor(Qt::blue); }),
              mno.width() * mno.height() / 2);
    EXPECT_GT(countPixels(image, pqrst, isRed), 20);
    // The temporary colour must replace the text's own colour; a dark copy beneath the red would
    // be counted.
    EXPECT_EQ(countPixels(image, pqrst, isDark), 0);
    // Nothing is drawn right of the text.
    EXPECT_EQ(countPixels(image, QRect(region(17, 17).left() + 2, abc.top(), 100, 2 * abc.height()), isDark),
              0);
}

TEST(LayoutParagraphStyle, placesTabsAtTheInterval) {
    Laid<> f(QStringLiteral("a\tb\n\tc"));
    ParagraphStyle style;
    style.setDefaultTabInterval(50);
    f.storage.addAttribute(AttributeName::paragraphStyle, QVariant::fromValue(style),
                           Range(0, f.storage.length()));
    const qreal padding = TextContainer::defaultLineFragmentPadding;
    // The stop is measured from the start of the text, not from the end of the "a". The tab after
    // a letter and the tab at the start of a line therefore reach the same x.
    EXPECT_DOUBLE_EQ(f.x(2), padding + 50);
    EXPECT_DOUBLE_EQ(f.x(5), padding + 50);
}

TEST(LayoutBackground, replacesEstimatesWithLaidOutHeightsInIdleTurns) {
    QString text;
    // Paragraphs of 0 to 39 words wrap to very different heights at this width, so their real
    // heights can differ from estimates.
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("word ").repeated(i % 40) + u'\n';
    Laid<> f(text, 150);
    QObject::connect(&f.manager, &LayoutManager::layoutChanged, [] {});
    EXPECT_TRUE(f.manager.hasNonContiguousLayout());
    f.manager.setBackgroundLayoutEnabled(true);
    // The turn limit makes a background layout that never finishes a failure instead of an endless
    // loop.
    for (int turn = 0; turn < 1000 && f.manager.hasNonContiguousLayout(); ++turn)
        pumpTurns();
    EXPECT_FALSE(f.manager.hasNonContiguousLayout());
    // The background heights are the laid-out ones: the last line sits where the lines above end.
    const qint64 last = f.storage.string().offsetForLineIndex(399);
    const qreal top = f.lineTop(last);
    // Repeats the layout from scratch without estimates, for comparison with the top that the
    // background turns produced.
    f.manager.setAllowsNonContiguousLayout(false);
    f.manager.invalidateLayoutForCharacterRange(Range(0, f.storage.length()), nullptr);
    EXPECT_DOUBLE_EQ(f.lineTop(last), top);
}

TEST(LayoutBackground, aTextOverTheLimitKeepsItsEstimates) {
    QString text;
    // Ends as soon as the text is longer than the limit, so the size is just on the far side of
    // it.
    for (int i = 0; text.size() <= LayoutManager::backgroundLayoutLimit; ++i)
        text += QStringLiteral("word ").repeated(i % 40) + u'\n';
    Laid<> f(text, 150);
    int changes = 0;
    QObject::connect(&f.manager, &LayoutManager::layoutChanged, [&changes] { ++changes; });
    f.manager.setBackgroundLayoutEnabled(true);
    // Gives background work the chance to run; without these turns the count of zero would prove
    // nothing.
    pumpTurns(20);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(f.manager.hasNonContiguousLayout());
}

TEST(LayoutStorage, everyManagerOfAStorageMovesToTheNewOne) {
    Laid<> first(QStringLiteral("first text"));
    LayoutManager second;
    second.setTextContainer(std::make_unique<TextContainer>());
    second.replaceTextStorage(&first.storage);
    TextStorageBase other;
    other.replaceCharacters(Range(0, 0), QStringLiteral("other\ntext"));
    // Called on one manager, yet the second one, sharing the old storage, has to move along with
    // it.
    first.manager.replaceTextStorage(&other);
    EXPECT_EQ(first.manager.textStorage(), &other);
    EXPECT_EQ(second.textStorage(), &other);
    EXPECT_EQ(first.storage.layoutManagers().size(), 0);
    EXPECT_EQ(first.manager.numberOfGlyphs(), 10);
    // The new storage was given no font, so its two lines have the height of the default font and
    // not of the test font.
    EXPECT_DOUBLE_EQ(second.usedRectForTextContainer(nullptr).height(),
                     2 * LayoutManager::defaultLineHeightForFont(LayoutManager::defaultFont()));
}

TEST(LayoutStorage, aReplacementManagerTakesTheContainerAndTheStorage) {
    Laid<> f(QStringLiteral("text"));
    // Kept from before the exchange, to show that the same container object moves over and is not
    // recreated.
    TextContainer *container = f.manager.textContainer();
    LayoutManager replacement;
    container->replaceLayoutManager(&replacement);
    EXPECT_EQ(replacement.textContainer(), container);
    EXPECT_EQ(container->layoutManager(), &replacement);
    EXPECT_EQ(f.manager.textContainer(), nullptr);
    EXPECT_EQ(replacement.textStorage(), &f.storage);
    EXPECT_EQ(f.manager.textStorage(), nullptr);
    // The old manager must be gone from the observers, or it would still be told of edits.
    EXPECT_EQ(f.storage.layoutManagers(), QList<TextStorageObserver *>{&replacement});
}

TEST(LayoutDisplay, editsAndTemporaryColoursAskForTheirRepaint) {
    Laid<> f(QStringLiteral("one\ntwo\nthree"));
    std::vector<Range> repaints;
    // Connected after the fixture is set up, so its own repaints are not recorded.
    QObject::connect(&f.manager, &LayoutManager::displayInvalidated,
                     [&](Range range) { repaints.push_back(range); });
    f.manager.addTemporaryAttribute(AttributeName::foregroundColor, QColor(Qt::red), Range(4, 3));
    // The edited line starts at 4 and the text is now 14 characters long, which gives (4, 10). The
    // underline below then touches just "one" and its break, (0, 4).
    f.storage.replaceCharacters(Range(5, 0), QStringLiteral("\n"));
    f.storage.addAttribute(AttributeName::underlineStyle, 1, Range(1, 1));
    // The colour's range; the edited line and all below it (lines moved); the attributes' line.
    EXPECT_EQ(repaints, (std::vector<Range>{{4, 3}, {4, 10}, {0, 4}}));
}

TEST(LayoutLongLine, aLineReadInStepsLaysOutAsTheWholeLine) {
    QString text;
    for (int i = 0; i < 30000; ++i)
        text += QStringLiteral("w%1 ").arg(i % 1000, 3, 10, QLatin1Char('0'));
    for (const qreal width : {TextContainer::unlimitedWidth, 600.0}) {
        SCOPED_TRACE(width);
        Laid<> whole(text, width);
        Laid<> steps(text.left(5000), width);
        // Each step is shown before the next comes, as while a file is read.
        for (qint64 at = 5000; at < text.size(); at += 37000) {
            // Asks for the end of the text, so that the next piece is added to a line already laid
            // out there.
            steps.caretPoint(steps.storage.length());
            // The pieces start at 5000, 42000, 79000 and 116000. The last has 34000 characters, as
            // mid() stops at the end of the text.
            steps.storage.replaceCharacters(Range(at, 0), text.mid(at, 37000));
        }
        ASSERT_EQ(steps.storage.length(), text.size());
        // The positions include the last character of the first piece, one inside a later piece,
        // and the caret behind the text.
        for (const qint64 position :
             {qint64(0), qint64(4999), qint64(60001), qint64(text.size() - 1), qint64(text.size())})
            EXPECT_EQ(steps.caretPoint(position), whole.caretPoint(position)) << position;
        EXPECT_EQ(steps.manager.usedRectForTextContainer(nullptr),
                  whole.manager.usedRectForTextContainer(nullptr));
    }
}

TEST(LayoutFold, aFoldInAVeryLongLineTakesNoRoomInAnyMode) {
    for (const qreal width : {TextContainer::unlimitedWidth, 300.0}) {
        SCOPED_TRACE(width);
        Laid<FoldingStorage> f(QStringLiteral("word ").repeated(40000));
        f.manager.textContainer()->setSize(QSizeF(width, TextContainer::unlimitedWidth));
        f.manager.setGlyphGenerator(std::make_unique<FoldingGlyphGenerator>());
        f.manager.setTypesetter(std::make_unique<FoldingTypesetter>());
        f.storage.addAttribute(foldName, true, Range(10, 150000));
        const qreal placeholder = f.x(10);
        // Even at width 300 the text after the fold stays on the first line: the 150000 hidden
        // characters must not use up any of the width.
        EXPECT_EQ(f.lineTop(150010), 0);
        EXPECT_DOUBLE_EQ(f.x(150010) - placeholder, 20);
        EXPECT_EQ(f.manager.characterIndexForPoint(f.caretPoint(150012), nullptr), 150012);
    }
}

TEST(LayoutStorage, aStorageThatAddsTheManagerItselfIsLaidOut) {
    TextStorageBase storage;
    storage.replaceCharacters(Range(0, 0), QStringLiteral("one\ntwo\nthree"));
    LayoutManager manager;
    manager.setTextContainer(std::make_unique<TextContainer>());
    // The connection is made from the storage's side here, without replaceTextStorage, and must
    // work the same way.
    storage.addLayoutManager(&manager);
    const qreal line = LayoutManager::defaultLineHeightForFont(LayoutManager::defaultFont());
    EXPECT_DOUBLE_EQ(manager.lineFragmentRectForGlyphAtIndex(8, nullptr).top(), 2 * line);
    storage.replaceCharacters(Range(0, 0), QStringLiteral("zero\n"));
    // The five inserted characters move the start of "three" from 8 to 13 and from the third line
    // to the fourth.
    EXPECT_DOUBLE_EQ(manager.lineFragmentRectForGlyphAtIndex(13, nullptr).top(), 3 * line);
    EXPECT_DOUBLE_EQ(manager.usedRectForTextContainer(nullptr).height(), 4 * line);
}

TEST(LayoutContainer, aNewWidthRewrapsAndKeepsTemporaryAttributes) {
    Laid<> f(QStringLiteral("word ").repeated(30) + QStringLiteral("\nnext"), 400);
    f.manager.addTemporaryAttribute(AttributeName::foregroundColor, QColor(Qt::red), Range(5, 3));
    // Thirty words of five characters and a line break put "next" at 151. Its top shows how many
    // lines the paragraph above wraps into.
    const qreal before = f.lineTop(151);
    f.manager.textContainer()->setSize(QSizeF(150, TextContainer::unlimitedWidth));
    EXPECT_GT(f.lineTop(151), before);
    EXPECT_EQ(f.manager.characterIndexForPoint(f.caretPoint(151), nullptr), 151);
    Range run;
    EXPECT_EQ(f.manager.temporaryAttribute(AttributeName::foregroundColor, 6, &run),
              QVariant(QColor(Qt::red)));
    // The new width must discard the lines but not the temporary colours, which belong to
    // characters.
    EXPECT_EQ(run, Range(5, 3));
}

TEST(LayoutLargeText, aNewFontMovesTheLinesNotLaidOut) {
    Laid<> f(QStringLiteral("line\n").repeated(5000));
    QFont big = testFont();
    big.setPixelSize(24);
    f.storage.addAttribute(AttributeName::font, big, Range(0, f.storage.length()));
    const qint64 line = f.storage.string().offsetForLineIndex(4000);
    // No position was asked for before the font changed. The heights assumed for the 4000 lines
    // above must come from the new font.
    EXPECT_DOUBLE_EQ(f.lineTop(line), 4000 * LayoutManager::defaultLineHeightForFont(big));
}

namespace {
// Gives every tab the action under test.
class TabActionTypesetter : public Typesetter {
public:
    explicit TabActionTypesetter(ControlCharacterAction action)
        : m_action(action) {}
    // Other control characters keep the base class's action, so line breaks still end lines in
    // these tests.
    ControlCharacterAction actionForControlCharacterAtIndex(qint64 index) override {
        if (attributedString()->string().at(index) == u'\t')
            return m_action;
        return Typesetter::actionForControlCharacterAtIndex(index);
    }

private:
    ControlCharacterAction m_action;
};
} // namespace

TEST(LayoutTypesetter, placesControlCharactersByTheirAction) {
    const qreal space = QFontMetricsF(testFont()).horizontalAdvance(QLatin1Char(' '));
    const qreal letter = QFontMetricsF(testFont()).horizontalAdvance(QLatin1Char('a'));
    const struct {
        const char *name;
        ControlCharacterAction action;
        // The tab runs to the next stop, so its advance is the interval less the width of the "a"
        // before it.
        qreal advance; // of the tab, on its line
        int lineOfB;
    } cases[] = {
        {"tab", ControlCharacterAction::horizontalTab, ParagraphStyle::standardTabInterval - letter, 0},
        {"whitespace", ControlCharacterAction::whitespace, space, 0},
        {"zero advancement", ControlCharacterAction::zeroAdvancement, 0, 0},
        {"line break", ControlCharacterAction::lineBreak, 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Laid<> f(QStringLiteral("a\tb"));
        f.manager.setTypesetter(std::make_unique<TabActionTypesetter>(c.action));
        EXPECT_DOUBLE_EQ(f.lineTop(2), c.lineOfB * lineHeight());
        // After a line break the two x values belong to different lines, and their difference says
        // nothing about an advance.
        if (c.lineOfB == 0) {
            EXPECT_NEAR(f.x(2) - f.x(1), c.advance, 0.02);
        }
        // Where the tab takes no room, the positions before and after it are one place.
        const qint64 expected = c.advance > 0 || c.lineOfB > 0 ? 2 : 1;
        // With zero advancement the points for 1 and 2 coincide, and the lower index is expected.
        // After a line break "b" starts its own line, so 2 is found again.
        EXPECT_EQ(f.manager.characterIndexForPoint(f.caretPoint(2), nullptr), expected);
    }
}

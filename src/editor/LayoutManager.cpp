/*
 * Adds three things to the platform's layout manager: marks for invisible characters, drawing with
 * folds collapsed, and wider invalidation after edits in text that has folds. Drawing paints the
 * marks first and the glyphs over them. The marks are built once, on first use, and rebuilt when
 * the font or colour setting changes, so drawing only positions ready-made texts. Edits pass
 * through widenedInvalidatedRange() before the base class sees them.
 */
#include "editor/LayoutManager.h"

#include "app/AppPrefs.h"
#include "documents/TextStorage.h"
#include "editor/GlyphGenerator.h"
#include "editor/TextAttachmentCell.h"
#include "editor/TextView.h"
#include "editor/Typesetter.h"
#include "pavisk/Attributes.h"
#include "pavisk/Const.h"
#include "pavisk/Defaults.h"
#include "platform/text/AttributeName.h"
#include "platform/text/TextLayoutView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStaticText>
#include <array>
#include <optional>

namespace Editor {

namespace {

// The constructor and the destructor both walk this list, so a key added here is observed and
// released without further changes.
const std::array<QString, 3> &observedKeys() {
    static const std::array<QString, 3> keys{Prefs::textFont, Prefs::Color::invisibleText,
                                             Prefs::showInvisibleCharacters};
    return keys;
}

// The three marks, shared by every layout manager, in the text font and the invisible-text colour.
struct Marks {
    QFont font;
    QColor color;
    qreal ascent = 0;
    QStaticText tab;
    QStaticText control;
    QStaticText space;
};

// Empty until marks() is first called or an observed font or colour change fills it.
std::optional<Marks> &sharedMarks() {
    static std::optional<Marks> marks;
    return marks;
}

void rebuildMarks() {
    const QVariantMap attributes = Attributes::fontKey(Prefs::textFont, Prefs::Color::invisibleText);
    Marks marks;
    marks.font = attributes.value(AttributeName::font).value<QFont>();
    marks.color = attributes.value(AttributeName::foregroundColor).value<QColor>();
    marks.ascent = QFontMetricsF(marks.font).ascent();
    const auto line = [&](char16_t mark) {
        QStaticText text{QString(QChar(mark))};
        text.setTextFormat(Qt::PlainText);
        // Laid out ahead with the font used for drawing, so that drawStaticText() need not lay the
        // mark out again for each occurrence.
        text.prepare(QTransform(), marks.font);
        return text;
    };
    marks.tab = line(LayoutManager::tabCharacter);
    marks.control = line(LayoutManager::controlCharacter);
    marks.space = line(LayoutManager::spaceCharacter);
    sharedMarks() = std::move(marks);
}

const Marks &marks() {
    if (!sharedMarks())
        rebuildMarks();
    return *sharedMarks();
}

bool isLineEnd(char16_t unit) {
    return unit == Const::UniChar::LineEnding::unix || unit == Const::UniChar::LineEnding::cr ||
           unit == Const::UniChar::LineEnding::lineSeparator ||
           unit == Const::UniChar::LineEnding::paragraphSeparator ||
           unit == Const::UniChar::LineEnding::nextLine;
}

// Callers check that `index` lies below the text's length before they ask.
bool isFolded(const TextStorageBase &storage, qint64 index) {
    return storage.attributesAtIndex(index, nullptr).contains(Const::textFoldingAttributeName);
}

} // namespace

LayoutManager::LayoutManager(QObject *parent)
    : ::LayoutManager(parent) {
    setBackgroundLayoutEnabled(true);
    auto *storage = dynamic_cast<TextStorage *>(textStorage());
    setAllowsNonContiguousLayout(storage ? storage->shouldAllowNonContiguousLayout() : true);
    setTypesetter(std::make_unique<Typesetter>());
    setGlyphGenerator(std::make_unique<GlyphGenerator>());
    TextAttachmentCell::install();
    for (const QString &key : observedKeys())
        Defaults().observe(key, this, [this, key] { observeValueForKeyPath(key); });
}

LayoutManager::~LayoutManager() {
    for (const QString &key : observedKeys())
        Defaults().removeObserver(key, this);
}

void LayoutManager::observeValueForKeyPath(const QString &keyPath) {
    if (keyPath.isEmpty())
        return;
    if (keyPath == Prefs::textFont || keyPath == Prefs::Color::invisibleText) {
        rebuildMarks();
    } else if (keyPath == Prefs::showInvisibleCharacters) {
        // The marks themselves are unchanged here; only their visibility is, so a redraw of the
        // whole text is enough.
        if (TextStorageBase *storage = textStorage())
            invalidateDisplayForCharacterRange(Range(0, storage->length()));
    }
}

// MARK: drawing

void LayoutManager::drawGlyphsForGlyphRange(Range glyphRange, QPointF origin, QPainter *painter) {
    TextStorageBase *storage = textStorage();
    if (painter && storage && Defaults().boolForKey(Prefs::showInvisibleCharacters))
        drawInvisibleCharacters(glyphRange, origin, painter);
    auto *folding = dynamic_cast<TextStorage *>(storage);
    if (!folding) {
        ::LayoutManager::drawGlyphsForGlyphRange(glyphRange, origin, painter);
        return;
    }
    // The folding view is on just for the base class's drawing. The marks above are drawn before
    // it is switched on, and it is off again on return.
    folding->setLineFoldingEnabled(true);
    ::LayoutManager::drawGlyphsForGlyphRange(glyphRange, origin, painter);
    folding->setLineFoldingEnabled(false);
}

// Only characters that get a mark are placed, and their places are looked up together (one
// segment lookup for the marks of a line); hidden ones (null glyphs, and the fold's first character
// under its placeholder) get none.
void LayoutManager::drawInvisibleCharacters(Range glyphRange, QPointF origin, QPainter *painter) {
    TextStorageBase *storage = textStorage();
    const Range range =
        characterRangeForGlyphRange(glyphRangeForCharacterRange(glyphRange, nullptr), nullptr);
    if (range.length <= 0)
        return;
    const Marks &shared = marks();
    // Glyphs have to exist before placesForGlyphs() is asked for their kind and location.
    ensureGlyphsForGlyphRange(range);
    const TextSnapshot text = storage->string();
    std::vector<qint64> indexes;
    std::vector<const QStaticText *> glyphMarks;
    // Counts UTF-16 units across the pieces: a range at 10 that arrives as pieces of 4 and 3 units
    // gives 10 to 13, then 14 to 16.
    qint64 index = range.location;
    text.forEachChunk(range, [&](QStringView piece) {
        for (const QChar unit : piece) {
            const qint64 at = index++;
            const char16_t c = unit.unicode();
            // Units between space and next line never get a mark: one test rejects almost all.
            if (c > Const::UniChar::space && c < Const::UniChar::LineEnding::nextLine)
                continue;
            // Besides spaces, tabs and line ends, ordinary characters above next line reach this
            // point too, such as U+00E9; they match no case and keep a null mark.
            const QStaticText *mark = nullptr;
            if (c == Const::UniChar::space || c == Const::UniChar::noBreakSpace)
                mark = &shared.space;
            else if (c == Const::UniChar::tab)
                mark = &shared.tab;
            else if (isLineEnd(c))
                mark = &shared.control;
            // The attribute lookup comes last, so it is made only for characters that would get a
            // mark.
            if (!mark || isFolded(*storage, at))
                continue;
            indexes.push_back(at);
            glyphMarks.push_back(mark);
        }
        return true;
    });
    // `places`, `indexes` and `glyphMarks` run in parallel: entry i of each describes the same
    // mark.
    const std::vector<GlyphPlace> places = placesForGlyphs(indexes);
    painter->save();
    painter->setFont(shared.font);
    painter->setPen(shared.color);
    Range line;
    QRectF fragment;
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        if (places[i].kind == GlyphKind::null)
            continue;
        const qint64 at = indexes[i];
        // One line fragment serves every mark of its line.
        if (!line.contains(at)) {
            fragment = lineFragmentRectForGlyphAtIndex(at, &line);
            if (line.length == 0)
                line = Range(at, 1);
        }
        const qreal drop = glyphMarks[i] == &shared.control ? 1 : 2;
        const QPointF baseline = origin + fragment.topLeft() + places[i].location + QPointF(1, drop);
        // A static text is placed by its top left corner, so the ascent is taken off the baseline.
        // With the origin at 0, a fragment top of 40, a glyph at 12 and a drop of 2, the baseline
        // is 54; an ascent of 11 puts the mark's top at 43.
        painter->drawStaticText(baseline - QPointF(0, shared.ascent), *glyphMarks[i]);
    }
    painter->restore();
}

// MARK: edits

void LayoutManager::processEditingForTextStorage(TextStorageBase *storage, int editMask,
                                                 Range newCharacterRange, qint64 changeInLength,
                                                 Range invalidatedRange) {
    // Only edits of this manager's own storage are widened, since the widening reads paragraphs
    // and folds from textStorage().
    if (storage && storage == textStorage())
        invalidatedRange = widenedInvalidatedRange(newCharacterRange, changeInLength, invalidatedRange);
    ::LayoutManager::processEditingForTextStorage(storage, editMask, newCharacterRange, changeInLength,
                                                  invalidatedRange);
}

Range LayoutManager::widenedInvalidatedRange(Range newCharacterRange, qint64 changeInLength,
                                             Range invalidatedRange) {
    // The shortcut needs an Editor::TextView that has never folded; with another kind of view, or
    // none, the range is widened.
    if (auto *view = dynamic_cast<Editor::TextView *>(firstTextView()); view && !view->hasFoldedOnce())
        return invalidatedRange;
    TextStorageBase *storage = textStorage();
    if (!storage)
        return invalidatedRange;
    const TextSnapshot &text = storage->string();
    const qint64 length = text.length();
    const QString &fold = Const::textFoldingAttributeName;
    qint64 d = invalidatedRange.location;
    qint64 e = invalidatedRange.length;
    // Deleting what followed a fold at the end of the text: the fold is laid out again as a whole.
    if (d != 0 && d == length && isFolded(*storage, d - 1)) {
        Range run;
        storage->attribute(fold, d - 1, &run);
        const Range united = invalidatedRange.united(run);
        d = united.location;
        e = united.length;
    }
    // At the end of the text there is no following paragraph or fold to take in.
    if (d >= length)
        return Range(d, e);
    // An insertion that ends a line starts one character before it and reaches past its paragraph.
    if (changeInLength > 0) {
        qint64 paragraphEnd = 0;
        qint64 contentsEnd = 0;
        text.getParagraphStart(nullptr, &paragraphEnd, &contentsEnd, newCharacterRange);
        // Example: a line feed typed at 5 in a text of 20 gives a new range and an invalidated
        // range of (5, 1), with the paragraph ending at 6. The first step makes d 4 and e 0, the
        // second makes e 3, so units 4 to 6 are laid out: the one before, the line feed and the
        // first of the next paragraph.
        if (newCharacterRange.end() == paragraphEnd && d > 0 && contentsEnd != paragraphEnd) {
            if (d >= newCharacterRange.location) {
                e = d + e - newCharacterRange.location - 1;
                d = newCharacterRange.location - 1;
            }
            if (paragraphEnd < length && d + e <= paragraphEnd)
                e = paragraphEnd + 1 - d;
        }
    }
    // Each pass widens to whole paragraphs, then to the folds at both ends. A fold may end inside
    // another paragraph, which may touch another fold, so passes repeat until one gives the same
    // range as the pass before or the whole text is covered.
    Range previous = invalidatedRange;
    while (d > 0 || d + e < length) {
        const Range current(std::clamp<qint64>(d, 0, length), 0);
        qint64 start = 0;
        qint64 end = 0;
        text.getParagraphStart(&start, &end, nullptr,
                               Range(current.location, std::clamp<qint64>(e, 0, length - current.location)));
        qint64 s = start;
        qint64 a = end - start;
        if (start < length && isFolded(*storage, start)) {
            Range run;
            storage->attribute(fold, start, &run, Range(0, start + 1));
            if (run.location < start) {
                // The length grows by as much as the start moves back, so the end stays put: start
                // 30 and length 10 with a fold from 22 become 22 and 18, still ending at 40.
                a += start - run.location;
                s = run.location;
            }
        }
        // `b` is the first unit after the range. A fold covering it moves the end to the fold's
        // end: with s at 22, b at 40 and a fold up to 55, the length becomes 33.
        const qint64 b = s + a;
        if (b < length && isFolded(*storage, b)) {
            Range run;
            storage->attribute(fold, b, &run, Range(b, length - b));
            if (run.end() > b)
                a = run.end() - s;
        }
        const Range next(s, a);
        if (next == previous) {
            d = s;
            e = a;
            break;
        }
        previous = next;
        d = s;
        e = a;
    }
    return Range(d, e);
}

} // namespace Editor

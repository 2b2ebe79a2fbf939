/*
 * Turns one piece of the text storage into a ParagraphLayout with its lines and attachment frames.
 * layoutCharacterRange puts its arguments into member fields for the length of the call;
 * layoutParagraphAtPoint reads them and leaves its product in m_result. On the way, characters may
 * be dropped or replaced, so two kinds of index are in use: offsets from the start of the piece,
 * and positions in the display string given to QTextLayout. Fonts, attachment widths and line
 * breaking work on display positions, while the storage is asked by offset plus the start of the
 * piece.
 */
#include "platform/text/Typesetter.h"

#include "platform/core/LineTerminator.h"
#include "platform/text/AttachmentCell.h"
#include "platform/text/AttributeName.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorageBase.h"

#include <QFontMetricsF>
#include <QTextLine>
#include <algorithm>
#include <cmath>

namespace {
// The unit that stands for an attachment in the display text: not whitespace (which would hang at a
// line's end), breakable on both sides, stretched to the cell's width and never drawn. U+FFFC itself
// is an inline object to QTextLayout, which sizes it through a document it does not have here.
constexpr QChar attachmentUnit(0x2014);

// A removed or shown character of the display text being built.
struct Placed {
    // Counted from the start of the piece, not of the document.
    qint64 offset;
    // Position in the display string. It falls behind offset once characters before it have been
    // removed.
    int displayIndex;
    TextAttachment attachment;
};
} // namespace

Typesetter::~Typesetter() = default;

// Returns null when the manager, its storage or the container is missing. The pointers are set for
// this call and cleared before returning, so none of them outlives the layout.
std::unique_ptr<ParagraphLayout>
Typesetter::layoutCharacterRange(LayoutManager *layoutManager, TextContainer *container, Range characterRange,
                                 std::vector<ParagraphLayout::GlyphRun> glyphRuns) {
    m_layoutManager = layoutManager;
    m_container = container;
    m_attributedString = layoutManager ? layoutManager->textStorage() : nullptr;
    m_range = characterRange;
    m_glyphRuns = std::move(glyphRuns);
    // Drops an earlier result, so that a call which lays nothing out cannot return it.
    m_result.reset();
    if (m_attributedString && m_container) {
        QPointF origin(0, 0);
        layoutParagraphAtPoint(&origin);
    }
    m_layoutManager = nullptr;
    m_container = nullptr;
    m_attributedString = nullptr;
    m_glyphRuns.clear();
    // m_result is a member, so it is not moved implicitly on return; the explicit move also leaves
    // the field empty.
    return std::move(m_result);
}

ControlCharacterAction Typesetter::actionForControlCharacterAtIndex(qint64 characterIndex) {
    const char16_t unit = m_attributedString ? m_attributedString->string().unitAt(characterIndex) : 0;
    if (unit == u'\t')
        return ControlCharacterAction::horizontalTab;
    // Tested before the paragraph terminators, so these two give a line break whatever
    // isParagraphTerminator says of them.
    if (unit == LineTerminator::lineSeparator || unit == LineTerminator::nextLine)
        return ControlCharacterAction::lineBreak;
    if (LineTerminator::isParagraphTerminator(unit))
        return ControlCharacterAction::paragraphBreak;
    return ControlCharacterAction::zeroAdvancement;
}

// Without a manager or storage there is no character to ask about, and the answer is that the line
// breaks. Otherwise the fields are swapped for the manager's, the action is asked for, and the old
// values go back; leaving them changed would make a layout in progress go on with another storage
// or container. A tab gives false.
bool Typesetter::controlCharacterBreaksLine(LayoutManager *layoutManager, qint64 characterIndex) {
    if (!layoutManager || !layoutManager->textStorage())
        return true;
    // The action may read the manager, its container and storage through the accessors, outside of a
    // layout too; a layout in progress keeps its own.
    LayoutManager *const manager = m_layoutManager;
    TextContainer *const container = m_container;
    TextStorageBase *const storage = m_attributedString;
    m_layoutManager = layoutManager;
    m_container = layoutManager->textContainer();
    m_attributedString = layoutManager->textStorage();
    const ControlCharacterAction action = actionForControlCharacterAtIndex(characterIndex);
    m_layoutManager = manager;
    m_container = container;
    m_attributedString = storage;
    return action == ControlCharacterAction::lineBreak || action == ControlCharacterAction::paragraphBreak;
}

// The y of the glyph's location serves as the offset; without a manager it is 0.
qreal Typesetter::baselineOffsetInLayoutManager(LayoutManager *layoutManager, qint64 glyphIndex) {
    if (!layoutManager)
        return 0;
    return layoutManager->locationForGlyphAtIndex(glyphIndex).y();
}

void Typesetter::layoutParagraphAtPoint(QPointF *lineFragmentOrigin) {
    TextStorageBase *storage = m_attributedString;
    const TextSnapshot &text = storage->string();
    const qint64 start = m_range.location;
    const qint64 length = m_range.length;
    // Terminators at the end of the piece end it; they are not shown.
    qint64 contentsEnd = length;
    // Walks back over terminators: in "ab" followed by a carriage return and a line feed, length
    // is 4 and contentsEnd becomes 2. The loop further down uses this to tell a break that ends
    // the piece from one inside it.
    while (contentsEnd > 0 && LineTerminator::isLineTerminator(text.unitAt(start + contentsEnd - 1)))
        --contentsEnd;

    QString display;
    std::vector<ParagraphLayout::RemovedRun> removed;
    std::vector<Placed> attachments;
    // Joins a removal to the one before it when they touch and have the same hidden flag: single
    // characters removed at 5 and 6 become one run at 5 of length 2. Removals must therefore
    // arrive in ascending order.
    auto remove = [&removed](qint64 offset, qint64 count, bool hidden) {
        if (!removed.empty() && removed.back().offset + removed.back().length == offset &&
            removed.back().hidden == hidden)
            removed.back().length += count;
        else
            removed.push_back({offset, count, hidden});
    };
    auto appendText = [&](qint64 from, qint64 to) {
        text.forEachChunk(Range(start + from, to - from), [&display](QStringView piece) {
            display.append(piece);
            return true;
        });
    };
    qint64 at = 0;
    // The runs cover just the special characters; the ordinary text between them is copied as it
    // stands. This needs runs sorted by offset and without overlap, since `at` moves only forward.
    // For "ab", a tab, "c" and a line feed, with runs at 2 and 4, the display string is "ab", tab,
    // "c", and offset 4 is recorded as removed.
    for (const ParagraphLayout::GlyphRun &run : m_glyphRuns) {
        appendText(at, run.offset);
        if (run.kind == GlyphKind::null) {
            remove(run.offset, run.length, true);
        } else {
            for (qint64 i = run.offset; i < run.offset + run.length; ++i) {
                const AttributeDictionary attributes = storage->attributesAtIndex(start + i, nullptr);
                const QVariant attachment = attributes.value(AttributeName::attachment);
                // An attachment is checked before the control action, so its character is shown as
                // a cell whatever action it would get. The display index is taken before the unit
                // is appended and so points at that unit.
                if (attachment.canConvert<TextAttachment>() && !attachment.value<TextAttachment>().isNull()) {
                    attachments.push_back({i, int(display.size()), attachment.value<TextAttachment>()});
                    display.append(attachmentUnit);
                    continue;
                }
                const ControlCharacterAction action = actionForControlCharacterAtIndex(start + i);
                const bool trailing = i >= contentsEnd;
                switch (action) {
                case ControlCharacterAction::horizontalTab:
                    display.append(QLatin1Char('\t'));
                    break;
                case ControlCharacterAction::whitespace:
                    display.append(QLatin1Char(' '));
                    break;
                case ControlCharacterAction::lineBreak:
                case ControlCharacterAction::paragraphBreak:
                    // A break inside the piece becomes a line separator, which makes QTextLayout
                    // start a new line within the same layout. One at the end is recorded as
                    // removed: shown, it would add an empty line.
                    if (trailing)
                        remove(i, 1, false);
                    else
                        display.append(QChar(QChar::LineSeparator));
                    break;
                case ControlCharacterAction::zeroAdvancement:
                    remove(i, 1, false);
                    break;
                }
            }
        }
        at = run.offset + run.length;
    }
    // Copies what follows the last run, or the whole piece when there are no runs.
    appendText(at, length);

    // Fonts by attribute run; the first character's font and paragraph style rule the piece.
    Range run;
    // An empty piece at the end of the text has no character of its own, so it takes the
    // attributes of the last one: with 10 units and start 10, index 9 is asked. In an empty text
    // the index is 0.
    AttributeDictionary first =
        storage->attributesAtIndex(std::min(start, std::max<qint64>(text.length() - 1, 0)), &run);
    const QVariant firstFont = first.value(AttributeName::font);
    const QFont baseFont =
        firstFont.canConvert<QFont>() ? firstFont.value<QFont>() : LayoutManager::defaultFont();
    const QVariant styleValue = first.value(AttributeName::paragraphStyle);
    const ParagraphStyle style =
        styleValue.canConvert<ParagraphStyle>() ? styleValue.value<ParagraphStyle>() : ParagraphStyle();
    // Built before the fonts are collected, because displayRange is needed to turn offsets into
    // display positions. The glyph runs and removals are moved into it and must not be read from
    // here on.
    auto layout =
        std::make_unique<ParagraphLayout>(length, std::move(m_glyphRuns), display, std::move(removed));
    QVector<QTextLayout::FormatRange> formats;
    for (qint64 i = 0; i < length;) {
        const AttributeDictionary attributes = storage->attributesAtIndex(start + i, &run);
        // The attribute run is in document indexes and may reach beyond the piece. With start 40,
        // length 20 and a run ending at 100, the end is 60 and is cut to 20. The lower bound i + 1
        // makes the loop advance every time.
        const qint64 runEnd = std::clamp<qint64>(run.end() - start, i + 1, length);
        const QVariant font = attributes.value(AttributeName::font);
        // Runs in the base font need no format, as the layout's own font covers them.
        if (font.canConvert<QFont>() && font.value<QFont>() != baseFont) {
            const auto [from, count] = layout->displayRange(Range(i, runEnd - i));
            // A run whose characters were all removed has nothing to format.
            if (count > 0) {
                QTextLayout::FormatRange range;
                range.start = from;
                range.length = count;
                range.format.setFont(font.value<QFont>());
                formats.push_back(range);
            }
        }
        i = runEnd;
    }
    // An attachment is one unit stretched to its cell's width.
    const qreal fragmentWidth = m_container->size().width();
    const qreal padding = m_container->lineFragmentPadding();
    const qreal lineHeight = LayoutManager::defaultLineHeightForFont(baseFont);
    std::vector<QRectF> cellFrames;
    for (const Placed &placed : attachments) {
        AttachmentCell *cell = placed.attachment.attachmentCell();
        const QRectF proposed(0, lineFragmentOrigin->y(), fragmentWidth, lineHeight);
        // The cell gets the character's document index and an empty glyph position, since no line
        // exists yet. Without a cell the frame is empty, and its width of 0 shrinks the unit to
        // nothing.
        const QRectF frame =
            cell ? cell->cellFrameForTextContainer(m_container, proposed, QPointF(), start + placed.offset)
                 : QRectF();
        cellFrames.push_back(frame);
        QFont font = baseFont;
        // The width to be made up depends on the font the unit is set in, so the run that covers
        // it is looked up first; the base font is the fallback.
        for (const QTextLayout::FormatRange &range : formats) {
            if (range.start <= placed.displayIndex && placed.displayIndex < range.start + range.length)
                font = range.format.font();
        }
        QTextLayout::FormatRange range;
        range.start = placed.displayIndex;
        range.length = 1;
        // The font goes in first, because setFont writes the letter spacing properties too and
        // would undo the two calls below. The spacing fills the gap between glyph and cell: for a
        // cell 40 wide and an advance of 14 it is 26, and for a cell 10 wide it is -4.
        range.format.setFont(font);
        range.format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        range.format.setFontLetterSpacing(frame.width() -
                                          QFontMetricsF(font).horizontalAdvance(attachmentUnit));
        formats.push_back(range);
    }
    std::sort(formats.begin(), formats.end(),
              [](const QTextLayout::FormatRange &a, const QTextLayout::FormatRange &b) {
                  return a.start < b.start;
              });
    // Attachment ranges replace the font range they fall in: split those around them.
    QVector<QTextLayout::FormatRange> merged;
    for (const QTextLayout::FormatRange &range : formats) {
        // Absolute spacing on a single unit is the mark by which attachment ranges are known, here
        // and in the correction below. An attachment at 4 inside a font range from 0 to 10 gives 0
        // to 4, 4 to 5 and 5 to 10. A head or tail of length 0 is left out.
        if (range.format.fontLetterSpacingType() == QFont::AbsoluteSpacing && range.length == 1 &&
            !merged.isEmpty() && merged.back().start + merged.back().length > range.start) {
            QTextLayout::FormatRange tail = merged.back();
            merged.back().length = range.start - merged.back().start;
            tail.length = tail.start + tail.length - range.start - 1;
            tail.start = range.start + 1;
            if (merged.back().length == 0)
                merged.pop_back();
            merged.push_back(range);
            if (tail.length > 0)
                merged.push_back(tail);
            continue;
        }
        merged.push_back(range);
    }

    QTextLayout &textLayout = layout->textLayout();
    textLayout.setFont(baseFont);
    // Keeps the shaping data after endLayout, for the position queries that follow.
    textLayout.setCacheEnabled(true);
    QTextOption option;
    option.setTabStopDistance(style.effectiveTabInterval());
    const bool wraps = m_container->wrapsLines();
    option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    textLayout.setTextOption(option);
    textLayout.setFormats(merged);
    // The padding is taken off both sides: a width of 200 with padding 5 leaves 190. The minimum
    // of 1 keeps the line width positive in a container narrower than its padding.
    const qreal lineWidth =
        wraps ? std::max<qreal>(fragmentWidth - 2 * padding, 1) : TextContainer::unlimitedWidth;
    qreal y = lineFragmentOrigin->y();
    // May run twice, so it puts y back to the origin first; otherwise the second pass would stack
    // its lines below the first. When it ends, y is the bottom of the last line.
    auto makeLines = [&] {
        y = lineFragmentOrigin->y();
        textLayout.beginLayout();
        for (;;) {
            QTextLine line = textLayout.createLine();
            if (!line.isValid())
                break;
            // The width must be set before the height is read, because setting it is what fills
            // the line with text.
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(padding, y));
            y += line.height();
        }
        textLayout.endLayout();
    };
    makeLines();
    // An attachment's unit may be shaped from a fallback font whose advance the metrics did not
    // predict: correct the spacing by what the layout shows, once.
    bool corrected = false;
    for (std::size_t i = 0; i < attachments.size(); ++i) {
        const int unit = attachments[i].displayIndex;
        const QTextLine line = textLayout.lineForTextPosition(unit);
        const qreal advance = line.cursorToX(unit + 1) - line.cursorToX(unit);
        // A cell 40 wide whose unit came out at 43 has an error of -3, which is added to its
        // spacing. Differences under 0.01 are ignored, so that rounding does not cause a second
        // layout.
        const qreal error = cellFrames[i].width() - advance;
        if (std::abs(error) < 0.01)
            continue;
        for (QTextLayout::FormatRange &range : merged) {
            if (range.start == unit && range.length == 1 &&
                range.format.fontLetterSpacingType() == QFont::AbsoluteSpacing)
                range.format.setFontLetterSpacing(range.format.fontLetterSpacing() + error);
        }
        corrected = true;
    }
    if (corrected) {
        // The layout holds its own copy of the formats, so changes to merged have no effect until
        // set again. The lines must then be made anew, as other widths can move the breaks.
        textLayout.setFormats(merged);
        makeLines();
    }
    // Without wrapping, a line may be wider than the container, and the geometry grows to the
    // width used. The height is how far the lines moved y down from the origin.
    layout->setGeometry(wraps ? fragmentWidth : std::max(fragmentWidth, layout->usedWidth()), padding,
                        y - lineFragmentOrigin->y());
    // Frames are placed after the possible second pass, because only then are the line positions
    // final. With a line at y 20 and an ascent of 12, the baseline is at 32, so a frame with top
    // -30 and height 30 ends up from 2 to 32.
    for (std::size_t i = 0; i < attachments.size(); ++i) {
        const Placed &placed = attachments[i];
        const QTextLine line = textLayout.lineForTextPosition(placed.displayIndex);
        // The cell frame's origin is relative to the glyph's position on the baseline.
        const QPointF glyph(line.cursorToX(placed.displayIndex), line.y() + line.ascent());
        layout->addAttachment({placed.offset, placed.attachment, cellFrames[i].translated(glyph)});
    }
    // Moves the caller's origin to just below this piece, where a following one would start.
    lineFragmentOrigin->setY(y);
    m_result = std::move(layout);
}

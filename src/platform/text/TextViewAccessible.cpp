/*
 * Answers accessibility queries and edits for a text view by translating between the interface's
 * int offsets and the view's 64-bit ranges. It keeps no state of its own: answers come from the
 * view and its storage at the time of the call. A query for text around an offset first finds the
 * unit's range with unitAt, which leaves words and sentences to breakAround, and then piece clamps
 * that range and reads it. The selection calls work on one filtered list of ranges, so their
 * indexes agree as long as the selection stays the same. The three edit calls meet in replace,
 * which hands the change to the view.
 */
#include "platform/text/TextViewAccessible.h"

#include "platform/text/TextBuffer.h"
#include "platform/text/TextStorageBase.h"
#include "platform/text/TextView.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

namespace {

// Saturates instead of wrapping: an index of 3,000,000,000 becomes 2,147,483,647, and a negative
// one becomes 0. A plain cast could turn a large index into a negative offset.
int toOffset(qint64 index) { return int(std::clamp<qint64>(index, 0, std::numeric_limits<int>::max())); }

} // namespace

TextViewAccessible::TextViewAccessible(TextView *view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

// Qt offers a factory objects of many kinds. Returning null for anything but a TextView leaves the
// object to the other factories.
QAccessibleInterface *TextViewAccessible::create(const QString &, QObject *object) {
    if (auto *view = qobject_cast<TextView *>(object))
        return new TextViewAccessible(view);
    return nullptr;
}

// The cast holds because the constructor accepts nothing but a TextView.
TextView *TextViewAccessible::view() const { return static_cast<TextView *>(widget()); }

// The result is a void pointer, so the cast to the exact interface must happen here: with several
// base classes, each base sits at its own address inside the object. Returning plain `this` would
// make the caller use the wrong base.
void *TextViewAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextViewAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.selectableText = true;
    state.focusable = true;
    state.editable = view()->isEditable();
    state.readOnly = !view()->isEditable();
    return state;
}

// A caret is a range of length 0 and must not be reported as a selection. The indexes that clients
// pass to selection, removeSelection and setSelection count in this filtered list, not in the
// view's own, so these methods must keep using it.
QList<Range> TextViewAccessible::nonEmptySelections() const {
    QList<Range> ranges;
    for (const Range &range : view()->selectedRanges())
        if (range.length > 0)
            ranges << range;
    return ranges;
}

void TextViewAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const {
    const QList<Range> ranges = nonEmptySelections();
    // An index outside the list gives the empty range 0 to 0, so the out values are set on this
    // path too.
    if (selectionIndex < 0 || selectionIndex >= ranges.size()) {
        *startOffset = *endOffset = 0;
        return;
    }
    *startOffset = toOffset(ranges[selectionIndex].location);
    *endOffset = toOffset(ranges[selectionIndex].end());
}

int TextViewAccessible::selectionCount() const { return int(nonEmptySelections().size()); }

void TextViewAccessible::addSelection(int startOffset, int endOffset) {
    QList<Range> ranges = nonEmptySelections();
    // The offsets may come in either order: 8 and 3 give location 3 and length 5. Since the list
    // holds no empty ranges, a bare caret is not passed on beside the new selection.
    ranges << Range(std::min(startOffset, endOffset), std::abs(endOffset - startOffset));
    view()->setSelectedRanges(ranges);
}

void TextViewAccessible::removeSelection(int selectionIndex) {
    QList<Range> ranges = nonEmptySelections();
    if (selectionIndex < 0 || selectionIndex >= ranges.size())
        return;
    const Range removed = ranges.takeAt(selectionIndex);
    // The view is not given an empty list. Removing the last selection, say 3 to 8, leaves a caret
    // at 8.
    view()->setSelectedRanges(ranges.isEmpty() ? QList<Range>{Range(removed.end(), 0)} : ranges);
}

void TextViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    QList<Range> ranges = nonEmptySelections();
    const Range range(std::min(startOffset, endOffset), std::abs(endOffset - startOffset));
    // A valid index changes that selection and keeps the others. Any other index, including 0 when
    // there is just a caret, replaces the whole selection with the new range.
    if (selectionIndex >= 0 && selectionIndex < ranges.size())
        ranges[selectionIndex] = range;
    else
        ranges = {range};
    view()->setSelectedRanges(ranges);
}

// The affinity tells which end of the range holds the caret: for a selection from 3 to 8, upstream
// gives 3 and otherwise it is 8. For an empty range both ends are the same.
int TextViewAccessible::cursorPosition() const {
    const Range selected = view()->selectedRange();
    return toOffset(view()->selectionAffinity() == SelectionAffinity::upstream ? selected.location : selected.end());
}

void TextViewAccessible::setCursorPosition(int position) { view()->setSelectedRange(Range(position, 0)); }

int TextViewAccessible::characterCount() const {
    // A view without storage counts as empty. That makes piece return before it would read the
    // missing storage.
    const TextStorageBase *storage = view()->textStorage();
    return storage ? toOffset(storage->length()) : 0;
}

QString TextViewAccessible::piece(qint64 start, qint64 end, int *startOffset, int *endOffset) const {
    const qint64 length = characterCount();
    // The start is clamped first because it is the lower bound for the end, and std::clamp needs
    // its bounds in order. A reversed request such as 10 to 5 becomes the empty range 10 to 10. In
    // a text of 20,000,000 units, 0 to 20,000,000 is cut to 0 to 16,777,216, and the end reported
    // through endOffset is the shortened one.
    start = std::clamp<qint64>(start, 0, length);
    end = std::clamp<qint64>(end, start, std::min<qint64>(length, start + maximumTextLength));
    if (startOffset)
        *startOffset = int(start);
    if (endOffset)
        *endOffset = int(end);
    if (end <= start)
        return QString();
    return view()->textStorage()->string().substring(Range(start, end - start));
}

QString TextViewAccessible::text(int startOffset, int endOffset) const {
    // A negative end means up to the end of the text.
    if (endOffset < 0)
        endOffset = characterCount();
    return piece(startOffset, endOffset, nullptr, nullptr);
}

void TextViewAccessible::breakAround(qint64 offset, QAccessible::TextBoundaryType type, qint64 *start,
                                     qint64 *end) const {
    const TextBuffer &text = view()->textStorage()->string();
    const Range paragraph = text.paragraphRangeForRange(Range(offset, 0));
    // The window is cut to the paragraph, which also trims the part before the text's start when
    // offset is small. For offset 10000 in a paragraph from 0 to 50000 it is 5904 to 14096, and
    // the finder starts at 4096 within it. A unit that reaches past the window is cut at its edge.
    const Range window = paragraph.intersection(Range(offset - boundaryWindow, 2 * boundaryWindow));
    const QString part = text.substring(window);
    QTextBoundaryFinder finder(type == QAccessible::SentenceBoundary ? QTextBoundaryFinder::Sentence
                                                                       : QTextBoundaryFinder::Word,
                               part);
    finder.setPosition(int(offset - window.location));
    // A position already on a boundary is the start of its unit, so stepping back from there would
    // give the unit before. In "one two", offset 5 steps back to 4 and then on to 7, the word
    // "two"; offset 3 stays and gives the space, 3 to 4.
    if (!finder.isAtBoundary())
        finder.toPreviousBoundary();
    *start = window.location + std::max(0, finder.position());
    // The finder's position becomes -1 when it runs off the end, and the end of the window then
    // ends the unit.
    finder.toNextBoundary();
    *end = window.location + (finder.position() < 0 ? part.size() : finder.position());
}

void TextViewAccessible::unitAt(qint64 offset, QAccessible::TextBoundaryType type, qint64 *start,
                                qint64 *end) const {
    const qint64 length = characterCount();
    offset = std::clamp<qint64>(offset, 0, length);
    const TextBuffer &text = view()->textStorage()->string();
    switch (type) {
    case QAccessible::CharBoundary: {
        *start = offset;
        *end = std::min(length, offset + 1);
        // A character outside the basic plane takes two units and must not be split: with a high
        // surrogate at 4 and its low one at 5, the range is 4 to 6. At the end of the text the
        // range is empty.
        if (*end < length && QChar::isHighSurrogate(text.unitAt(offset)) && QChar::isLowSurrogate(text.unitAt(*end)))
            ++*end;
        return;
    }
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary:
        if (length == 0) {
            *start = *end = 0;
            return;
        }
        breakAround(offset, type, start, end);
        return;
    case QAccessible::LineBoundary: {
        const Range line = view()->lineFragmentRangeForIndex(offset);
        *start = line.location;
        *end = line.end();
        return;
    }
    case QAccessible::ParagraphBoundary: {
        const Range paragraph = text.paragraphRangeForRange(Range(offset, 0));
        *start = paragraph.location;
        *end = paragraph.end();
        return;
    }
    case QAccessible::NoBoundary:
        *start = 0;
        *end = length;
        return;
    }
}

QString TextViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                         int *endOffset) const {
    qint64 start = 0, end = 0;
    unitAt(offset, boundaryType, &start, &end);
    return piece(start, end, startOffset, endOffset);
}

QString TextViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int *startOffset, int *endOffset) const {
    qint64 start = 0, end = 0;
    unitAt(offset, boundaryType, &start, &end);
    if (start == 0)
        return piece(0, 0, startOffset, endOffset);
    // The index just before the unit's start lies in the unit before it. In "one two", the word
    // before offset 5 is looked up at 3, which gives the space. When the unit starts at 0 there is
    // nothing before it, and the answer is empty at 0.
    unitAt(start - 1, boundaryType, &start, &end);
    return piece(start, end, startOffset, endOffset);
}

QString TextViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int *startOffset, int *endOffset) const {
    qint64 start = 0, end = 0;
    unitAt(offset, boundaryType, &start, &end);
    if (end >= characterCount())
        return piece(end, end, startOffset, endOffset);
    // A range's end is exclusive, so it is already the first index of the next unit.
    unitAt(end, boundaryType, &start, &end);
    return piece(start, end, startOffset, endOffset);
}

QRect TextViewAccessible::characterRect(int offset) const {
    TextView *textView = view();
    const qint64 length = characterCount();
    // The offset just past the last character is allowed: it gives the caret's place there, with
    // the average character width.
    if (offset < 0 || offset > length)
        return QRect();
    const QRectF caret = textView->caretRectForIndex(offset, SelectionAffinity::downstream);
    qreal width = QFontMetricsF(textView->font()).averageCharWidth();
    if (offset < length) {
        // Upstream affinity asks for the end of the line that holds the character. At a soft wrap,
        // the downstream position of offset + 1 would be at the start of the next line and tell
        // nothing about the width.
        const QRectF next = textView->caretRectForIndex(offset + 1, SelectionAffinity::upstream);
        // qFuzzyCompare is of no use against 0, hence the + 1 on both sides. If the next position
        // is on another line or not to the right, the average width stays.
        if (qFuzzyCompare(next.top() + 1, caret.top() + 1) && next.left() > caret.left())
            width = next.left() - caret.left();
    }
    const QPointF topLeft = textView->viewportPointFromDocument(caret.topLeft());
    const QPoint global = textView->viewport()->mapToGlobal(topLeft.toPoint());
    return QRect(global, QSizeF(width, caret.height()).toSize());
}

int TextViewAccessible::offsetAtPoint(const QPoint &point) const {
    TextView *textView = view();
    const QPoint local = textView->viewport()->mapFromGlobal(point);
    if (!textView->viewport()->rect().contains(local))
        return -1;
    return toOffset(textView->characterIndexForPoint(textView->documentPointFromViewport(local)));
}

void TextViewAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // A reversed pair of indexes becomes an empty range at startIndex.
    view()->scrollRangeToVisible(Range(startIndex, std::max(0, endIndex - startIndex)));
}

QString TextViewAccessible::attributes(int offset, int *startOffset, int *endOffset) const {
    // The text is plain: no attribute applies anywhere.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

void TextViewAccessible::replace(qint64 start, qint64 end, const QString &text) {
    const qint64 length = characterCount();
    // Offsets outside the text are pulled to its nearest end, and a reversed pair becomes an
    // insertion at start. An insertion is an empty range with text, a deletion a range with empty
    // text.
    start = std::clamp<qint64>(start, 0, length);
    end = std::clamp<qint64>(end, start, length);
    // As typing: the delegate may refuse it, and it is one undo step.
    view()->insertText(text, Range(start, end - start));
}

void TextViewAccessible::deleteText(int startOffset, int endOffset) { replace(startOffset, endOffset, QString()); }

void TextViewAccessible::insertText(int offset, const QString &text) { replace(offset, offset, text); }

void TextViewAccessible::replaceText(int startOffset, int endOffset, const QString &text) {
    replace(startOffset, endOffset, text);
}

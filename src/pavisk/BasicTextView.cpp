#include "pavisk/BasicTextView.h"

#include "pavisk/TextCounts.h"
#include "platform/core/Localized.h"
#include "platform/core/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorageBase.h"
#include "platform/ui/MenuItem.h"

#include <algorithm>

BasicTextView::BasicTextView(QWidget *parent)
    : TextView(parent) {}

BasicTextView::~BasicTextView() = default;

bool BasicTextView::replaceWithUndo(const QString &text, Range range, bool select) {
    const qint64 start = std::clamp<qint64>(range.location, 0, textStorage() ? textStorage()->length() : 0);
    return replaceWithUndo(text, range, select ? Range(start, text.size()) : Range(start + text.size(), 0));
}

bool BasicTextView::replaceWithUndo(const QString &text, Range range, Range selection) {
    TextStorageBase *storage = textStorage();
    if (!storage)
        return false;
    const qint64 length = storage->length();
    const qint64 start = std::clamp<qint64>(range.location, 0, length);
    const Range target(start, std::clamp<qint64>(range.length, 0, length - start));
    if (!shouldChangeTextInRange(target, &text))
        return false;
    replaceCharactersWithUndo(target, text, selection);
    return true;
}

qint64 BasicTextView::numberOfLines() const {
    const TextStorageBase *storage = textStorage();
    return storage ? storage->string().lineCount() : 1;
}

qint64 BasicTextView::currentLineNumber() const {
    const TextStorageBase *storage = textStorage();
    return storage ? storage->string().lineIndexForOffset(selectedRange().location) + 1 : 1;
}

void BasicTextView::selectLineNumber(qint64 lineNumber) {
    const TextStorageBase *storage = textStorage();
    if (!storage)
        return;
    const TextSnapshot &text = storage->string();
    const qint64 index = std::clamp<qint64>(lineNumber, 1, text.lineCount()) - 1;
    const Range line = text.lineRangeForRange(Range(text.offsetForLineIndex(index), 0));
    setSelectedRange(line);
    scrollRangeToVisible(line);
}

Range BasicTextView::visibleRange() {
    LayoutManager *manager = layoutManager();
    TextContainer *container = textContainer();
    if (!manager || !container)
        return {};
    const QRectF visible = documentVisibleRect().translated(-textContainerOrigin());
    return manager->glyphRangeForBoundingRect(visible, container);
}

SelectionCount BasicTextView::selectionCount() const {
    const TextStorageBase *storage = textStorage();
    return storage ? selectionCount(storage->string(), selectedRanges()) : SelectionCount();
}

SelectionCount BasicTextView::selectionCount(const TextSnapshot &text, const QList<Range> &ranges) {
    SelectionCount count;
    for (const Range range : ranges) {
        if (range.length <= 0)
            continue;
        const QString selected = text.substring(range);
        count.characters += TextCounts::characterCount(selected);
        count.words += TextCounts::wordCount(selected);
    }
    return count;
}

bool BasicTextView::validateMenuItem(MenuItem *item) {
    const bool isUndo = item->action() == QLatin1String("undo:");
    if (!isUndo && item->action() != QLatin1String("redo:"))
        return true;
    UndoManager *undo = undoManager();
    const QString title = LString(isUndo ? QStringLiteral("Undo") : QStringLiteral("Redo"));
    const QString name = !undo ? QString() : isUndo ? undo->undoActionName() : undo->redoActionName();
    item->setTitle(name.isEmpty() ? title : title + QLatin1Char(' ') + name);
    return undo && (isUndo ? undo->canUndo() : undo->canRedo());
}

/*
 * Shows and edits the text of a storage through a layout manager, and handles keys, mouse, input
 * methods, undo, completion, spelling and painting. A key press runs a command found by name or
 * ends in insertText(); user edits reach the storage through applyReplacements(), which returns
 * the inverse that undo needs. setSelectedRanges() is the funnel for selection changes and their
 * notifications. m_typing marks edits made from the keyboard or an input method, and
 * m_applyingEdit the view's own edits, which followEditOfAnotherView() must skip. Positions on
 * screen pass from viewport to document to container coordinates.
 */
#include "platform/text/TextView.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/UndoManager.h"
#include "platform/text/AttributeName.h"
#include "platform/text/CompletionPopup.h"
#include "platform/text/DocumentWords.h"
#include "platform/text/InputContextWarmUp.h"
#include "platform/text/KeyBindings.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/SpellChecker.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextEditingGuard.h"
#include "platform/text/TextStorageBase.h"
#include "platform/text/TextViewAccessible.h"
#include "platform/text/TextViewDelegate.h"
#include "platform/text/TypingSubstitution.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <algorithm>

const QString TextView::didChangeNotification = QStringLiteral("TextDidChange");
const QString TextView::didChangeSelectionNotification = QStringLiteral("TextViewDidChangeSelection");
// The range travels in the notification as a list of two numbers, location and then length.
const QString TextView::oldSelectedRangeKey = QStringLiteral("OldSelectedCharacterRange");

namespace {
// Clears the event record on every way out of an event handler.
class EventScope {
public:
    EventScope(EventRecord &record, EventRecord current)
        : m_record(record) {
        m_record = current;
    }
    // Resets to an empty record and not to the one held before, so the event is readable while its
    // handler runs and not afterwards.
    ~EventScope() { m_record = EventRecord(); }
    EventScope(const EventScope &) = delete;
    EventScope &operator=(const EventScope &) = delete;

private:
    EventRecord &m_record;
};

// Single units only: for CR LF both units count, so callers that strip a terminator loop over this
// test. 0, which unitAt() results are compared with elsewhere for the end of the text, is no line
// break.
bool isLineBreak(char16_t c) {
    return c == u'\n' || c == u'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}
} // namespace

TextView::TextView(QWidget *parent)
    : ScrollView(parent)
    , m_ownStorage(std::make_unique<TextStorageBase>()) {
    // The static's initialiser runs once per process, so the factory is installed a single time
    // however many views are made.
    static const bool accessible = (QAccessible::installFactory(&TextViewAccessible::create), true);
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);

    // The manager is made a child of the view because layoutManager() searches the direct
    // children, and the container must point back to the view before connectLayoutManager() below
    // can find the manager at all.
    auto *manager = new LayoutManager(this);
    manager->setTextContainer(std::make_unique<TextContainer>());
    manager->textContainer()->setTextView(this);
    manager->replaceTextStorage(m_ownStorage.get());

    m_typingAttributes.insert(AttributeName::font, LayoutManager::defaultFont());
    m_typingAttributes.insert(AttributeName::foregroundColor, QColor(Qt::black));
    m_selectedTextAttributes.insert(AttributeName::backgroundColor, QColor(0xb5, 0xd5, 0xff));

    connect(&m_blinkTimer, &QTimer::timeout, this, [this] {
        // Each tick repaints just the caret as last painted. m_paintedCaret is in document
        // coordinates, hence the shift by the scroll position; the extra pixel on each side covers
        // rounding. Without a painted caret the rectangle is empty.
        m_caretVisible = !m_caretVisible;
        viewport()->update(m_paintedCaret.translated(-documentVisibleRect().topLeft())
                               .toAlignedRect()
                               .adjusted(-1, -1, 1, 1));
    });
    connect(&m_findIndicator, &FindIndicator::changed, this,
            [this](Range range) { invalidateRanges({range}); });
    connectLayoutManager();
    updateDocumentSize();
}

TextView::~TextView() = default;

// MARK: text system

TextContainer *TextView::textContainer() const {
    LayoutManager *manager = layoutManager();
    return manager ? manager->textContainer() : nullptr;
}

LayoutManager *TextView::layoutManager() const {
    // A manager counts as this view's when its container points back to the view. The remembered
    // one is tested the same way, so a container handed to another manager is noticed without any
    // signal.
    const auto shows = [this](LayoutManager *manager) {
        return manager && manager->textContainer() && manager->textContainer()->textView() == this;
    };
    if (shows(m_connectedManager))
        return m_connectedManager;
    for (LayoutManager *manager : findChildren<LayoutManager *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (shows(manager))
            return manager;
    }
    return nullptr;
}

TextStorageBase *TextView::textStorage() const {
    LayoutManager *manager = layoutManager();
    return manager ? manager->textStorage() : nullptr;
}

// Follows the current layout manager's invalidations; a manager that replaced the old one through
// the container is picked up on the next layout or paint.
void TextView::connectLayoutManager() {
    LayoutManager *manager = layoutManager();
    TextStorageBase *storage = textStorage();
    // Storage and manager are compared separately, because a manager can be given another storage
    // and a storage can be moved to another manager. Each old connection is dropped before the new
    // one is made, so nothing is followed twice.
    if (storage != m_connectedStorage) {
        if (m_connectedStorage)
            disconnect(m_connectedStorage, nullptr, this, nullptr);
        m_connectedStorage = storage;
        if (storage)
            connect(storage, &TextStorageBase::didProcessEditing, this, &TextView::followEditOfAnotherView);
        // Another text: the selection stays where it was as far as the new text reaches.
        m_selection =
            TextSelection(TextSelection::normalized(m_selection.ranges(), storage ? storage->length() : 0),
                          m_selection.affinity());
        // The step's positions refer to the former text, so further typing must not extend it.
        m_typingStep.reset();
    }
    // When nothing has changed the method ends here, which keeps it cheap enough to call on each
    // paint and size update.
    if (manager == m_connectedManager)
        return;
    if (m_connectedManager)
        disconnect(m_connectedManager, nullptr, this, nullptr);
    m_connectedManager = manager;
    if (!manager)
        return;
    connect(manager, &LayoutManager::displayInvalidated, this,
            [this](Range range) { invalidateRanges({range}); });
    connect(manager, &LayoutManager::layoutChanged, this, &TextView::updateDocumentSize);
}

QString TextView::string() const {
    // Builds one contiguous string from the rope, so the cost grows with the length of the text;
    // code that needs a part takes substring() of the snapshot instead.
    TextStorageBase *storage = textStorage();
    return storage ? storage->string().toString() : QString();
}

void TextView::setString(const QString &text) {
    setString(TextBuffer(text).snapshot());
}

// Replaces the whole text as a program change: the delegate is not asked, nothing is registered
// for undo and didChangeText() is not called. The selection change to the start of the text is
// still announced.
void TextView::setString(const TextSnapshot &text) {
    TextStorageBase *storage = textStorage();
    if (!storage)
        return;
    m_typingStep.reset();
    {
        // Declared before the editing guard, so it is undone after the guard has ended. Edits that
        // the storage reports while the guard closes still find the flag set, and
        // followEditOfAnotherView() leaves them alone.
        const QScopedValueRollback<bool> applying(m_applyingEdit, true);
        TextEditingGuard editing(*storage);
        storage->replaceCharactersWithSnapshot(Range(0, storage->length()), text);
        // The length is read again after the replacement, so the attributes cover the new text.
        storage->setAttributes(AttributeDictionary(m_typingAttributes), Range(0, storage->length()));
    }
    setSelectedRanges({Range(0, 0)}, SelectionAffinity::downstream, false);
    updateDocumentSize();
    viewport()->update();
}

UndoManager *TextView::undoManager() const {
    return m_undoManager;
}

void TextView::setUndoManager(UndoManager *undoManager) {
    m_undoManager = undoManager;
    // The running step is registered with the former undo manager; typing after the switch has to
    // start a step in the new one.
    m_typingStep.reset();
}

void TextView::setDelegate(QObject *delegate) {
    m_delegateObject = delegate;
    // An object that does not implement TextViewDelegate casts to null, and the view then behaves
    // as if it had no delegate.
    m_delegate = dynamic_cast<TextViewDelegate *>(delegate);
}

TextViewDelegate *TextView::delegate() const {
    return m_delegateObject ? m_delegate : nullptr;
}

// Another view of the storage, or its owner, changed the text: the selection's positions follow
// the edit. What is selected stays the same text, so this is no selection change and goes around the
// funnel, which runs while the layout has not yet heard of the edit.
void TextView::followEditOfAnotherView() {
    TextStorageBase *storage = textStorage();
    // Skips the view's own edits, after which the caller sets the selection itself, and edits of
    // attributes alone, which move no text.
    if (m_applyingEdit || !storage || !(storage->editedMask() & TextStorageBase::EditedCharacters))
        return;
    const Range edited = storage->editedRange();
    // editedRange() is in the text after the edit, so the old end is found by taking off the
    // change in length. Replacing 3 units at 10 with 5 gives edited (10, 5), change 2 and oldEnd
    // 13. Then 10 stays 10, 12 was inside and goes to 15, and 20 becomes 22.
    const qint64 oldEnd = edited.end() - storage->changeInLength();
    const auto follow = [&](qint64 position) {
        if (position <= edited.location)
            return position;
        return position >= oldEnd ? position + storage->changeInLength() : edited.end();
    };
    QList<Range> ranges;
    for (const Range range : m_selection.ranges()) {
        const qint64 start = follow(range.location);
        ranges.append(Range(start, follow(range.end()) - start));
    }
    m_selection = TextSelection(TextSelection::normalized(ranges, storage->length()), m_selection.affinity());
    m_typingStep.reset();
    dismissCompletions();
}

// MARK: selection

void TextView::setSelectedRange(Range range) {
    setSelectedRanges({range}, selectionAffinity(), false);
}

void TextView::setSelectedRanges(const QList<Range> &ranges) {
    setSelectedRanges(ranges, selectionAffinity(), false);
}

void TextView::setSelectedRanges(const QList<Range> &ranges, SelectionAffinity affinity,
                                 bool stillSelecting) {
    // Ranges are first fitted to the current length, so callers may pass positions from before an
    // edit. Without a storage the length is 0.
    TextStorageBase *storage = textStorage();
    const TextSelection next(TextSelection::normalized(ranges, storage ? storage->length() : 0), affinity);
    // moveBy() sets m_keepGoalX for vertical moves; after any other selection call the next
    // vertical move takes its column from the caret anew.
    if (!m_keepGoalX)
        m_goalX = -1;
    // A caret moved by anything but the edit itself ends the run of typing and the completion.
    if (!m_selectingAfterEdit && next.ranges() != m_selection.ranges()) {
        m_typingStep.reset();
        dismissCompletions();
    }
    // Affinity is part of the comparison, so a caret that changes from the end of one wrapped line
    // to the start of the next counts as a change although its position is the same.
    const bool changed = !(next == m_selection);
    if (changed) {
        // Both the old and the new ranges are invalidated: the first to erase the highlight, the
        // second to draw it.
        invalidateRanges(m_selection.ranges());
        m_selection = next;
        invalidateRanges(m_selection.ranges());
        m_caretVisible = true;
        updateCaretBlink();
        m_selectionPending = true;
    }
    // During a drag the changes are collected in m_selectionPending and nothing is announced. The
    // closing call with stillSelecting false announces them once, even when that call itself
    // changes nothing.
    if (stillSelecting || !m_selectionPending)
        return;
    m_selectionPending = false;
    // The old range is the one listeners were last told of, which after a drag is not the previous
    // value of m_selection. Flag and range are updated before anyone is told, so a listener that
    // sets the selection again starts from a consistent state.
    const Range old = m_lastPostedRange;
    m_lastPostedRange = selectedRange();
    if (QAccessible::isActive()) {
        const Range selected = selectedRange();
        // Assistive technology gets the moving end as the caret: the start of the selection when
        // it is upstream, otherwise its end.
        QAccessibleTextCursorEvent caret(
            this,
            int(selectionAffinity() == SelectionAffinity::upstream ? selected.location : selected.end()));
        QAccessible::updateAccessibility(&caret);
        // The old length is tested too, so that clearing a selection is reported.
        if (selected.length > 0 || old.length > 0) {
            QAccessibleTextSelectionEvent event(this, int(selected.location), int(selected.end()));
            QAccessible::updateAccessibility(&event);
        }
    }
    if (TextViewDelegate *target = delegate())
        target->textViewDidChangeSelection(this, old);
    Q_EMIT selectionDidChange(old);
    NotificationCenter::defaultCenter().post(
        didChangeSelectionNotification, this,
        {{oldSelectedRangeKey, QVariant::fromValue(QList<qint64>{old.location, old.length})}});
}

Range TextView::selectionRangeForProposedRange(Range proposed, SelectionGranularity granularity) {
    TextStorageBase *storage = textStorage();
    if (!storage)
        return proposed;
    switch (granularity) {
    case SelectionGranularity::character:
        return proposed;
    case SelectionGranularity::word: {
        // Joins the word at the first character with the word at the last one. For (2, 6) those
        // are the characters at 2 and 7. An empty range gives the word at its location, except at
        // the end of the text, where no character follows and it stays empty.
        const Range first = storage->doubleClickAtIndex(proposed.location);
        if (proposed.length == 0)
            return proposed.location >= storage->length() ? Range(proposed.location, 0) : first;
        return first.united(storage->doubleClickAtIndex(proposed.end() - 1));
    }
    case SelectionGranularity::paragraph:
        // Whole paragraphs, as the snapshot delimits them.
        return storage->string().paragraphRangeForRange(proposed);
    }
    return proposed;
}

// MARK: appearance

QFont TextView::font() const {
    return m_typingAttributes.value(AttributeName::font).value<QFont>();
}

void TextView::setFont(const QFont &font) {
    m_typingAttributes.insert(AttributeName::font, font);
    // The font becomes the typing attribute even when the text is empty, so the first typed
    // character has it. Existing text is given the attribute over its whole length, and the size
    // is computed again because line heights may differ.
    if (TextStorageBase *storage = textStorage(); storage && storage->length() > 0)
        storage->addAttribute(AttributeName::font, font, Range(0, storage->length()));
    updateDocumentSize();
    viewport()->update();
}

QColor TextView::textColor() const {
    return m_typingAttributes.value(AttributeName::foregroundColor).value<QColor>();
}

void TextView::setTextColor(const QColor &color) {
    m_typingAttributes.insert(AttributeName::foregroundColor, color);
    if (TextStorageBase *storage = textStorage(); storage && storage->length() > 0)
        storage->addAttribute(AttributeName::foregroundColor, color, Range(0, storage->length()));
    // A colour leaves the layout as it is, so a repaint is enough and the document size is not
    // computed again.
    viewport()->update();
}

void TextView::setInsertionPointColor(const QColor &color) {
    m_insertionPointColor = color;
    viewport()->update();
}

void TextView::setSelectedTextAttributes(const QVariantMap &attributes) {
    m_selectedTextAttributes = attributes;
    // The highlight's extent is unchanged, so the selected ranges need a repaint only when they
    // touch what is on screen; invalidateRanges() decides that.
    invalidateRanges(selectedRanges());
}

void TextView::setTextContainerInset(QSizeF inset) {
    m_textContainerInset = inset;
    updateDocumentSize();
    viewport()->update();
}

// Where the container's (0, 0) lies in the document. Adding it turns container coordinates into
// document ones, subtracting it does the opposite; each call into the layout manager that takes or
// gives geometry needs one of the two.
QPointF TextView::textContainerOrigin() const {
    return {m_textContainerInset.width(), m_textContainerInset.height()};
}

QVariantMap TextView::typingAttributes() const {
    return m_typingAttributes;
}

void TextView::setTypingAttributes(const QVariantMap &attributes) {
    m_typingAttributes = attributes;
}

// MARK: user changes

QList<Range> TextView::rangesForUserTextChange() const {
    // An empty list means that the user may not change the text, which differs from a list with
    // one empty range, a plain caret. Callers test isEmpty() to give up early.
    if (!m_editable || !textStorage())
        return {};
    return selectedRanges();
}

Range TextView::rangeForUserTextChange() const {
    const QList<Range> ranges = rangesForUserTextChange();
    // The same refusal in a single range is a location of notFound.
    return ranges.isEmpty() ? Range(Range::notFound, 0) : ranges.first();
}

bool TextView::shouldChangeTextInRange(Range range, const QString *replacement) {
    // A null replacement is passed on as null, so the delegate can tell it from an empty string.
    if (replacement) {
        const QStringList replacements{*replacement};
        return shouldChangeTextInRanges({range}, &replacements);
    }
    return shouldChangeTextInRanges({range}, nullptr);
}

bool TextView::shouldChangeTextInRanges(const QList<Range> &ranges, const QStringList *replacements) {
    // A read-only view refuses before the delegate is asked. Without a delegate the change is
    // allowed.
    if (!m_editable || !textStorage())
        return false;
    TextViewDelegate *target = delegate();
    return !target || target->textViewShouldChangeTextInRanges(this, ranges, replacements);
}

void TextView::didChangeText() {
    // The size comes first, so the delegate and the listeners, told in this order, see geometry
    // that fits the new text.
    updateDocumentSize();
    if (TextViewDelegate *target = delegate())
        target->textDidChange(this);
    Q_EMIT textDidChange();
    NotificationCenter::defaultCenter().post(didChangeNotification, this);
}

// One user change: each range replaced by its string (missing strings are empty), in one editing
// group, with undo, then the caret after the last replacement.
bool TextView::replaceRanges(const QList<Range> &ranges, QStringList strings, EditKind kind) {
    TextStorageBase *storage = textStorage();
    // Padding happens before the delegate is asked, so it sees one string for each range. A
    // deletion passes an empty list and relies on this.
    while (strings.size() < ranges.size())
        strings.append(QString());
    if (!storage || ranges.isEmpty() || !shouldChangeTextInRanges(ranges, &strings))
        return false;
    std::vector<Replacement> replacements;
    replacements.reserve(size_t(ranges.size()));
    for (qsizetype i = 0; i < ranges.size(); ++i)
        replacements.push_back({ranges[i], strings.value(i)});
    // applyReplacements() needs ascending locations; its results depend on the order, both for the
    // shift it adds up and for applying from the back.
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement &a, const Replacement &b) { return a.range.location < b.range.location; });
    const std::vector<Replacement> inverse = applyReplacements(replacements);
    // A typed change is first offered to the running step and gets an undo step of its own when it
    // does not fit. Other changes skip the offer and start a step that later typing cannot join.
    if (kind == EditKind::other || !coalesceTyping(inverse, replacements))
        registerUndo(inverse, kind != EditKind::other);
    // The caret follows the last replacement.
    const Range last = inverse.back().range;
    // Tells setSelectedRanges() that the caret moves because of the edit, so that it keeps the
    // typing step and an open completion list. The flag covers this one call; didChangeText() runs
    // after it is cleared, so a selection set by a listener ends the run as usual.
    m_selectingAfterEdit = true;
    setSelectedRanges({Range(last.end(), 0)}, SelectionAffinity::downstream, false);
    m_selectingAfterEdit = false;
    didChangeText();
    scrollRangeToVisible(selectedRange());
    return true;
}

// Applies replacements given in ascending order of the text before them, from the last one
// back, so earlier locations stay valid. Returns the inverse, in the text after them.
std::vector<TextView::Replacement> TextView::applyReplacements(const std::vector<Replacement> &replacements) {
    TextStorageBase *storage = textStorage();
    std::vector<Replacement> inverse;
    inverse.reserve(replacements.size());
    qint64 shift = 0;
    // The inverse is collected before anything is changed, since it has to read the old text.
    // shift is the growth caused by the replacements so far. With (0, 3) replaced by "a" and (10,
    // 2) by "xyz", shift is -2 after the first, so the inverse ranges are (0, 1) and (8, 3), each
    // with the text that was taken out.
    for (const Replacement &replacement : replacements) {
        // A range that reaches outside the text is cut to it, here and again below, so an undo
        // step recorded for a longer text cannot read or replace past the end.
        const qint64 start = std::clamp<qint64>(replacement.range.location, 0, storage->length());
        const Range range(start,
                          std::clamp<qint64>(replacement.range.end(), start, storage->length()) - start);
        inverse.push_back(
            {Range(range.location + shift, replacement.text.size()), storage->string().substring(range)});
        shift += replacement.text.size() - range.length;
    }
    {
        // Set before the guard opens and reset after it closes, as in setString().
        const QScopedValueRollback<bool> applying(m_applyingEdit, true);
        TextEditingGuard editing(*storage);
        for (auto it = replacements.rbegin(); it != replacements.rend(); ++it) {
            const qint64 start = std::clamp<qint64>(it->range.location, 0, storage->length());
            const Range range(start, std::clamp<qint64>(it->range.end(), start, storage->length()) - start);
            storage->replaceCharacters(range, it->text);
            // New text gets the typing attributes. A pure deletion has nothing to attribute.
            if (!it->text.isEmpty())
                storage->setAttributes(AttributeDictionary(typingAttributes()),
                                       Range(range.location, it->text.size()));
        }
    }
    // Runs after the editing group has closed, when the storage holds the final text that
    // announceReplacements() reads.
    if (QAccessible::isActive())
        announceReplacements(inverse);
    return inverse;
}

// Tells assistive technology what each replacement took out and put in, in ascending order, so a
// reader that applies them one by one ends with the text as it is now.
void TextView::announceReplacements(const std::vector<Replacement> &inverse) {
    TextStorageBase *storage = textStorage();
    for (const Replacement &done : inverse) {
        // Qt's accessibility events take int positions, so larger ones are held at the greatest
        // int.
        const int position = int(std::min<qint64>(done.range.location, std::numeric_limits<int>::max()));
        // In an inverse, range is where the new text now stands and text is what was there before.
        // Their emptiness decides between an insertion, a removal and an update; when both are
        // empty nothing happened.
        const QString inserted = storage->string().substring(done.range);
        if (done.text.isEmpty() && inserted.isEmpty())
            continue;
        if (done.text.isEmpty()) {
            QAccessibleTextInsertEvent event(this, position, inserted);
            QAccessible::updateAccessibility(&event);
        } else if (inserted.isEmpty()) {
            QAccessibleTextRemoveEvent event(this, position, done.text);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextUpdateEvent event(this, position, done.text, inserted);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void TextView::registerUndo(std::vector<Replacement> inverse, bool typed) {
    // Comes before the checks, so that a change made while registration is off still ends the run
    // of typing. Later keys then do not extend a step whose positions no longer fit.
    m_typingStep.reset();
    TextStorageBase *storage = textStorage();
    if (!m_undoManager || !storage || !m_undoManager->isUndoRegistrationEnabled())
        return;
    // The undo action and m_typingStep refer to the same list, so what coalesceTyping() changes in
    // it is what undo later applies.
    auto step = std::make_shared<std::vector<Replacement>>(std::move(inverse));
    QPointer<TextView> view(this);
    // The step belongs to the storage: when the view that made it has gone (an extra window closed),
    // another view of the same text undoes it.
    m_undoManager->registerUndo(storage, [view, step](TextStorageBase *target) {
        if (TextView *performer = view ? view.data() : viewOfStorage(target))
            performer->performUndoStep(step);
    });
    // m_typingStep does not keep the list alive. Once the undo manager has dropped the action,
    // lock() in coalesceTyping() gives null and the next key starts a new step.
    if (typed) {
        m_undoManager->startCoalescing(this);
        m_typingStep = step;
    }
}

// Folds a typed change into the running typing step when it continues it: an insertion at the
// end of what the run typed, or a deletion that touches that end. The step's replacements are
// shared with its undo action, so the action undoes the whole run.
bool TextView::coalesceTyping(const std::vector<Replacement> &inverse, const std::vector<Replacement> &done) {
    const std::shared_ptr<std::vector<Replacement>> step = m_typingStep.lock();
    // Typing into several ranges does not coalesce: such a step holds more than one replacement,
    // and each key then makes its own step.
    if (!m_typing || !step || step->size() != 1 || done.size() != 1 || !m_undoManager ||
        !m_undoManager->isCoalescing(this))
        return false;
    // run.range is where the typed text stands now, run.text what undo puts back in its place.
    // Typing "abc" at 10 gives (10, 3) and an empty text.
    Replacement &run = step->front();
    const Range replaced = done.front().range;
    const qint64 typedLength = done.front().text.size();
    const QString removed = inverse.front().text;
    if (replaced.location == run.range.end() && replaced.length == 0) {
        run.range.length += typedLength;
    } else if (replaced.end() == run.range.end() && typedLength == 0) {
        // Backspace: eat what the run typed first, then the text before it.
        const qint64 ofTyped = std::min(replaced.length, run.range.length);
        run.range.length -= ofTyped;
        const qint64 before = replaced.length - ofTyped;
        run.range.location -= before;
        run.text.prepend(removed.left(before));
    } else if (replaced.location == run.range.end() && typedLength == 0) {
        run.text.append(removed);
    } else {
        return false;
    }
    return true;
}

// Replaces one range as a separate undo step and then sets the given selection. The delegate is
// not asked here; replaceWordWithUndo() does that before calling.
void TextView::replaceCharactersWithUndo(Range range, const QString &text, Range selection) {
    TextStorageBase *storage = textStorage();
    if (!storage)
        return;
    const Range selectionBefore = selectedRange();
    const Replacement inverse = applyReplacements({{range, text}}).front();
    m_typingStep.reset();
    if (m_undoManager && m_undoManager->isUndoRegistrationEnabled()) {
        // Ends the run in the undo manager as well, so the word replacement is not merged with the
        // typing around it.
        m_undoManager->breakUndoCoalescing();
        QPointer<TextView> view(this);
        m_undoManager->registerUndo(storage, [view, inverse, selectionBefore](TextStorageBase *target) {
            // Undo runs the same method with the inverse, which registers the opposite change in
            // turn; that is how redo comes about. The selection from before the change is restored
            // along with the text.
            if (TextView *performer = view ? view.data() : viewOfStorage(target))
                performer->replaceCharactersWithUndo(inverse.range, inverse.text, selectionBefore);
        });
    }
    setSelectedRanges({selection}, SelectionAffinity::downstream, false);
    didChangeText();
    scrollRangeToVisible(selectedRange());
}

// Looks for the first layout manager of the storage whose first view is a TextView. Observers of
// other kinds are passed over, and null means that no view is left to perform the undo.
TextView *TextView::viewOfStorage(TextStorageBase *storage) {
    for (TextStorageObserver *observer : storage->layoutManagers()) {
        auto *manager = dynamic_cast<LayoutManager *>(observer);
        if (auto *view = manager ? dynamic_cast<TextView *>(manager->firstTextView()) : nullptr)
            return view;
    }
    return nullptr;
}

void TextView::performUndoStep(const std::shared_ptr<std::vector<Replacement>> &step) {
    if (!textStorage())
        return;
    const bool wasTyping = m_typing;
    // Undo is often run by a key, with m_typing set by keyPressEvent(). It is cleared while the
    // text is put back, so that this does not pass for typing.
    m_typing = false;
    // The recorded list is in ascending order because applyReplacements() built it so, which makes
    // it valid input for the same method. The inverse of the inverse is registered in its turn and
    // serves as the redo step.
    const std::vector<Replacement> inverse = applyReplacements(*step);
    registerUndo(inverse, false);
    QList<Range> restored;
    // The inverse's ranges cover the text just put back, so that text ends up selected. Where undo
    // only removed text the range is empty and leaves a caret.
    for (const Replacement &replacement : inverse)
        restored.append(replacement.range);
    setSelectedRanges(restored, SelectionAffinity::downstream, false);
    m_typing = wasTyping;
    didChangeText();
    scrollRangeToVisible(selectedRange());
}

// Inserts text at the given range, or at the selection when the location is notFound. While
// m_typing is set the text may first be altered by dash and quote substitution and by spelling
// correction. An explicit range does not get round a read-only view, because replaceRanges()
// checks that again.
void TextView::insertText(const QString &text, Range replacementRange) {
    QList<Range> ranges =
        replacementRange.isNotFound() ? rangesForUserTextChange() : QList<Range>{replacementRange};
    if (ranges.isEmpty())
        return;
    QString typed = text;
    TextStorageBase *storage = textStorage();
    if (m_typing && ranges.size() == 1 && storage &&
        (isTextCheckingEnabled(TextChecking::automaticDashSubstitution) ||
         isTextCheckingEnabled(TextChecking::automaticQuoteSubstitution))) {
        const qint64 at = ranges.first().location;
        const QChar before(storage->string().unitAt(at - 1));
        const TypingSubstitution::Result result = TypingSubstitution::apply(
            text, before, isTextCheckingEnabled(TextChecking::automaticDashSubstitution),
            isTextCheckingEnabled(TextChecking::automaticQuoteSubstitution));
        typed = result.text;
        // Substitution may also replace characters already typed. With a caret at 5 and one unit
        // to replace, the range becomes (4, 1).
        if (result.replacesBefore > 0)
            ranges.first() = Range(at - result.replacesBefore, ranges.first().length + result.replacesBefore);
    }
    EditKind kind = m_typing ? EditKind::typing : EditKind::other;
    // Correction needs a plain caret. A substitution that has widened the range above leaves a
    // length greater than 0 and so rules it out.
    if (m_typing && ranges.size() == 1 && ranges.first().length == 0 &&
        isTextCheckingEnabled(TextChecking::automaticSpellingCorrection)) {
        const Range word = misspelledWordEndingAt(ranges.first().location, typed);
        const QStringList guesses =
            word.length > 0 ? SpellChecker::shared().suggestions(storage->string().substring(word))
                            : QStringList();
        if (!guesses.isEmpty()) {
            // The replaced range runs from the start of the word to the caret, and the typed
            // character follows the guess. With "teh" at (10, 3), a space typed at 13 and "the" as
            // first guess, (10, 3) is replaced by "the ".
            ranges.first() = Range(word.location, ranges.first().end() - word.location);
            typed.prepend(guesses.first());
            // A step of its own, so that undo brings the word back as it was typed.
            kind = EditKind::other;
        }
    }
    // Several ranges: the first gets the text, the others are cleared.
    replaceRanges(ranges, {typed}, kind);
}

// Returns the misspelled word that ends at the given position, or an empty range there when typed
// does not end a word, no checker is available or the word is right. The checker is asked last,
// after the cheaper tests.
Range TextView::misspelledWordEndingAt(qint64 at, const QString &typed) const {
    // Blanks and sentence punctuation end a word; an apostrophe or a hyphen may go on with it.
    const bool ends =
        !typed.isEmpty() && (typed.front().isSpace() || QStringLiteral(".,;:!?)").contains(typed.front()));
    TextStorageBase *storage = textStorage();
    if (!ends || !storage || !SpellChecker::shared().isAvailable())
        return Range(at, 0);
    const Range word = DocumentWords::partialWordBefore(storage->string(), at);
    const QString text = storage->string().substring(word);
    // Identifiers (with digits or underscores) and single letters are left alone.
    const bool plain = word.length > 1 && std::all_of(text.begin(), text.end(),
                                                      [](QChar c) { return c.isLetter() || c.isMark(); });
    return plain && !SpellChecker::shared().isCorrect(text) ? word : Range(at, 0);
}

// Smart insertion: a pasted word between words gets a space on the side that needs one.
QString TextView::smartInsertion(const QString &text, Range range) const {
    TextStorageBase *storage = textStorage();
    if (!storage || text.isEmpty() || !isTextCheckingEnabled(TextChecking::smartInsertDelete))
        return text;
    QString result = text;
    // The two sides are judged separately. "blue" pasted between "red" and "green" in "redgreen"
    // becomes " blue ", while at the end of "red" it gets just the space in front.
    if (DocumentWords::isWordCharacter(text.front()) &&
        DocumentWords::isWordCharacter(QChar(storage->string().unitAt(range.location - 1))))
        result.prepend(QLatin1Char(' '));
    if (DocumentWords::isWordCharacter(text.back()) &&
        DocumentWords::isWordCharacter(QChar(storage->string().unitAt(range.end()))))
        result.append(QLatin1Char(' '));
    return result;
}

// Smart deletion: deleting a word between spaces takes one of the spaces with it, and a space left
// before punctuation or at the end of a line goes too.
Range TextView::smartDeletion(Range range) const {
    TextStorageBase *storage = textStorage();
    if (!storage || range.length == 0 || !isTextCheckingEnabled(TextChecking::smartInsertDelete))
        return range;
    const TextSnapshot &text = storage->string();
    const auto isSpace = [](char16_t c) { return c == u' ' || c == u'\t'; };
    const char16_t before = text.unitAt(range.location - 1);
    const char16_t after = text.unitAt(range.end());
    // Deleting "b" from "a b c", the range (2, 1), becomes (2, 2) and leaves "a c" with one space.
    if (isSpace(before) && isSpace(after))
        return Range(range.location, range.length + 1);
    const bool closes = after == 0 || isLineBreak(after) || QStringLiteral(".,;:!?)").contains(QChar(after));
    // The space before goes when nothing wordlike follows. Deleting "hi" from "say hi.", the range
    // (4, 2), becomes (3, 3) and leaves "say.".
    if (isSpace(before) && closes && range.location > 0)
        return Range(range.location - 1, range.length + 1);
    return range;
}

// MARK: actions

void TextView::insertNewline(QObject *) {
    // Goes through insertText() like any key, so a newline joins the run of typing and, being
    // white space, also ends a word for spelling correction.
    insertText(lineEndingForInsertion(), Range(Range::notFound, 0));
}

// New lines take the terminator the text uses first, so that a file with CR LF does not end up
// mixed. A text with a single line, or whose first terminator is NEL, U+2028 or U+2029, gives LF.
QString TextView::lineEndingForInsertion() const {
    const TextStorageBase *storage = textStorage();
    if (!storage || storage->string().lineCount() < 2)
        return QStringLiteral("\n");
    const TextSnapshot &text = storage->string();
    // The second line's start, found in the rope's summaries, is just after the first terminator.
    const qint64 second = text.offsetForLineIndex(1);
    if (text.unitAt(second - 1) == u'\r')
        return QStringLiteral("\r");
    if (text.unitAt(second - 1) == u'\n' && second >= 2 && text.unitAt(second - 2) == u'\r')
        return QStringLiteral("\r\n");
    return QStringLiteral("\n");
}

void TextView::insertTab(QObject *) {
    insertText(QStringLiteral("\t"), Range(Range::notFound, 0));
}

// Shift-Tab types nothing in a plain text view; editors give it a meaning.
void TextView::insertBacktab(QObject *) {}

// The index one user-visible character away from index. With nothing further in that direction the
// index comes back, clamped to the text, and callers take an unchanged value to mean that there is
// nowhere to go.
qint64 TextView::characterStep(qint64 index, bool forward) const {
    TextStorageBase *storage = textStorage();
    if (!storage)
        return 0;
    const TextSnapshot &text = storage->string();
    const qint64 length = text.length();
    if (forward ? index >= length : index <= 0)
        return std::clamp<qint64>(index, 0, length);
    // A window around index is enough for any real grapheme cluster; CR LF is one.
    constexpr qint64 window = 32;
    // For index 100 in a long text the piece covers 68 to 132 and the finder starts at 32 within
    // it. Adding start to the boundary found turns it back into a text position.
    const qint64 start = std::max<qint64>(0, index - window);
    const qint64 end = std::min(length, index + window);
    const QString piece = text.substring(Range(start, end - start));
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, piece);
    graphemes.setPosition(int(index - start));
    const qint64 boundary = forward ? graphemes.toNextBoundary() : graphemes.toPreviousBoundary();
    // The finder answers -1 when it has no boundary to give; stepping one unit keeps the caret
    // moving.
    if (boundary < 0)
        return forward ? index + 1 : index - 1;
    return start + boundary;
}

// Decides from which end of a selection a motion starts and which affinity the caret gets, so a
// new backward motion has to be listed here as well as in targetOf().
bool TextView::isBackward(Motion motion) {
    switch (motion) {
    case Motion::characterBackward:
    case Motion::wordBackward:
    case Motion::lineStart:
    case Motion::paragraphStart:
    case Motion::documentStart:
    case Motion::lineUp:
    case Motion::pageUp:
        return true;
    default:
        return false;
    }
}

// Where a motion leads from a position, without changing the selection. Line up, line down and
// paging do set m_goalX through verticalTarget(), which is why moveBy() calls this before it sets
// the selection.
qint64 TextView::targetOf(Motion motion, qint64 from) {
    TextStorageBase *storage = textStorage();
    if (!storage)
        return 0;
    const TextSnapshot &text = storage->string();
    switch (motion) {
    case Motion::characterBackward:
        return characterStep(from, false);
    case Motion::characterForward:
        return characterStep(from, true);
    case Motion::wordBackward:
        return storage->nextWordFromIndex(from, false);
    case Motion::wordForward:
        return storage->nextWordFromIndex(from, true);
    case Motion::lineStart:
        return lineFragmentRangeForCaret(from).location;
    case Motion::lineEnd: {
        // The end of the line's visible text: before its terminator, or at a soft wrap's end.
        const Range line = lineFragmentRangeForCaret(from);
        qint64 end = line.end();
        // The loop takes off both units of a CR LF and stops at the line's start, so an empty line
        // gives its own start.
        while (end > line.location && isLineBreak(text.at(end - 1)))
            --end;
        return end;
    }
    case Motion::paragraphStart: {
        qint64 start = 0, end = 0, contentsEnd = 0;
        text.getParagraphStart(&start, &end, &contentsEnd, Range(from, 0));
        return start;
    }
    case Motion::paragraphEnd: {
        qint64 start = 0, end = 0, contentsEnd = 0;
        text.getParagraphStart(&start, &end, &contentsEnd, Range(from, 0));
        // contentsEnd lies before the paragraph's terminator, so the caret stays in the paragraph
        // instead of jumping to the next one.
        return contentsEnd;
    }
    case Motion::documentStart:
        return 0;
    case Motion::documentEnd:
        return text.length();
    case Motion::lineUp:
    case Motion::lineDown: {
        const QRectF caret = caretRectForIndex(from, selectionAffinity());
        return verticalTarget(from, motion == Motion::lineUp ? -caret.height() : caret.height());
    }
    case Motion::pageUp:
    case Motion::pageDown: {
        // A page is one caret height less than the view, so a line of the old page stays in sight.
        // A very low view still moves by at least 1.
        const qreal page = std::max<qreal>(1, contentSize().height() -
                                                  caretRectForIndex(from, selectionAffinity()).height());
        return verticalTarget(from, motion == Motion::pageUp ? -page : page);
    }
    }
    return from;
}

// Moves the caret, or with modify moves the selection's free end and keeps its anchor. Backward
// moves leave the caret upstream.
void TextView::moveBy(Motion motion, bool modify) {
    const Range range = selectedRange();
    const bool backward = isBackward(motion);
    const bool vertical = motion == Motion::lineUp || motion == Motion::lineDown ||
                          motion == Motion::pageUp || motion == Motion::pageDown;
    // The end of a wrapped line is also the start of the next: the caret stays on the line it moved
    // along, so a line's end is upstream and a line's start downstream whichever way they lie.
    const SelectionAffinity affinity = motion == Motion::lineEnd     ? SelectionAffinity::upstream
                                       : motion == Motion::lineStart ? SelectionAffinity::downstream
                                       : backward                    ? SelectionAffinity::upstream
                                                                     : SelectionAffinity::downstream;
    if (!modify) {
        qint64 target = 0;
        // With a selection, left and right go to its edge and take no further step. Other motions
        // start from that edge and do move on.
        if (range.length > 0 && (motion == Motion::characterBackward || motion == Motion::characterForward))
            target = backward ? range.location : range.end();
        else
            target = targetOf(motion, backward ? range.location : range.end());
        m_anchor = target;
        // targetOf() has already recorded the column. The flag keeps setSelectedRanges() from
        // forgetting it, so a run of up and down moves aims at one column.
        m_keepGoalX = vertical;
        setSelectedRanges({Range(target, 0)}, affinity, false);
        m_keepGoalX = false;
        scrollRangeToVisible(Range(target, 0));
        return;
    }
    // The anchor may be left over from an earlier selection. When it is at neither end, a new one
    // is chosen opposite to the direction of movement: the start for a forward motion, the end for
    // a backward one.
    if (range.length == 0 || (m_anchor != range.location && m_anchor != range.end()))
        m_anchor = range.length == 0 || !backward ? range.location : range.end();
    const qint64 moving = m_anchor == range.location ? range.end() : range.location;
    const qint64 target = targetOf(motion, moving);
    // The free end may cross the anchor. With (5, 3) anchored at 5, moving the end from 8 to 2
    // gives (2, 3), and the anchor is then its end.
    const qint64 start = std::min(m_anchor, target);
    m_keepGoalX = vertical;
    setSelectedRanges({Range(start, std::max(m_anchor, target) - start)}, affinity, false);
    m_keepGoalX = false;
    // Scrolls to the free end, which the user is moving, and not to the whole selection.
    scrollRangeToVisible(Range(target, 0));
}

// From here to pageDownAndModifySelection() each method ties one motion to moveBy(), passing true
// where the selection is to be extended. The unused QObject pointer gives them the signature that
// doCommandBySelector() looks up by name.
void TextView::moveLeft(QObject *) {
    moveBy(Motion::characterBackward, false);
}
void TextView::moveRight(QObject *) {
    moveBy(Motion::characterForward, false);
}
void TextView::moveUp(QObject *) {
    moveBy(Motion::lineUp, false);
}
void TextView::moveDown(QObject *) {
    moveBy(Motion::lineDown, false);
}
void TextView::moveWordLeft(QObject *) {
    moveBy(Motion::wordBackward, false);
}
void TextView::moveWordRight(QObject *) {
    moveBy(Motion::wordForward, false);
}
void TextView::moveToBeginningOfLine(QObject *) {
    moveBy(Motion::lineStart, false);
}
void TextView::moveToEndOfLine(QObject *) {
    moveBy(Motion::lineEnd, false);
}
void TextView::moveToBeginningOfParagraph(QObject *) {
    moveBy(Motion::paragraphStart, false);
}
void TextView::moveToEndOfParagraph(QObject *) {
    moveBy(Motion::paragraphEnd, false);
}
void TextView::moveToBeginningOfDocument(QObject *) {
    moveBy(Motion::documentStart, false);
}
void TextView::moveToEndOfDocument(QObject *) {
    moveBy(Motion::documentEnd, false);
}
void TextView::pageUp(QObject *) {
    moveBy(Motion::pageUp, false);
}
void TextView::pageDown(QObject *) {
    moveBy(Motion::pageDown, false);
}
void TextView::moveLeftAndModifySelection(QObject *) {
    moveBy(Motion::characterBackward, true);
}
void TextView::moveRightAndModifySelection(QObject *) {
    moveBy(Motion::characterForward, true);
}
void TextView::moveUpAndModifySelection(QObject *) {
    moveBy(Motion::lineUp, true);
}
void TextView::moveDownAndModifySelection(QObject *) {
    moveBy(Motion::lineDown, true);
}
void TextView::moveWordLeftAndModifySelection(QObject *) {
    moveBy(Motion::wordBackward, true);
}
void TextView::moveWordRightAndModifySelection(QObject *) {
    moveBy(Motion::wordForward, true);
}
void TextView::moveToBeginningOfLineAndModifySelection(QObject *) {
    moveBy(Motion::lineStart, true);
}
void TextView::moveToEndOfLineAndModifySelection(QObject *) {
    moveBy(Motion::lineEnd, true);
}
void TextView::moveToBeginningOfParagraphAndModifySelection(QObject *) {
    moveBy(Motion::paragraphStart, true);
}
void TextView::moveToEndOfParagraphAndModifySelection(QObject *) {
    moveBy(Motion::paragraphEnd, true);
}
void TextView::moveToBeginningOfDocumentAndModifySelection(QObject *) {
    moveBy(Motion::documentStart, true);
}
void TextView::moveToEndOfDocumentAndModifySelection(QObject *) {
    moveBy(Motion::documentEnd, true);
}
void TextView::pageUpAndModifySelection(QObject *) {
    moveBy(Motion::pageUp, true);
}
void TextView::pageDownAndModifySelection(QObject *) {
    moveBy(Motion::pageDown, true);
}

// Deletes the selection, or with a caret the text between it and where motion leads.
void TextView::deleteBy(Motion motion) {
    QList<Range> ranges = rangesForUserTextChange();
    if (ranges.isEmpty())
        return;
    if (ranges.size() == 1 && ranges.first().length == 0) {
        const qint64 caret = ranges.first().location;
        // Backspace removes one code point (a base letter keeps its marks otherwise); Delete a cluster.
        qint64 target = targetOf(motion, caret);
        if (motion == Motion::characterBackward && caret > 0) {
            // The storage exists at this point: without one rangesForUserTextChange() would have
            // returned an empty list.
            const TextSnapshot &text = textStorage()->string();
            // A surrogate pair and a CR LF go as a whole, since half of either would leave a
            // broken character or a different line end.
            const bool pair = caret >= 2 && QChar::isLowSurrogate(text.at(caret - 1)) &&
                              QChar::isHighSurrogate(text.at(caret - 2));
            const bool crlf = caret >= 2 && text.at(caret - 1) == u'\n' && text.at(caret - 2) == u'\r';
            target = caret - (pair || crlf ? 2 : 1);
        }
        // At the very start or end of the text there is nothing to delete, and returning here
        // avoids an undo step without effect.
        if (target == caret)
            return;
        ranges.first() = Range(std::min(caret, target), std::abs(caret - target));
    } else if (ranges.size() == 1) {
        ranges.first() = smartDeletion(ranges.first());
    }
    // Deleting single characters belongs to the run of typing and can be folded into its undo
    // step; deleting words gets a step of its own. m_typing is set to match during the edit
    // because coalesceTyping() reads it, and is put back afterwards.
    const bool typed =
        m_typing && (motion == Motion::characterBackward || motion == Motion::characterForward);
    const bool wasTyping = m_typing;
    m_typing = typed;
    replaceRanges(ranges, QStringList(), typed ? EditKind::deleting : EditKind::other);
    m_typing = wasTyping;
}

void TextView::deleteBackward(QObject *) {
    deleteBy(Motion::characterBackward);
}
void TextView::deleteForward(QObject *) {
    deleteBy(Motion::characterForward);
}
void TextView::deleteWordBackward(QObject *) {
    deleteBy(Motion::wordBackward);
}
void TextView::deleteWordForward(QObject *) {
    deleteBy(Motion::wordForward);
}

void TextView::selectAll(QObject *) {
    if (TextStorageBase *storage = textStorage())
        setSelectedRanges({Range(0, storage->length())}, SelectionAffinity::downstream, false);
}

// Several selected ranges are joined with LF. When all of them are empty the clipboard keeps its
// content.
void TextView::copy(QObject *) {
    TextStorageBase *storage = textStorage();
    if (!storage)
        return;
    QStringList pieces;
    for (const Range range : selectedRanges()) {
        if (range.length > 0)
            pieces.append(storage->string().substring(range));
    }
    if (!pieces.isEmpty())
        QGuiApplication::clipboard()->setText(pieces.join(QLatin1Char('\n')));
}

void TextView::cut(QObject *) {
    const QList<Range> ranges = rangesForUserTextChange();
    if (ranges.isEmpty() || std::all_of(ranges.begin(), ranges.end(), [](Range r) { return r.length == 0; }))
        return;
    // Copies before deleting and from the plain selection, so the extra space that smartDeletion()
    // may remove does not reach the clipboard.
    copy(nullptr);
    replaceRanges(ranges.size() == 1 ? QList<Range>{smartDeletion(ranges.first())} : ranges, QStringList(),
                  EditKind::other);
}

void TextView::paste(QObject *) {
    QString text = QGuiApplication::clipboard()->text();
    const QList<Range> ranges = rangesForUserTextChange();
    if (text.isEmpty() || ranges.isEmpty())
        return;
    // Pasted lines end as typed ones do; the other terminators (NEL, U+2028, U+2029) stay.
    static const QRegularExpression lineBreaks(QStringLiteral("\r\n|\r|\n"));
    const QString lineEnding = lineEndingForInsertion();
    // The replacement is skipped when the text has no CR and the document uses LF, as there would
    // be nothing to change.
    if (text.contains(QLatin1Char('\r')) || lineEnding != QLatin1String("\n"))
        text.replace(lineBreaks, lineEnding);
    // Spaces are fitted for a single range. With several ranges the first gets the text as it is
    // and the others are emptied by replaceRanges().
    replaceRanges(ranges, {ranges.size() == 1 ? smartInsertion(text, ranges.first()) : text},
                  EditKind::other);
}

// Swaps the two characters around the caret (the two before it at a line's end).
void TextView::transpose(QObject *) {
    TextStorageBase *storage = textStorage();
    const Range range = selectedRange();
    if (!storage || range.length > 0 || storage->length() < 2)
        return;
    qint64 caret = range.location;
    const qint64 lineEnd = targetOf(Motion::paragraphEnd, caret);
    // At the end of a paragraph the swap moves one character back: for "ab" with the caret at 2 it
    // becomes 1, and the range (0, 2) is replaced by "ba".
    if (caret == lineEnd)
        caret = characterStep(caret, false);
    // Both sides are found with characterStep(), so whole grapheme clusters are exchanged. When
    // one side has no character, nothing is done.
    const qint64 start = characterStep(caret, false);
    const qint64 end = characterStep(caret, true);
    if (start == caret || end == caret)
        return;
    const QString first = storage->string().substring(Range(start, caret - start));
    const QString second = storage->string().substring(Range(caret, end - caret));
    if (replaceRanges({Range(start, end - start)}, {second + first}, EditKind::other))
        setSelectedRange(Range(end, 0));
}

void TextView::undo(QObject *) {
    if (m_undoManager && m_undoManager->canUndo())
        m_undoManager->undo();
}

void TextView::redo(QObject *) {
    if (m_undoManager && m_undoManager->canRedo())
        m_undoManager->redo();
}

// MARK: completion

Range TextView::rangeForUserCompletion() const {
    TextStorageBase *storage = textStorage();
    // An empty range means that there is nothing to complete: a read-only view, a selection that
    // is not a caret, or no word before the caret.
    if (!storage || !m_editable || !m_selection.isCaret())
        return Range(selectedRange().location, 0);
    return DocumentWords::partialWordBefore(storage->string(), selectedRange().location);
}

// Fills index with the position of the word to choose first, which is 0 here, and accepts null
// when the caller has no use for it.
QStringList TextView::completionsForPartialWordRange(Range range, qint64 *index) {
    if (index)
        *index = 0;
    TextStorageBase *storage = textStorage();
    return storage ? DocumentWords::completions(storage->string(), range) : QStringList();
}

void TextView::complete(QObject *) {
    const Range partial = rangeForUserCompletion();
    if (partial.length == 0) {
        dismissCompletions();
        return;
    }
    qint64 index = 0;
    showCompletions(partial, completionsForPartialWordRange(partial, &index));
    // showCompletions() may have dismissed the list for lack of words, hence the test.
    // moveChoice() takes a distance, as the arrow keys show with -1 and 1, so index is counted
    // from the word chosen when the list opens.
    if (m_completionPopup && m_completionPopup->isVisible())
        m_completionPopup->moveChoice(int(index));
}

// Computes an open list again and keeps the user's choice where possible. The chosen word is read
// before the list is replaced; when it is no longer offered, indexOf() gives -1 and the choice
// falls back to the first word.
void TextView::refreshCompletions() {
    if (!completionPopup())
        return;
    const Range partial = rangeForUserCompletion();
    const QString chosen = m_completionPopup->chosenWord();
    qint64 index = 0;
    showCompletions(partial,
                    partial.length > 0 ? completionsForPartialWordRange(partial, &index) : QStringList());
    if (completionPopup())
        m_completionPopup->moveChoice(int(std::max<qsizetype>(0, m_completions.indexOf(chosen))));
}

void TextView::showCompletions(Range partial, const QStringList &words) {
    if (words.isEmpty() || partial.length == 0) {
        dismissCompletions();
        return;
    }
    m_completionRange = partial;
    m_completions = words;
    if (!m_completionPopup) {
        m_completionPopup = new CompletionPopup(this);
        connect(m_completionPopup, &CompletionPopup::wordClicked, this, [this](const QString &word) {
            // The partial word is determined again at the click, as it may have grown since the
            // list was filled. A different start means that the caret is in another word, and the
            // click is then ignored.
            const Range current = rangeForUserCompletion();
            if (current.location == m_completionRange.location)
                insertCompletion(word, current);
        });
    }
    // The list stands where the word is on screen: it goes when the window moves or resizes.
    if (QWidget *top = window(); top != this)
        top->installEventFilter(this);
    // The list is placed at the start of the word and not at the caret, so it does not move while
    // the word is typed. Points below and above the line are both passed, in global coordinates.
    const QRectF start = caretRectForIndex(partial.location, SelectionAffinity::downstream);
    const QPoint below = viewport()->mapToGlobal(viewportPointFromDocument(start.bottomLeft()).toPoint());
    const QPoint above = viewport()->mapToGlobal(viewportPointFromDocument(start.topLeft()).toPoint());
    m_completionPopup->showWords(words, below, above);
}

void TextView::narrowCompletions() {
    const Range partial = rangeForUserCompletion();
    TextStorageBase *storage = textStorage();
    // Narrowing makes sense while the same word grows. A caret in another word, or a word no
    // longer than the one first completed, closes the list.
    if (!storage || partial.location != m_completionRange.location ||
        partial.length <= m_completionRange.length) {
        dismissCompletions();
        return;
    }
    const QString prefix = storage->string().substring(partial);
    QStringList words;
    for (const QString &word : std::as_const(m_completions)) {
        // A word must be longer than what has been typed. From "the", "then" and "that" offered
        // for "th", typing "e" leaves "then". The comparison respects case, and with no words left
        // showCompletions() closes the list.
        if (word.size() > prefix.size() && word.startsWith(prefix))
            words.append(word);
    }
    // showCompletions() overwrites both members, so the full list and its range are saved before
    // the call.
    const QStringList all = m_completions;
    const Range range = m_completionRange;
    showCompletions(partial, words);
    // Narrowing keeps every word offered for the partial word first completed, so that words
    // narrowed away come back on a refresh.
    if (completionPopup()) {
        m_completions = all;
        m_completionRange = range;
    }
}

const CompletionPopup *TextView::completionPopup() const {
    // Gives the popup while it is on screen and null otherwise, so callers use it as the test for
    // an open list.
    return m_completionPopup && m_completionPopup->isVisible() ? m_completionPopup : nullptr;
}

// May be called at any time, also when no list was ever made. The popup itself is kept, hidden,
// for the next completion.
void TextView::dismissCompletions() {
    if (m_completionPopup)
        m_completionPopup->hide();
    m_completions.clear();
    if (QWidget *top = window(); top != this)
        top->removeEventFilter(this);
}

bool TextView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == window() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Hide))
        dismissCompletions();
    // The event is observed and not consumed: the base class decides what is returned, so the
    // window still moves or resizes.
    return ScrollView::eventFilter(watched, event);
}

void TextView::insertCompletion(const QString &word, Range range) {
    dismissCompletions();
    replaceWordWithUndo(range, word);
}

// Replaces a word with another as its own undo step and leaves the caret behind it. The range may
// have been taken earlier, from a menu or a list, so it is checked against the current length.
// False means that nothing was changed.
bool TextView::replaceWordWithUndo(Range range, const QString &word) {
    TextStorageBase *storage = textStorage();
    if (!storage || word.isEmpty() || range.end() > storage->length() ||
        !shouldChangeTextInRange(range, &word))
        return false;
    replaceCharactersWithUndo(range, word, Range(range.location + word.size(), 0));
    return true;
}

// Gives an open completion list the first look at a key. True means that the key was used up;
// false hands it on to keyPressEvent(), with the list still open for modifier keys and word
// characters and closed for the rest.
bool TextView::handleCompletionKey(QKeyEvent *event) {
    // Modifiers outside this mask, such as the one Qt sets for keypad keys, do not keep Enter from
    // accepting a word.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // With a modifier the key has its usual meaning, for example Shift and Up to extend the
        // selection, so it leaves the switch, closes the list and is handled as ordinary input.
        if (modifiers != Qt::NoModifier)
            break;
        m_completionPopup->moveChoice(event->key() == Qt::Key_Up ? -1 : 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        if (modifiers != Qt::NoModifier)
            break;
        insertCompletion(m_completionPopup->chosenWord(), rangeForUserCompletion());
        return true;
    case Qt::Key_Escape:
        dismissCompletions();
        return true;
    default: {
        const QString text = event->text();
        const bool wordCharacters =
            !text.isEmpty() && std::all_of(text.begin(), text.end(), DocumentWords::isWordCharacter);
        // Alt is not excluded, as some layouts need it to type letters. Backspace gives a control
        // character, which is no word character, and so closes the list.
        if (wordCharacters && !(modifiers & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
        break;
    }
    }
    dismissCompletions();
    return false;
}

// MARK: text checking

bool TextView::isTextCheckingEnabled(TextChecking kind) const {
    return m_checking[int(kind)];
}

void TextView::setTextCheckingEnabled(TextChecking kind, bool enabled) {
    m_checking[int(kind)] = enabled;
    // Continuous spelling is the one kind drawn in the view. The others act on later input, so
    // switching them needs no repaint.
    if (kind == TextChecking::continuousSpellChecking)
        viewport()->update();
}

void TextView::toggleTextChecking(TextChecking kind) {
    setTextCheckingEnabled(kind, !isTextCheckingEnabled(kind));
}

// These toggles have the signature of the move commands, so they too fit a lookup by selector.
void TextView::toggleAutomaticDashSubstitution(QObject *) {
    toggleTextChecking(TextChecking::automaticDashSubstitution);
}
void TextView::toggleAutomaticDataDetection(QObject *) {
    toggleTextChecking(TextChecking::automaticDataDetection);
}
void TextView::toggleAutomaticLinkDetection(QObject *) {
    toggleTextChecking(TextChecking::automaticLinkDetection);
}
void TextView::toggleAutomaticQuoteSubstitution(QObject *) {
    toggleTextChecking(TextChecking::automaticQuoteSubstitution);
}
void TextView::toggleAutomaticSpellingCorrection(QObject *) {
    toggleTextChecking(TextChecking::automaticSpellingCorrection);
}
void TextView::toggleAutomaticTextReplacement(QObject *) {
    toggleTextChecking(TextChecking::automaticTextReplacement);
}
void TextView::toggleContinuousSpellChecking(QObject *) {
    toggleTextChecking(TextChecking::continuousSpellChecking);
}
void TextView::toggleGrammarChecking(QObject *) {
    toggleTextChecking(TextChecking::grammarChecking);
}
void TextView::toggleSmartInsertDelete(QObject *) {
    toggleTextChecking(TextChecking::smartInsertDelete);
}

// MARK: commands, menus, accessibility

bool TextView::doCommandBySelector(const QByteArray &selector) {
    QByteArray name = selector;
    if (name.endsWith(':'))
        name.chop(1);
    // "moveLeft:" becomes "moveLeft(QObject*)". metaObject() is that of the object's real class,
    // so methods declared by a subclass are found too. An unknown name gives false, and
    // keyPressEvent() then treats the key as text.
    const int index = metaObject()->indexOfMethod(name + "(QObject*)");
    if (index < 0)
        return false;
    return metaObject()->method(index).invoke(this, Qt::DirectConnection, Q_ARG(QObject *, nullptr));
}

Range TextView::misspelledWordAt(qint64 index) const {
    TextStorageBase *storage = textStorage();
    if (!storage || !isTextCheckingEnabled(TextChecking::continuousSpellChecking) ||
        !SpellChecker::shared().isAvailable())
        return Range(index, 0);
    // The words around the index within the line, as far as any real word reaches.
    constexpr qint64 reach = 128;
    const Range line = storage->string().paragraphRangeForRange(Range(index, 0));
    // For index 500 in a long line the text from 372 to 628 is checked. start is passed to the
    // checker along with the piece, and the ranges that come back are compared with index as text
    // positions.
    const qint64 start = std::max(line.location, index - reach);
    const qint64 end = std::min(line.end(), index + reach);
    const Range around(start, end - start);
    for (const Range word :
         SpellChecker::shared().misspelledRanges(storage->string().substring(around), start)) {
        // The end counts as inside, so a click just behind the last letter still finds the word.
        if (word.location <= index && index <= word.end())
            return word;
    }
    return Range(index, 0);
}

void TextView::addSpellingItems(QMenu *menu, const QPoint &position) {
    const Range word = misspelledWordAt(characterIndexForPoint(documentPointFromViewport(position)));
    if (word.length == 0)
        return;
    const QString misspelled = textStorage()->string().substring(word);
    const QStringList guesses = SpellChecker::shared().suggestions(misspelled);
    if (guesses.isEmpty())
        menu->addAction(tr("No Guesses Found"))->setEnabled(false);
    for (const QString &guess : guesses) {
        // A single ampersand in a menu text marks the shortcut letter, so it is doubled to be
        // shown.
        QAction *item = menu->addAction(QString(guess).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setEnabled(m_editable);
        connect(item, &QAction::triggered, this, [this, word, misspelled, guess] {
            // Only the word the menu was made for is replaced, should the text have moved meanwhile.
            if (TextStorageBase *storage = textStorage();
                storage && storage->string().substring(word) == misspelled)
                replaceWordWithUndo(word, guess);
        });
    }
    menu->addSeparator();
    // Ignoring or learning a word changes no text, so the view must be repainted for its dotted
    // line to disappear.
    menu->addAction(tr("Ignore Spelling"), this, [this, misspelled] {
        SpellChecker::shared().ignoreWord(misspelled);
        viewport()->update();
    });
    menu->addAction(tr("Learn Spelling"), this, [this, misspelled] {
        SpellChecker::shared().learnWord(misspelled);
        viewport()->update();
    });
    menu->addSeparator();
}

QMenu *TextView::menuForEvent(const QPoint &position) {
    // The menu has no parent and belongs to the caller; contextMenuEvent() holds it in a
    // unique_ptr. Changing entries are disabled in a read-only view, while Copy depends on the
    // selection alone.
    auto *menu = new QMenu();
    addSpellingItems(menu, position);
    const bool hasSelection =
        std::any_of(selectedRanges().begin(), selectedRanges().end(), [](Range r) { return r.length > 0; });
    QAction *cutItem = menu->addAction(tr("Cut"), this, [this] { cut(); });
    cutItem->setEnabled(hasSelection && m_editable);
    QAction *copyItem = menu->addAction(tr("Copy"), this, [this] { copy(); });
    copyItem->setEnabled(hasSelection);
    QAction *pasteItem = menu->addAction(tr("Paste"), this, [this] { paste(); });
    pasteItem->setEnabled(m_editable && !QGuiApplication::clipboard()->text().isEmpty());
    menu->addSeparator();
    menu->addAction(tr("Select All"), this, [this] { selectAll(); });
    return menu;
}

QString TextView::accessibilityLabel() const {
    // An empty label makes event() leave the widget's accessible name as it is.
    return QString();
}

// MARK: geometry

QVector<QRectF> TextView::rectsForRange(Range range) const {
    LayoutManager *manager = layoutManager();
    TextContainer *container = textContainer();
    if (!manager || !container)
        return {};
    // The layout manager answers in container coordinates; the loop moves the rectangles into the
    // document. Without a manager or container there are none, and callers have to cope with an
    // empty result.
    QVector<QRectF> rects = manager->rectsForCharacterRange(range, range, container);
    for (QRectF &rect : rects)
        rect.translate(textContainerOrigin());
    return rects;
}

QPointF TextView::documentPointFromViewport(QPointF viewportPoint) const {
    // The two coordinate systems differ by the scroll position alone, which is added here and
    // taken off in viewportPointFromDocument().
    return viewportPoint + documentVisibleRect().topLeft();
}

QPointF TextView::viewportPointFromDocument(QPointF documentPoint) const {
    return documentPoint - documentVisibleRect().topLeft();
}

qint64 TextView::characterIndexForPoint(QPointF point) const {
    LayoutManager *manager = layoutManager();
    TextContainer *container = textContainer();
    if (!manager || !container)
        return 0;
    return manager->characterIndexForPoint(point - textContainerOrigin(), container);
}

QRectF TextView::caretRectForIndex(qint64 index, SelectionAffinity affinity) const {
    TextStorageBase *storage = textStorage();
    const qint64 length = storage ? storage->length() : 0;
    // After clamping, an index above 0 implies a text that is not empty, so the storage can be
    // read below without another test.
    index = std::clamp<qint64>(index, 0, length);
    QRectF rect;
    // Upstream at a soft line break: the end of the earlier line.
    if (affinity == SelectionAffinity::upstream && index > 0 &&
        !isLineBreak(storage->string().at(index - 1)) && lineFragmentRangeForIndex(index).location == index) {
        // The caret stands at the right edge of the character before it. The rectangle has no
        // width, but its height keeps it from being null, which is how the next steps know that a
        // place was found.
        const QVector<QRectF> rects = rectsForRange(Range(index - 1, 1));
        if (!rects.isEmpty())
            rect = QRectF(rects.last().right(), rects.last().top(), 0, rects.last().height());
    }
    if (rect.isNull()) {
        const QVector<QRectF> rects = rectsForRange(Range(index, 0));
        if (!rects.isEmpty())
            rect = rects.first();
    }
    // With no layout to ask, as without a manager, the caret stands at the top left inside the
    // padding and is as high as a line in the typing font.
    if (rect.isNull()) {
        const qreal padding = textContainer() ? textContainer()->lineFragmentPadding() : 0;
        rect = QRectF(textContainerOrigin() + QPointF(padding, 0),
                      QSizeF(0, LayoutManager::defaultLineHeightForFont(font())));
    }
    // The width is set last, because the tests above use isNull(), which needs width and height
    // both 0.
    rect.setWidth(1);
    return rect;
}

// The glyphs of the line fragment that shows the caret at index; at the end of a text that does
// not end in a line break, the last line.
Range TextView::lineFragmentRangeForIndex(qint64 index) const {
    LayoutManager *manager = layoutManager();
    TextStorageBase *storage = textStorage();
    if (!manager || !storage || storage->length() == 0)
        return Range(0, 0);
    const qint64 length = storage->length();
    qint64 glyph = std::clamp<qint64>(index, 0, length);
    // In "ab" the end, 2, is looked up as the character at 1, on whose line the caret stands. In
    // "ab\n" the end, 3, lies on the empty line after the break, which has no glyphs, so (3, 0) is
    // returned.
    if (glyph == length && !isLineBreak(storage->string().at(length - 1)))
        glyph = length - 1;
    if (glyph == length)
        return Range(length, 0);
    Range range;
    // The manager works in glyph indexes, so the character is converted first.
    manager->lineFragmentRectForGlyphAtIndex(manager->glyphIndexForCharacterAtIndex(glyph), &range);
    return range;
}

// As lineFragmentRangeForIndex, for a caret: an upstream caret at a soft wrap is on the earlier line.
Range TextView::lineFragmentRangeForCaret(qint64 index) const {
    const Range line = lineFragmentRangeForIndex(index);
    TextStorageBase *storage = textStorage();
    if (selectionAffinity() == SelectionAffinity::upstream && index > 0 && line.location == index &&
        storage && !isLineBreak(storage->string().unitAt(index - 1)))
        return lineFragmentRangeForIndex(index - 1);
    return line;
}

qint64 TextView::verticalTarget(qint64 index, qreal distance) {
    const QRectF caret = caretRectForIndex(index, selectionAffinity());
    // A negative value means that no column is set. The first vertical move records the caret's x
    // and the next ones use it again, so passing through a short line does not lose the column.
    if (m_goalX < 0)
        m_goalX = caret.x();
    // Measured from the middle of the caret, so a distance of one caret height lands well inside
    // the neighbouring line and not on its border.
    const qreal y = caret.center().y() + distance;
    // Above the first line the caret goes to the start of the text, and below the last one to its
    // end, which is how Up on the first line behaves.
    if (y < textContainerOrigin().y())
        return 0;
    LayoutManager *manager = layoutManager();
    TextStorageBase *storage = textStorage();
    if (!manager || !storage)
        return index;
    if (y >= textContainerOrigin().y() + manager->usedRectForTextContainer(textContainer()).height())
        return storage->length();
    return characterIndexForPoint(QPointF(m_goalX, y));
}

void TextView::scrollRangeToVisible(Range range) {
    LayoutManager *manager = layoutManager();
    TextContainer *container = textContainer();
    if (!manager || !container)
        return;
    // Laying out what comes into view replaces height estimates and so may move the range again;
    // a few rounds settle it.
    for (int round = 0; round < 4; ++round) {
        QRectF rect = caretRectForIndex(range.location, selectionAffinity());
        if (range.length > 0) {
            const QRectF end = caretRectForIndex(range.end(), SelectionAffinity::upstream);
            // A range taller than the view shows its start.
            if (end.bottom() - rect.top() <= contentSize().height())
                rect = rect.united(end);
        }
        // The document must have its new size before scrolling, or the scroll range might not
        // reach a caret on a line just added.
        updateDocumentSize();
        const bool scrolled = scrollRectToVisible(rect.adjusted(-2, 0, 2, 0));
        manager->ensureLayoutForBoundingRect(documentVisibleRect().translated(-textContainerOrigin()),
                                             container);
        const QSizeF size = documentSize();
        updateDocumentSize();
        // Settled when a round neither scrolled nor changed the document size.
        if (!scrolled && size == documentSize())
            return;
    }
}

void TextView::showFindIndicatorForRange(Range range) {
    // Scrolling first lays out the range and brings it on screen before the indicator appears.
    scrollRangeToVisible(range);
    m_findIndicator.show(range);
}

void TextView::updateDocumentSize() {
    // Resizing the container can make the layout manager emit layoutChanged, which is connected to
    // this method. The flag ends that recursion.
    if (m_updatingSize)
        return;
    m_updatingSize = true;
    connectLayoutManager();
    LayoutManager *manager = layoutManager();
    TextContainer *container = textContainer();
    if (manager && container) {
        const QSizeF visible = contentSize();
        const QSizeF inset = m_textContainerInset;
        if (container->widthTracksTextView()) {
            const qreal width = std::max<qreal>(0, visible.width() - 2 * inset.width());
            // The container is resized for a real change in width and not otherwise, so an
            // unchanged width gives it no cause to lay out again. A view 400 wide with an inset of
            // 5 gives 390.
            if (width != container->size().width())
                container->setSize(QSizeF(width, container->size().height()));
        }
        const QRectF used = manager->usedRectForTextContainer(container);
        // Wrapped text is as wide as the view. Otherwise the longest line decides, and the extra 1
        // leaves room for the caret behind it: 600 used with an inset of 5 gives 611.
        const qreal width = container->wrapsLines()
                                ? visible.width()
                                : std::max(visible.width(), used.width() + 2 * inset.width() + 1);
        setDocumentSize(QSizeF(width, used.height() + 2 * inset.height()));
    }
    m_updatingSize = false;
}

void TextView::visibleRectDidChange() {
    // Scrolling by the user leaves the list behind its word; scrolling to follow typing moves it along.
    if (completionPopup() && !m_typing)
        dismissCompletions();
    // The visible size may have changed along with the position, and a container that follows the
    // view's width has to be adjusted then.
    if (textContainer() && textContainer()->widthTracksTextView())
        updateDocumentSize();
}

// MARK: drawing

void TextView::invalidateRanges(const QList<Range> &ranges) {
    // Cheap by design: no layout here (this runs inside edits); a touched visible range repaints
    // the viewport, which costs what is visible.
    const bool all = m_paintedRange.length == Range::notFound;
    for (const Range range : ranges) {
        // Two ranges meet when either one touches the start of the other. With (100, 50) painted,
        // a change at (90, 20) is found by the first test and one at (120, 5) by the second.
        if (all || range.touches(m_paintedRange.location) || m_paintedRange.touches(range.location)) {
            viewport()->update();
            return;
        }
    }
}

// The desktop's flash time is read each time, so a change of the setting applies at the next focus
// or caret move; 0 (or less) means a steady caret.
void TextView::updateCaretBlink() {
    const int flashTime = QApplication::cursorFlashTime();
    if (hasFocus() && m_selection.isCaret() && flashTime > 0) {
        // Qt's flash time covers a whole cycle of on and off, so the timer runs at half of it:
        // 1000 gives a change each 500 ms. The floor of 100 ms keeps a tiny setting from causing
        // constant repaints.
        m_blinkTimer.start(std::max(100, flashTime / 2));
    } else {
        m_blinkTimer.stop();
        // A stopped timer must not leave the caret in its hidden phase.
        m_caretVisible = true;
    }
}

void TextView::fillRanges(QPainter *painter, const QList<Range> &ranges, Range visible, const QColor &color) {
    for (const Range range : ranges) {
        // Cut to the visible part before rectangles are asked for, so a selection of the whole
        // text costs no more than a screenful.
        const Range shown = range.intersection(visible);
        if (shown.length == 0)
            continue;
        for (const QRectF &rect : rectsForRange(shown))
            painter->fillRect(rect, color);
    }
}

void TextView::drawSpelling(QPainter *painter, Range visible) {
    TextStorageBase *storage = textStorage();
    // A huge unwrapped line is checked only where it is shown, never as a whole.
    constexpr qint64 limit = 1 << 16;
    if (!storage || visible.length == 0 || !SpellChecker::shared().isAvailable())
        return;
    // At most 65536 units are checked per paint. The location is handed to the checker with the
    // piece, so the ranges can be used as text positions.
    const Range checked(visible.location, std::min(visible.length, limit));
    const QList<Range> misspelled =
        SpellChecker::shared().misspelledRanges(storage->string().substring(checked), checked.location);
    QPen pen(QColor(0xe0, 0x20, 0x20));
    pen.setWidthF(1.5);
    pen.setStyle(Qt::DotLine);
    // Pen changes are undone at the end, so what paintEvent() draws next is not affected.
    painter->save();
    painter->setPen(pen);
    for (const Range word : misspelled) {
        // The word being typed is not marked until the caret leaves it.
        if (m_selection.isCaret() && word.touches(selectedRange().location))
            continue;
        for (const QRectF &rect : rectsForRange(word))
            painter->drawLine(QPointF(rect.left(), rect.bottom() - 1),
                              QPointF(rect.right(), rect.bottom() - 1));
    }
    painter->restore();
}

// Draws the text an input method is still composing over the line at the caret. It is not in the
// storage, so the layout knows nothing of it: the box is filled to cover the text beneath, then
// come the text, an underline and the input method's own cursor.
void TextView::drawMarkedText(QPainter *painter) {
    if (m_markedText.isEmpty())
        return;
    const QRectF caret = caretRectForIndex(selectedRange().location, selectionAffinity());
    const QFontMetricsF metrics(font());
    const QRectF box(caret.topLeft(), QSizeF(metrics.horizontalAdvance(m_markedText), caret.height()));
    painter->save();
    painter->fillRect(box, backgroundColor());
    painter->setFont(font());
    painter->setPen(textColor());
    painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, m_markedText);
    painter->drawLine(box.bottomLeft() - QPointF(0, 1), box.bottomRight() - QPointF(0, 1));
    const qreal cursorX = box.left() + metrics.horizontalAdvance(m_markedText.left(m_markedCursor));
    painter->fillRect(QRectF(cursorX, box.top(), 1, box.height()), m_insertionPointColor);
    painter->restore();
}

void TextView::paintEvent(QPaintEvent *event) {
    // A manager put in place of the old one is noticed here at the latest, before anything is read
    // from it.
    connectLayoutManager();
    QPainter painter(viewport());
    painter.fillRect(event->rect(), backgroundColor());
    LayoutManager *manager = layoutManager();
    TextContainer *container = textContainer();
    if (!manager || !container)
        return;
    const QPointF scroll = documentVisibleRect().topLeft();
    const QRectF dirty = QRectF(event->rect()).translated(scroll);
    // From here on the painter works in document coordinates. The layout manager wants container
    // coordinates, hence the shift by origin in the calls below.
    painter.translate(-scroll);
    const QPointF origin = textContainerOrigin();
    const Range glyphs = manager->glyphRangeForBoundingRect(dirty.translated(-origin), container);
    // The glyphs to draw come from the dirty area, while m_paintedRange is taken from the whole
    // visible area. invalidateRanges() compares changes with it, and a small repaint such as a
    // caret blink must not shrink it.
    m_paintedRange = manager->characterRangeForGlyphRange(
        manager->glyphRangeForBoundingRect(documentVisibleRect().translated(-origin), container), nullptr);
    // Selection and highlights are drawn over what lies a line beyond the glyph range too, so a caret
    // at the end of the text counts as visible.
    const Range visible(m_paintedRange.location, m_paintedRange.length + 1);

    // The order sets what covers what: backgrounds, then selection and find highlight, then
    // glyphs, spelling marks and composed text, and the caret on top.
    manager->drawBackgroundForGlyphRange(glyphs, origin, &painter);
    const QColor selectionColor =
        m_selectedTextAttributes.value(AttributeName::backgroundColor).value<QColor>();
    if (selectionColor.isValid())
        fillRanges(&painter, selectedRanges(), visible, selectionColor);
    if (m_findIndicator.isVisible())
        fillRanges(&painter, {m_findIndicator.range()}, visible, QColor(255, 230, 0, 160));
    manager->drawGlyphsForGlyphRange(glyphs, origin, &painter);
    if (isTextCheckingEnabled(TextChecking::continuousSpellChecking))
        drawSpelling(&painter, m_paintedRange);
    drawMarkedText(&painter);
    // Cleared first, so the blink timer has nothing to repaint when no caret is shown. It is set
    // in the hidden phase too, since the next tick must know where the caret will reappear.
    m_paintedCaret = QRectF();
    if (m_selection.isCaret() && m_markedText.isEmpty() && hasFocus()) {
        m_paintedCaret = caretRectForIndex(selectedRange().location, selectionAffinity());
        if (m_caretVisible && m_paintedCaret.intersects(dirty.adjusted(-1, -1, 1, 1)))
            painter.fillRect(m_paintedCaret, m_insertionPointColor);
    }
    // Comes last, so what it draws lies over text and caret; the painter is still in document
    // coordinates.
    drawRect(&painter, dirty);
}

void TextView::drawRect(QPainter *, const QRectF &) {}

// MARK: events

bool TextView::event(QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Tab and Shift-Tab are text here, not focus moves.
        auto *key = static_cast<QKeyEvent *>(event);
        // Handled before the base class sees the key, since QWidget::event() would use it to move
        // the focus.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
        break;
    }
    case QEvent::Polish: {
        const QString label = accessibilityLabel();
        // Applied when Qt polishes the widget, before it is first shown.
        if (!label.isEmpty())
            setAccessibleName(label);
        break;
    }
    default:
        break;
    }
    return ScrollView::event(event);
}

// Order of handling: an open completion list, a command bound to the key, then plain text. A key
// that fits none of these is ignored, so Qt passes it to the parent widget. m_typing is set during
// the command or insertion and afterwards gets its former value back.
void TextView::keyPressEvent(QKeyEvent *event) {
    EventRecord record;
    record.type = EventRecord::keyDown;
    record.modifiers = event->modifiers();
    record.key = event->key();
    EventScope scope(m_currentEvent, record);
    if (completionPopup() && handleCompletionKey(event)) {
        event->accept();
        return;
    }
    // Only word characters typed reach here with the list shown (handleCompletionKey).
    const bool narrowing = completionPopup() && !event->text().isEmpty();
    const bool wasTyping = m_typing;
    m_typing = true;
    const QByteArray selector = KeyBindings::selectorForKey(event->key(), event->modifiers());
    const QString text = event->text();
    // Keys such as Backspace or Escape carry control characters as their text. They are not
    // inserted; what they do comes from the key bindings.
    const bool printable = !text.isEmpty() && std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.category() == QChar::Other_Control;
    });
    if (!selector.isEmpty() && doCommandBySelector(selector)) {
        // Combinations with Control or Meta that have no command are not typed into the text.
        event->accept();
    } else if (printable && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        insertText(text, Range(Range::notFound, 0));
        event->accept();
    } else {
        event->ignore();
    }
    m_typing = wasTyping;
    // Tested again because the insertion may have closed the list, for example when the delegate
    // moved the caret.
    if (narrowing && completionPopup())
        narrowCompletions();
}

// One path for press, drag and release: it works out the click count and the granularity, the
// range from the press to the pointer, widens that to whole words or paragraphs, and hands it to
// setSelectedRanges().
void TextView::mouseSelect(EventRecord::Type type, QMouseEvent *event) {
    EventRecord record;
    record.type = type;
    // Drag and release belong to the last press and reuse its count, so a double-click followed by
    // a drag keeps selecting by words.
    if (type != EventRecord::leftMouseDown)
        record.clickCount = m_clicks.clickCount();
    else if (event->type() == QEvent::MouseButtonDblClick)
        record.clickCount = m_clicks.doubleClick(event->timestamp(), event->pos(), event->button());
    else
        record.clickCount = m_clicks.press(event->timestamp(), event->pos(), event->button());
    record.modifiers = event->modifiers();
    record.location = documentPointFromViewport(event->pos());
    EventScope scope(m_currentEvent, record);
    const int clicks = std::max(1, record.clickCount);
    m_granularity = clicks >= 3   ? SelectionGranularity::paragraph
                    : clicks == 2 ? SelectionGranularity::word
                                  : SelectionGranularity::character;
    const qint64 index = characterIndexForPoint(record.location);
    const bool extending =
        type == EventRecord::leftMouseDown && (event->modifiers() & Qt::ShiftModifier) && clicks == 1;
    if (type == EventRecord::leftMouseDown) {
        // Shift-click extends from the far end of the selection.
        const Range range = selectedRange();
        // With (10, 5) selected, a shift-click at 20 keeps 10 as the fixed end and gives (10, 10),
        // while one at 3 keeps 15 and gives (3, 12).
        m_mouseDownIndex = !extending ? index : index < range.location ? range.end() : range.location;
        m_mouseAnchor = Range(m_mouseDownIndex, 0);
    }
    // A release keeps the range of the last press or drag, so a slight movement while letting go
    // does not alter the selection.
    if (type != EventRecord::leftMouseUp) {
        const qint64 start = std::min(m_mouseDownIndex, index);
        m_mouseProposed = Range(start, std::max(m_mouseDownIndex, index) - start);
    }
    Range range = selectionRangeForProposedRange(m_mouseProposed, m_granularity);
    // A word or paragraph selection grows from the whole unit first pressed.
    if (type == EventRecord::leftMouseDown && !extending)
        m_mouseAnchor = range;
    else if (m_granularity != SelectionGranularity::character)
        range = range.united(m_mouseAnchor);
    // Leaves the keyboard an anchor, so that Shift with an arrow key extends from where the mouse
    // was pressed. moveBy() chooses another when a word selection has grown beyond it.
    m_anchor = m_mouseDownIndex;
    const SelectionAffinity affinity =
        index < m_mouseDownIndex ? SelectionAffinity::upstream : SelectionAffinity::downstream;
    // Marked as still selecting until the release, so a whole drag is announced once.
    setSelectedRanges({range}, affinity, type != EventRecord::leftMouseUp);
    // A drag beyond the edge brings the pointer's position into view and so scrolls the text
    // along.
    if (type == EventRecord::leftMouseDragged)
        scrollRectToVisible(QRectF(record.location - QPointF(1, 1), QSizeF(2, 2)));
}

void TextView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        ScrollView::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    dismissCompletions();
    mouseSelect(EventRecord::leftMouseDown, event);
}

void TextView::mouseDoubleClickEvent(QMouseEvent *event) {
    // Qt sends this in place of the second press. mouseSelect() sees the difference in the event's
    // type and counts accordingly.
    mousePressEvent(event);
}

int TextView::clickCountForPress(const QMouseEvent *event) const {
    // A double-click event says its count by its type; for other presses the time, place and
    // button are compared by m_clicks.
    if (event->type() == QEvent::MouseButtonDblClick)
        return 2;
    return m_clicks.countFor(event->timestamp(), event->pos(), event->button());
}

void TextView::mouseMoveEvent(QMouseEvent *event) {
    // A move event names the held buttons in buttons(); its button() is empty.
    if (event->buttons() & Qt::LeftButton)
        mouseSelect(EventRecord::leftMouseDragged, event);
}

void TextView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        mouseSelect(EventRecord::leftMouseUp, event);
}

void TextView::contextMenuEvent(QContextMenuEvent *event) {
    EventRecord record;
    record.type = EventRecord::rightMouseDown;
    record.clickCount = 1;
    record.modifiers = event->modifiers();
    record.location = documentPointFromViewport(event->pos());
    // The menu runs its own event loop inside exec(), and the record stays set until it closes, so
    // an action can still read where the click was.
    EventScope scope(m_currentEvent, record);
    std::unique_ptr<QMenu> menu(menuForEvent(event->pos()));
    if (menu)
        menu->exec(event->globalPos());
}

void TextView::inputMethodEvent(QInputMethodEvent *event) {
    const bool wasTyping = m_typing;
    m_typing = true;
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        Range range = selectedRange();
        if (event->replacementLength() > 0) {
            // replacementStart() counts from the caret. With the caret at 10, a start of -3 and a
            // length of 3, the range is (7, 3). A start before the text is held at 0.
            const qint64 start = std::max<qint64>(0, range.location + event->replacementStart());
            range = Range(start, event->replacementLength());
        }
        // An empty commit string with a replacement length deletes that text.
        insertText(event->commitString(), range);
        // Committed text narrows the shown list as typed keys do.
        const QString committed = event->commitString();
        if (completionPopup() && !committed.isEmpty() &&
            std::all_of(committed.begin(), committed.end(), DocumentWords::isWordCharacter))
            narrowCompletions();
        else
            dismissCompletions();
    }
    // Text still being composed is kept beside the storage and drawn by drawMarkedText(), so it
    // makes no undo steps and no change notifications. Its cursor is at the end unless the input
    // method names a place.
    m_markedText = event->preeditString();
    m_markedCursor = int(m_markedText.size());
    for (const QInputMethodEvent::Attribute &attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor)
            m_markedCursor = std::clamp(attribute.start, 0, int(m_markedText.size()));
    }
    m_typing = wasTyping;
    viewport()->update();
    event->accept();
}

QVariant TextView::inputMethodQuery(Qt::InputMethodQuery query) const {
    TextStorageBase *storage = textStorage();
    switch (query) {
    case Qt::ImEnabled:
        return m_editable;
    case Qt::ImCursorRectangle: {
        const QRectF caret = caretRectForIndex(selectedRange().location, selectionAffinity());
        // The input method expects widget coordinates: mapping the document's origin gives the
        // negative scroll offset, and the viewport's position in the widget is added.
        return caret.translated(viewportPointFromDocument(QPointF()) + QPointF(viewport()->pos()));
    }
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
    case Qt::ImAnchorPosition:
    case Qt::ImSurroundingText: {
        if (!storage)
            return QVariant();
        // The caret's paragraph, bounded, so a huge line costs no more than a short one.
        constexpr qint64 reach = 1000;
        const qint64 caret = query == Qt::ImAnchorPosition ? m_anchor : selectedRange().location;
        const Range paragraph = storage->string().paragraphRangeForRange(Range(selectedRange().location, 0));
        const qint64 start = std::max(paragraph.location, selectedRange().location - reach);
        const qint64 end = std::min(paragraph.end(), selectedRange().location + reach);
        if (query == Qt::ImSurroundingText)
            return storage->string().substring(Range(start, end - start));
        // Positions count from the start of the excerpt that ImSurroundingText returns, so the
        // three queries must compute the same bounds. With the caret at 5000 in a huge line, start
        // is 4000 and the answer 1000. An anchor outside the excerpt is moved to its edge.
        return int(std::clamp(caret, start, end) - start);
    }
    case Qt::ImCurrentSelection:
        // A selection longer than 65536 units is answered with an empty string, so selecting a
        // large text does not copy all of it for each query.
        return storage && selectedRange().length <= (1 << 16) ? storage->string().substring(selectedRange())
                                                              : QString();
    case Qt::ImHints:
        return int(Qt::ImhMultiLine | Qt::ImhNoAutoUppercase);
    default:
        return ScrollView::inputMethodQuery(query);
    }
}

void TextView::focusInEvent(QFocusEvent *event) {
    ScrollView::focusInEvent(event);
    InputContextWarmUp::scheduleOnce();
    // The caret starts in its visible phase, so focus is seen at once and not after half a blink.
    m_caretVisible = true;
    updateCaretBlink();
    viewport()->update();
}

void TextView::focusOutEvent(QFocusEvent *event) {
    ScrollView::focusOutEvent(event);
    dismissCompletions();
    // Without focus this stops the timer, and paintEvent() draws no caret; the repaint removes the
    // one still on screen.
    updateCaretBlink();
    viewport()->update();
}

/*
 * Extends a text view with undoable replacement, line and selection queries, word completion and
 * menu validation. Replacements are clamped to the text and put to shouldChangeTextInRange before
 * anything changes, and the queries still answer when the view has no storage. For completion,
 * gaining focus loads the dictionary ahead, and each key press may schedule a delayed check that
 * opens the list only if key count, caret and focus are still as they were.
 * completionsForPartialWordRange then merges the dictionary's words behind those of the text.
 */
#include "pavisk/BasicTextView.h"

#include "pavisk/Defaults.h"
#include "pavisk/Prefs.h"
#include "pavisk/TextCounts.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Localized.h"
#include "platform/core/UndoManager.h"
#include "platform/text/DocumentWords.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/StandardWords.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorageBase.h"
#include "platform/ui/MenuItem.h"

#include <QKeyEvent>
#include <algorithm>

namespace {
// The switches of the spelling and substitution items, by their actions.
struct SwitchItem {
    const char *action;
    TextChecking kind;
};
// validateMenuItem finds an item here by its action string; a switch missing from this table would
// get the general answer, enabled and with its check mark untouched.
constexpr SwitchItem switchItems[] = {
    {"toggleAutomaticDashSubstitution:", TextChecking::automaticDashSubstitution},
    {"toggleAutomaticDataDetection:", TextChecking::automaticDataDetection},
    {"toggleAutomaticLinkDetection:", TextChecking::automaticLinkDetection},
    {"toggleAutomaticQuoteSubstitution:", TextChecking::automaticQuoteSubstitution},
    {"toggleAutomaticSpellingCorrection:", TextChecking::automaticSpellingCorrection},
    {"toggleAutomaticTextReplacement:", TextChecking::automaticTextReplacement},
    {"toggleContinuousSpellChecking:", TextChecking::continuousSpellChecking},
    {"toggleGrammarChecking:", TextChecking::grammarChecking},
    {"toggleSmartInsertDelete:", TextChecking::smartInsertDelete},
};

// Switches with nothing behind them here: this desktop has no grammar checker, no data detectors
// and no list of text replacements, and the view shows no links.
bool hasNoBehaviour(TextChecking kind) {
    switch (kind) {
    case TextChecking::grammarChecking:
    case TextChecking::automaticDataDetection:
    case TextChecking::automaticTextReplacement:
    case TextChecking::automaticLinkDetection:
        return true;
    default:
        return false;
    }
}
} // namespace

BasicTextView::BasicTextView(QWidget *parent)
    : TextView(parent) {}

BasicTextView::~BasicTextView() = default;

bool BasicTextView::replaceWithUndo(const QString &text, Range range, bool select) {
    // Clamped just as in the overload below, so that the selection matches where the text really
    // lands. In a text of 10, replacing (20, 5) by "abc" starts at 10 and selects (10, 3), or puts
    // the caret at 13.
    const qint64 start = std::clamp<qint64>(range.location, 0, textStorage() ? textStorage()->length() : 0);
    return replaceWithUndo(text, range, select ? Range(start, text.size()) : Range(start + text.size(), 0));
}

bool BasicTextView::replaceWithUndo(const QString &text, Range range, Range selection) {
    TextStorageBase *storage = textStorage();
    if (!storage)
        return false;
    const qint64 length = storage->length();
    const qint64 start = std::clamp<qint64>(range.location, 0, length);
    // In a text of 10, (8, 5) becomes (8, 2); a negative length becomes 0, a plain insertion.
    const Range target(start, std::clamp<qint64>(range.length, 0, length - start));
    if (!shouldChangeTextInRange(target, &text))
        return false;
    replaceCharactersWithUndo(target, text, selection);
    return true;
}

qint64 BasicTextView::numberOfLines() const {
    const TextStorageBase *storage = textStorage();
    // Without storage the answer is 1, the same as for an empty text.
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
    // Clamped while still 1-based, then turned into an index: with 5 lines, 0 gives index 0 and 9
    // gives index 4. The clamp relies on lineCount() being at least 1.
    const qint64 index = std::clamp<qint64>(lineNumber, 1, text.lineCount()) - 1;
    // The empty range at the line's first offset is widened to the whole line.
    const Range line = text.lineRangeForRange(Range(text.offsetForLineIndex(index), 0));
    setSelectedRange(line);
    scrollRangeToVisible(line);
}

Range BasicTextView::visibleRange() {
    LayoutManager *manager = layoutManager();
    TextContainer *container = textContainer();
    if (!manager || !container)
        return {};
    // The visible rectangle is in the view's coordinates; taking off the container's origin gives
    // the container's own, in which the layout manager looks up glyphs.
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
        // A bare caret is an empty range and adds nothing.
        if (range.length <= 0)
            continue;
        const QString selected = text.substring(range);
        // Each range is counted by itself and the results added, so nothing is joined across the
        // gap between two ranges.
        count.characters += TextCounts::characterCount(selected);
        count.words += TextCounts::wordCount(selected);
    }
    return count;
}

QStringList BasicTextView::completionsForPartialWordRange(Range range, qint64 *index) {
    QStringList words = TextView::completionsForPartialWordRange(range, index);
    // The length test also keeps prefix.front() below from meeting an empty string.
    if (!Defaults().boolForKey(Prefs::Complete::includeStandardWords) || !textStorage() || range.length <= 0)
        return words;
    StandardWords &standard = StandardWords::shared();
    if (!standard.isLoaded()) {
        standard.load();
        // This call returns the text's words alone; refreshCompletions asks again once the
        // dictionary is there.
        standard.whenLoaded(this, [this] { refreshCompletions(); });
        return words;
    }
    const QString prefix = textStorage()->string().substring(range);
    QStringList found = standard.withPrefix(prefix);
    // A capitalised word (the start of a sentence) takes the dictionary's words capitalised too.
    if (prefix.front().isUpper() &&
        std::none_of(prefix.begin() + 1, prefix.end(), [](QChar c) { return c.isUpper(); })) {
        // For "Hel" this looks up "hel" and adds "hello" as "Hello". A prefix such as "HEl" does
        // not come here.
        for (QString word : standard.withPrefix(prefix.front().toLower() + prefix.mid(1)))
            found.append(word.replace(0, 1, word.front().toUpper()));
        std::sort(found.begin(), found.end());
    }
    // Starts with the text's words, which keep their place at the front. It also drops doubles
    // within the dictionary's part: if that holds both "Mark" and "mark", typing "Ma" finds "Mark"
    // twice.
    QSet<QString> seen(words.begin(), words.end());
    for (const QString &word : std::as_const(found)) {
        if (!seen.contains(word)) {
            seen.insert(word);
            words.append(word);
        }
    }
    return words;
}

void BasicTextView::keyPressEvent(QKeyEvent *event) {
    // Counted for every key, even one that types nothing, so an arrow key also outdates a pending
    // suggestion.
    ++m_typedKeys;
    TextView::keyPressEvent(event);
    // Comes after the base class has handled the key, so that the partial word and the caret
    // include the character just typed.
    scheduleAutomaticCompletion(event);
}

void BasicTextView::focusInEvent(QFocusEvent *event) {
    TextView::focusInEvent(event);
    // The dictionary's words are read ahead, so that the first list already has them.
    if (Defaults().boolForKey(Prefs::Complete::includeStandardWords))
        StandardWords::shared().load();
}

void BasicTextView::scheduleAutomaticCompletion(const QKeyEvent *event) {
    const QString text = event->text();
    // Arrow keys carry no text, Control and Meta combinations are commands, and a space is not a
    // word character; none of them starts a suggestion.
    if (completionPopup() || !Defaults().boolForKey(Prefs::Complete::suggestAutomatically) ||
        text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) ||
        !std::all_of(text.begin(), text.end(), DocumentWords::isWordCharacter))
        return;
    const Range partial = rangeForUserCompletion();
    TextStorageBase *storage = textStorage();
    // Only at the end of a word: completing in its middle would leave its rest behind.
    if (partial.length == 0 || !storage ||
        (partial.end() < storage->length() &&
         DocumentWords::isWordCharacter(QChar(storage->string().at(partial.end())))))
        return;
    // A negative setting counts as no delay.
    const double delay = std::max(0.0, Defaults().doubleForKey(Prefs::Complete::autoAfterDelay));
    Delay(delay, this, [this, key = m_typedKeys, caret = selectedRange()] {
        // Both comparisons are needed: the key count catches keys that leave the caret in place,
        // the caret catches mouse clicks, which raise no count. A list opened in the meantime is
        // left alone.
        if (key == m_typedKeys && selectedRange() == caret && hasFocus() && !completionPopup())
            complete(nullptr);
    });
}

bool BasicTextView::validateMenuItem(MenuItem *item) {
    for (const SwitchItem &entry : switchItems) {
        if (item->action() == QLatin1String(entry.action)) {
            item->setState(isTextCheckingEnabled(entry.kind) ? MenuItem::State::on : MenuItem::State::off);
            // The check mark shows the switch's state even where the item is disabled.
            return !hasNoBehaviour(entry.kind);
        }
    }
    if (item->action() == QLatin1String("complete:"))
        return isEditable();
    const bool isUndo = item->action() == QLatin1String("undo:");
    // Actions not handled above, other than Undo and Redo, are enabled.
    if (!isUndo && item->action() != QLatin1String("redo:"))
        return true;
    UndoManager *undo = undoManager();
    const QString title = LString(isUndo ? QStringLiteral("Undo") : QStringLiteral("Redo"));
    const QString name = !undo ? QString() : isUndo ? undo->undoActionName() : undo->redoActionName();
    // An action named "Typing" gives "Undo Typing". Without a name or a manager the bare title is
    // set, which also clears the name of an earlier step.
    item->setTitle(name.isEmpty() ? title : title + QLatin1Char(' ') + name);
    return undo && (isUndo ? undo->canUndo() : undo->canRedo());
}

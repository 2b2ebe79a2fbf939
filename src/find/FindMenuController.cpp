/*
 * Searches the current document for the text in the find window's field. Each step begins at the
 * text view's current selection and ends by selecting the match it found, so repeated commands
 * walk through the text with no other stored position. The switches, pattern and text snapshot are
 * taken anew for each step, so edits and changed settings count at the next one. A beep marks a
 * command that cannot run, finds nothing or has wrapped.
 */
#include "find/FindMenuController.h"

#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppDocumentController.h"
#include "documents/Document.h"
#include "documents/DocumentPane.h"
#include "find/FindOptions.h"
#include "find/FindPattern.h"
#include "find/FindViewController.h"
#include "find/FindWindowController.h"
#include "find/TextMatcher.h"
#include "pavisk/BasicTextView.h"
#include "platform/text/TextStorageBase.h"
#include "platform/ui/Application.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/SearchField.h"

namespace {
void beep() {
    if (Application *application = Application::instance())
        application->beep();
}

// The text view of the current document's editor pane; none without either.
BasicTextView *currentTextView() {
    auto *document = qobject_cast<Documents::Document *>(documentController().currentDocument());
    DocumentPane *pane = document ? document->textViewController() : nullptr;
    return pane ? pane->textView() : nullptr;
}

QString selectedText(BasicTextView *view) {
    if (!view || !view->textStorage() || view->selectedRange().length == 0)
        return {};
    return view->textStorage()->string().snapshot().substring(view->selectedRange());
}
} // namespace

void FindMenuController::showFindWindow(QObject *) {
    const QString selection = selectedText(currentTextView());
    // With nothing selected the field keeps its earlier text, so reopening the window does not
    // lose the last search.
    if (FindViewController *find = findViewController(); find && !selection.isEmpty())
        find->findSearchField->setText(selection);
    app().showSingleInstanceWindow(&App::findWindowController, Const::Storyboard::find);
}

void FindMenuController::findNext(QObject *) {
    findFromSelection(true);
}

void FindMenuController::findPrevious(QObject *) {
    findFromSelection(false);
}

void FindMenuController::useSelectionForFind(QObject *) {
    const QString selection = selectedText(currentTextView());
    FindViewController *find = selection.isEmpty() ? nullptr : findViewController();
    if (find)
        find->findSearchField->setText(selection);
    else
        beep();
}

bool FindMenuController::validateMenuItem(MenuItem *item) {
    return item->action() == QLatin1String("showFindWindow:") || currentTextView();
}

std::optional<FindMenuController::Match>
FindMenuController::nextMatch(const TextSnapshot &text, std::shared_ptr<const FindPattern> pattern,
                              Range selection, bool forward) {
    TextMatcher matcher(std::move(pattern));
    // The first match in `range` (the last when `last`) that is not `skip`.
    const auto pick = [&matcher, &text](Range range, bool last, std::optional<Range> skip) {
        std::optional<Range> found;
        matcher.enumerateMatches(
            text, range, false, [] { return false; },
            [&](const TextMatch &match) {
                // The skip matters for empty matches: with the caret at 5 and a pattern of ^, the
                // match (5, 0) equals the selection and would be found again and again. An empty
                // optional equals no range, so the second pass skips nothing.
                if (match.range != skip)
                    found = match.range;
                // Going forward, the first hit ends the enumeration; going backward, it runs
                // through the range and the last hit overwrites the earlier ones.
                return last || !found;
            });
        return found;
    };
    const qint64 length = text.length();
    const qint64 from = std::min(selection.end(), length);
    // In "abcabc" with (0, 3) selected, a forward search for abc looks at (3, 3) and finds it;
    // from there the rest is empty, and the whole-text pass below returns (0, 3) as wrapped.
    const Range near = forward ? Range(from, length - from) : Range(0, std::min(selection.location, length));
    if (const std::optional<Range> found = pick(near, !forward, selection))
        return Match{*found, false};
    // A sole match that is itself selected is found again here and reported as wrapped.
    if (const std::optional<Range> found = pick(Range(0, length), !forward, std::nullopt))
        return Match{*found, true};
    return std::nullopt;
}

void FindMenuController::findFromSelection(bool forward) {
    BasicTextView *view = currentTextView();
    // Reads the window only if it already exists; before it is first loaded the string is empty
    // and the command beeps, whereas findViewController() would load it.
    auto *window = static_cast<FindWindowController *>(app().findWindowController.get());
    FindViewController *find = window ? window->findViewController() : nullptr;
    const QString string = find && find->findSearchField ? find->findSearchField->text() : QString();
    if (!view || !view->textStorage() || string.isEmpty()) {
        beep();
        return;
    }
    const FindOptions options = FindOptions::fromDefaults();
    const std::shared_ptr<const FindPattern> pattern =
        FindPattern::make(string, options.regularExpression, options.ignoreCase);
    const std::optional<Match> match =
        pattern ? nextMatch(view->textStorage()->string().snapshot(), pattern, view->selectedRange(), forward)
                : std::nullopt;
    if (!match) {
        beep();
        return;
    }
    if (match->wrapped)
        beep();
    view->setSelectedRange(match->range);
    view->scrollRangeToVisible(match->range);
    view->showFindIndicatorForRange(match->range);
}

FindViewController *FindMenuController::findViewController() {
    auto *window = static_cast<FindWindowController *>(
        app().singleInstanceWindowController(&App::findWindowController, Const::Storyboard::find));
    return window ? window->findViewController() : nullptr;
}

#pragma once

#include "platform/core/Range.h"
#include "platform/text/TextSnapshot.h"
#include "platform/ui/MenuItemValidation.h"

#include <QObject>
#include <memory>
#include <optional>

class FindPattern;
class FindViewController;

// The Edit menu's Find submenu, driving the find window's search in the current document: Find…
// shows the window with the selection as its text, Find Next and Find Previous select the next
// or previous match of the window's find field (with its switches) from the selection, wrapping
// around the end with a beep, and Use Selection for Find puts the selection in the field without
// showing the window. There is no find bar.
class FindMenuController final : public QObject, public MenuItemValidation {
    Q_OBJECT

public:
    Q_INVOKABLE void showFindWindow(QObject *sender);
    Q_INVOKABLE void findNext(QObject *sender);
    Q_INVOKABLE void findPrevious(QObject *sender);
    Q_INVOKABLE void useSelectionForFind(QObject *sender);

    // Find… is always enabled; the rest need the current document's text view.
    bool validateMenuItem(MenuItem *item) override;

    struct Match {
        Range range;
        bool wrapped = false; // found only after going round the end (or the start)
    };
    // The nearest match after `selection` (before it going backward) that is not the selection
    // itself, else the first (last) match of the whole text; none when nothing matches. Linear
    // in the text up to the match.
    static std::optional<Match> nextMatch(const TextSnapshot &text,
                                          std::shared_ptr<const FindPattern> pattern, Range selection,
                                          bool forward);

private:
    void findFromSelection(bool forward);
    // The find window's content, loading the window (without showing it) when it is not there.
    static FindViewController *findViewController();
};

/*
 * Translates the texts of a menu bar in place by walking its actions depth first, with one set of
 * visited menus shared by the whole walk.
 */
#include "pavisk/Localize.h"

#include "platform/core/Localized.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace {
void localizeActions(const QWidget *widget, QSet<const QMenu *> &seen) {
    for (QAction *action : widget->actions()) {
        if (!action->isSeparator() && !action->text().isEmpty())
            action->setText(LString(action->text()));
        // A menu may be shared by several items; localise it once.
        if (const QMenu *menu = action->menu(); menu && !seen.contains(menu)) {
            // Recorded before the descent, so a menu reachable from itself ends the recursion.
            seen.insert(menu);
            localizeActions(menu, seen);
        }
    }
}
} // namespace

namespace Localize {

void localizeMainMenu(QMenuBar *menuBar) {
    if (!menuBar)
        return;
    QSet<const QMenu *> seen;
    localizeActions(menuBar, seen);
}

} // namespace Localize

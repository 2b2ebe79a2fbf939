/*
 * Answers accessibility queries about a tab from the tab view's current state, and maps the press
 * action to the same method a left click calls.
 */
#include "windows/TabItemAccessible.h"

#include "windows/TabItemView.h"

TabItemAccessible::TabItemAccessible(TabItemView *tab)
    : QAccessibleWidget(tab, QAccessible::PageTab) {}

QAccessibleInterface *TabItemAccessible::create(const QString &, QObject *object) {
    // Null for other objects lets Qt go on to the next factory.
    if (auto *tab = qobject_cast<TabItemView *>(object))
        return new TabItemAccessible(tab);
    return nullptr;
}

TabItemView *TabItemAccessible::tab() const { return static_cast<TabItemView *>(widget()); }

QAccessible::State TabItemAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.selectable = true;
    state.selected = tab()->isOwner();
    // An overflown tab is reported invisible on top of whatever the base class found.
    state.invisible = state.invisible || tab()->isOverflown();
    return state;
}

QStringList TabItemAccessible::actionNames() const { return {pressAction()}; }

void TabItemAccessible::doAction(const QString &actionName) {
    if (actionName == pressAction())
        tab()->tabSelected();
}

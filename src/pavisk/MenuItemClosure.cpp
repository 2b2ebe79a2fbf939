/*
 * Wraps a function in a QObject so that a menu item can send its action to it.
 */
#include "pavisk/MenuItemClosure.h"

#include "platform/core/GuardedCall.h"
#include "platform/ui/MenuItem.h"

#include <utility>

MenuItemClosure::MenuItemClosure(Closure closure, QObject *parent)
    : QObject(parent)
    , m_closure(std::move(closure)) {}

std::unique_ptr<MenuItem> MenuItemClosure::item(const QString &title, Closure closure,
                                                const QKeySequence &keyEquivalent) {
    auto item = std::make_unique<MenuItem>(title, QStringLiteral("runClosure:"), keyEquivalent);
    // The item is the target's QObject parent, so deleting the item deletes the target and its
    // closure.
    item->setTarget(new MenuItemClosure(std::move(closure), item.get()));
    return item;
}

void MenuItemClosure::runClosure(QObject *sender) {
    // An empty closure makes the action do nothing.
    if (m_closure)
        callGuarded("menu item closure", [this, sender] { m_closure(qobject_cast<MenuItem *>(sender)); });
}

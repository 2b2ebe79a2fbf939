#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class MenuItem;

// The target of a menu item that runs a closure: the item sends it its action like any other, so
// validation and key equivalents work as for the responder chain's items. Owned by its item.
class MenuItemClosure : public QObject {
    Q_OBJECT
public:
    using Closure = std::function<void(MenuItem *item)>;

    // A menu item titled `title` that calls `closure` with itself when chosen; always enabled.
    static std::unique_ptr<MenuItem> item(const QString &title, Closure closure,
                                          const QKeySequence &keyEquivalent = {});

public Q_SLOTS:
    void runClosure(QObject *sender);

private:
    MenuItemClosure(Closure closure, QObject *parent);

    Closure m_closure;
};

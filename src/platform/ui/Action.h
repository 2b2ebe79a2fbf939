#pragma once

#include <QString>

class QObject;

// An action is a selector name such as "showInfo:". An object implements it when it has an
// invokable method (slot or Q_INVOKABLE) of that name taking the sender as a QObject*, or taking
// nothing, so Qt widgets' own slots (copy(), selectAll(), ...) answer the standard actions.
class Action {
public:
    static bool respondsTo(const QObject *object, const QString &selector);
    // Calls the method; false when `object` does not implement the action.
    static bool invoke(QObject *object, const QString &selector, QObject *sender);
};

/*
 * Looks an action up by name in an object's Qt meta-object and calls it directly. Both entry
 * points share one lookup, so what respondsTo accepts is what invoke tries to call.
 */
#include "platform/ui/Action.h"

#include <QMetaMethod>
#include <QObject>

namespace {
QByteArray methodName(const QString &selector) {
    QByteArray name = selector.toLatin1();
    if (name.endsWith(':'))
        name.chop(1);
    return name;
}

// The method index taking the sender, else the one taking nothing; -1 when neither is callable.
int actionMethod(const QObject *object, const QString &selector, bool *takesSender) {
    // Two or more colons would mean more arguments than the sender, so such a selector never
    // matches.
    if (!object || selector.isEmpty() || selector.count(QLatin1Char(':')) > 1)
        return -1;
    const QMetaObject *meta = object->metaObject();
    const QByteArray name = methodName(selector);
    for (const bool withSender : {true, false}) {
        // For "copy:" this tries "copy(QObject*)" and then "copy()". The signature text has to
        // match exactly, so a slot taking a QWidget* is not found.
        const int index = meta->indexOfMethod(name + (withSender ? "(QObject*)" : "()"));
        // QObject's own methods (deleteLater(), ...) are never actions.
        if (index >= QObject::staticMetaObject.methodCount() &&
            meta->method(index).methodType() != QMetaMethod::Signal &&
            meta->method(index).access() == QMetaMethod::Public) {
            *takesSender = withSender;
            return index;
        }
    }
    return -1;
}
} // namespace

bool Action::respondsTo(const QObject *object, const QString &selector) {
    bool takesSender = false;
    return actionMethod(object, selector, &takesSender) >= 0;
}

bool Action::invoke(QObject *object, const QString &selector, QObject *sender) {
    bool takesSender = false;
    const int index = actionMethod(object, selector, &takesSender);
    if (index < 0)
        return false;
    const QMetaMethod method = object->metaObject()->method(index);
    // The direct connection runs the method before invoke returns.
    return takesSender ? method.invoke(object, Qt::DirectConnection, Q_ARG(QObject *, sender))
                       : method.invoke(object, Qt::DirectConnection);
}

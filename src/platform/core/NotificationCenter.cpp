/*
 * Hands each posted notification to the observers in one shared list whose filter matches it.
 */
#include "platform/core/NotificationCenter.h"

NotificationCenter &NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject *context, const QString &name, QObject *object,
                                     Handler handler) {
    m_observers.add(context, Filter{name, object == nullptr, object}, std::move(handler));
}

void NotificationCenter::post(const QString &name, QObject *object, const QVariantMap &userInfo) {
    const Posted posted{name, object, userInfo};
    m_observers.notify(
        [&](const Filter &filter) {
            // anyObject is kept apart from the pointer because the weak pointer also turns null
            // when its object dies.
            return filter.name == name && (filter.anyObject || (filter.object && filter.object == object));
        },
        posted);
}

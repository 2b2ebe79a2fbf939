#pragma once

#include "platform/core/ObserverList.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

// Named notifications, delivered synchronously on the posting thread to every observer whose
// name matches and whose object filter is either absent or the posting object. An observer lives
// as long as its context object.
class NotificationCenter {
public:
    struct Posted {
        QString name;
        QObject *object = nullptr;
        QVariantMap userInfo;
    };
    using Handler = std::function<void(const Posted &)>;

    static NotificationCenter &defaultCenter();

    // `object` null: notifications of that name from any object (or none).
    void addObserver(QObject *context, const QString &name, QObject *object, Handler handler);
    void post(const QString &name, QObject *object = nullptr, const QVariantMap &userInfo = {});

private:
    struct Filter {
        QString name;
        bool anyObject;
        // Tracked weakly: once the filter object dies, no later object at its address matches.
        QPointer<QObject> object;
    };

    ObserverList<Filter, const Posted &> m_observers;
};

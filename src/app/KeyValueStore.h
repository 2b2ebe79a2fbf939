#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

// A store of a few property-list values shared with the user's other machines (implemented by
// the synchronised-folder store). Values are whole entries; the store may refuse or delay writes.
class KeyValueStore {
public:
    // Why entries changed from outside; the values are the platform's.
    enum ChangeReason {
        serverChange = 0,
        initialSyncChange = 1,
        quotaViolationChange = 2,
        accountChange = 3
    };
    // Keys of an outside change's information: the reason (an integer) and the changed keys (a
    // list of strings).
    static inline const QString changeReasonKey = QStringLiteral("KeyValueStoreChangeReason");
    static inline const QString changedKeysKey = QStringLiteral("KeyValueStoreChangedKeys");

    virtual ~KeyValueStore() = default;

    // Invalid when the store has no entry.
    virtual QVariant objectForKey(const QString &key) const = 0;
    virtual void setObject(const QVariant &value, const QString &key) = 0;
    // Asks for a round with the other machines; the answer says only whether one was started.
    virtual bool synchronize() = 0;
    // Called, on any thread, with the information of each change made from outside.
    virtual void setExternalChangeHandler(std::function<void(const QVariantMap &information)> handler) = 0;
};

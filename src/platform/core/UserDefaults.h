#pragma once

#include "platform/core/ObserverList.h"

#include <QReadWriteLock>
#include <QString>
#include <QThreadPool>
#include <QVariant>
#include <mutex>

// The settings store: a registered domain of fall-backs kept in memory and a user domain of
// property-list values persisted as JSON. Reads are safe from any thread. Writes are allowed from
// any thread; per-key observers run synchronously on the writing thread, after the value is in
// place, and may write other keys. The file is written atomically on a private thread shortly
// after a change, so no write blocks its caller on the disk.
class UserDefaults {
public:
    // `filePath` holds the user domain; a file that cannot be parsed is moved aside (never
    // overwritten) and the store starts empty, with a warning in the log.
    explicit UserDefaults(const QString &filePath);
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;
    // Writes what is still pending.
    ~UserDefaults();

    // The store in $XDG_CONFIG_HOME/Tervane/, created on first use.
    static UserDefaults &standard();
    static QString standardFilePath();

    // Merges a whole table into the registered domain.
    void registerDefaults(const QVariantMap &defaults);

    // The user value, else the registered one, else an invalid QVariant.
    QVariant objectForKey(const QString &key) const;
    // Typed reads take the user value when it has the right shape, else the registered value when
    // it has, else the type's empty value. Numbers convert among bool, integer and double.
    bool boolForKey(const QString &key) const;
    qint64 integerForKey(const QString &key) const;
    // As integerForKey, but a value outside minimum...maximum counts as the wrong shape.
    qint64 integerForKey(const QString &key, qint64 minimum, qint64 maximum) const;
    double doubleForKey(const QString &key) const;
    QString stringForKey(const QString &key) const;
    QVariantList arrayForKey(const QString &key) const;
    QVariantMap dictionaryForKey(const QString &key) const;
    QByteArray dataForKey(const QString &key) const;
    // An array of three or four numbers (red, green, blue and optional alpha, 0...1).
    QVariantList colorArrayForKey(const QString &key) const;

    // Stores a user value; an invalid QVariant removes the key. A value that is not a property
    // list is refused with a warning and changes nothing.
    void setObject(const QVariant &value, const QString &key);
    void setBool(bool value, const QString &key);
    void setInteger(qint64 value, const QString &key);
    void setDouble(double value, const QString &key);
    void setString(const QString &value, const QString &key);
    void removeObjectForKey(const QString &key);
    // Stores the negation of boolForKey (an absent key reads false) and returns the new value.
    bool negateWithBoolKey(const QString &key);

    // Calls `fn` after every write of `key` until `context` is destroyed or the observation removed.
    void observe(const QString &key, QObject *context, std::function<void()> fn);
    void removeObserver(const QString &key, QObject *context);

    // Blocks until every change made so far is on disk.
    void synchronize();
    QString filePath() const { return m_filePath; }

private:
    void load();
    void store(const QString &key, const QVariant &value);
    void scheduleSave();
    void save();
    template <typename Accepts> QVariant valueOfShape(const QString &key, Accepts accepts) const;

    const QString m_filePath;
    mutable QReadWriteLock m_lock;
    QVariantMap m_registered;
    QVariantMap m_user;
    bool m_saveScheduled = false; // guarded by m_lock
    bool m_persistent = true;     // false when a damaged file could not be moved aside
    ObserverList<QString> m_observers;
    QThreadPool m_writer;
};

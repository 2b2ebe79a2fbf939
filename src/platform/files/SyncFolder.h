#pragma once

#include "platform/files/FileError.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <optional>

class QFileSystemWatcher;

// A folder of property-list values shared with the user's other machines by whatever tool syncs
// the folder: one JSON file per key ("<key>.json"), written with a safe save so that a reader
// sees the old file or the new one. The folder is watched; when files change from outside, the
// keys whose values changed are announced. A file that does not parse (half written, or broken)
// counts as no change: its last good value stays the known one. Main thread.
class SyncFolder final : public QObject {
    Q_OBJECT

public:
    // The folder is made when missing; its present values become the known ones.
    explicit SyncFolder(QString path, QObject *parent = nullptr);
    ~SyncFolder() override;

    QString path() const { return m_path; }
    // Keys are file names: letters, digits, "-" and "_" only.
    static bool isValidKey(const QString &key);

    // The key's value as the folder holds it now; invalid when absent or unreadable.
    QVariant value(const QString &key) const;
    // Answers why the value could not be written; an invalid key or value is refused.
    std::optional<FileError> setValue(const QVariant &value, const QString &key);
    // Looks at the folder now instead of waiting for the watcher.
    void rescan();

    // How long a burst of outside changes has to settle before it is read, in milliseconds.
    static constexpr int settleDelay = 200;

Q_SIGNALS:
    // Keys whose value another writer changed, in file-name order.
    void valuesChanged(const QStringList &keys);

private:
    QString fileOf(const QString &key) const;
    void watch();

    QString m_path;
    QHash<QString, QVariant> m_known;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer m_settle;
};

/*
 * Adapts a SyncFolder to the key-value store interface. Reads and writes go straight to the
 * folder, while its valuesChanged signal is turned into the information map the handler expects.
 */
#include "app/SyncFolderStore.h"

#include "app/AppPrefs.h"
#include "pavisk/Defaults.h"
#include "platform/files/SyncFolder.h"

#include <QStandardPaths>

SyncFolderStore::SyncFolderStore(const QString &path)
    : m_folder(std::make_unique<SyncFolder>(path)) {}

SyncFolderStore::~SyncFolderStore() = default;

// An unset or empty setting selects the default. The path is read when this is called; an existing
// store keeps the folder it was constructed with.
QString SyncFolderStore::folderPath() {
    const QString chosen = Defaults().stringForKey(Prefs::syncFolder);
    if (!chosen.isEmpty())
        return chosen;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Tervane/Sync");
}

QVariant SyncFolderStore::objectForKey(const QString &key) const {
    return m_folder->value(key);
}

void SyncFolderStore::setObject(const QVariant &value, const QString &key) {
    // A failed write is only logged; the caller gets no sign of it.
    if (const std::optional<FileError> failed = m_folder->setValue(value, key))
        qWarning("Error: %s", qPrintable(failed->message()));
}

bool SyncFolderStore::synchronize() {
    // The result is true whatever the rescan finds.
    m_folder->rescan();
    return true;
}

void SyncFolderStore::setExternalChangeHandler(std::function<void(const QVariantMap &information)> handler) {
    // Drops every earlier connection to this signal, so a new handler replaces the old one and a
    // change is not delivered twice.
    QObject::disconnect(m_folder.get(), &SyncFolder::valuesChanged, nullptr, nullptr);
    // The folder is also the context object, so the connection and the handler it holds go when
    // the folder does.
    QObject::connect(m_folder.get(), &SyncFolder::valuesChanged, m_folder.get(),
                     [handler = std::move(handler)](const QStringList &keys) {
                         QVariantList changed;
                         for (const QString &key : keys)
                             changed.append(key);
                         handler({{changeReasonKey, qint64(serverChange)}, {changedKeysKey, changed}});
                     });
}

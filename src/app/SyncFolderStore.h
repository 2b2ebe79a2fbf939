#pragma once

#include "app/KeyValueStore.h"

#include <QString>
#include <memory>

class SyncFolder;

// The key-value store of this desktop: a sync folder (one JSON file per key) that the user may
// place in a directory synced with the other machines; by default a folder under the program's
// data folder. A change another machine makes arrives as a server change with its keys.
class SyncFolderStore final : public KeyValueStore {
public:
    explicit SyncFolderStore(const QString &path);
    ~SyncFolderStore() override;

    // The folder named by the setting "SyncFolder", else "Sync" in the program's data folder.
    static QString folderPath();

    QVariant objectForKey(const QString &key) const override;
    void setObject(const QVariant &value, const QString &key) override;
    bool synchronize() override;
    void setExternalChangeHandler(std::function<void(const QVariantMap &information)> handler) override;

private:
    std::unique_ptr<SyncFolder> m_folder;
};

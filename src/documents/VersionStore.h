#pragma once

#include "platform/files/FileError.h"

#include <QMutex>
#include <QSet>
#include <QString>
#include <optional>

// Keeps a file's contents as they were before this session first overwrote it, so that no save
// (an autosave above all) destroys the only copy. Each kept version is a private copy named
// "<UTC time>-<path hash>-<file name>"; once the versions together exceed the byte limit the oldest
// are removed, never the one just kept (a single file larger than the limit stays until the next).
// Safe to call from several threads.
class VersionStore {
public:
    VersionStore(QString folder, qint64 byteLimit);

    // $XDG_DATA_HOME/Tervane/versions, bounded to defaultByteLimit.
    static VersionStore &shared();
    static constexpr qint64 defaultByteLimit = 512ll * 1024 * 1024;

    // Copies the file at `path` into the store, unless it was kept already in this session. A path
    // with no file (a first save) has nothing to keep. An error means no copy exists: the caller
    // should not overwrite the file.
    std::optional<FileError> keep(const QString &path);

    const QString &folder() const noexcept { return m_folder; }

private:
    void removeOldest(const QString &keptName);

    const QString m_folder;
    const qint64 m_byteLimit;
    QMutex m_mutex;
    // Canonical paths kept in this session.
    QSet<QString> m_kept;
};

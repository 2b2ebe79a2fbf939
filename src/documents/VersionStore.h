#pragma once

#include "platform/files/FileError.h"

#include <QMutex>
#include <QSet>
#include <QString>
#include <optional>

// Keeps a file's contents as they were before this session first overwrote it, so that no save
// (an autosave above all) destroys the only copy, and texts the user closed without saving. Each
// kept version is a private copy (or, where the file is about to be replaced by a new one, a hard
// link to its old inode) named "<UTC time>-<path hash>-<file name>"; once the versions
// together exceed the byte limit the oldest of earlier sessions are removed. What this session
// kept stays until it ends: it may be the only copy of what a later save overwrote. Safe to call
// from several threads.
class VersionStore {
public:
    VersionStore(QString folder, qint64 byteLimit);

    // $XDG_DATA_HOME/Tervane/versions, bounded to defaultByteLimit.
    static VersionStore &shared();
    static constexpr qint64 defaultByteLimit = 512ll * 1024 * 1024;

    // Copies the file at `path` into the store, unless it was kept already in this session. A path
    // with no file (a first save) has nothing to keep. An error means no copy exists: the caller
    // should not overwrite the file. With `linkable` (the caller replaces the file by a new one and
    // leaves its inode alone) the version is a hard link where the file system allows, and
    // `linked` gets its name, for dropLinked() should the replacement fail.
    std::optional<FileError> keep(const QString &path, bool linkable = false, QString *linked = nullptr);
    // Removes the version keep() linked as `name` (the file it shares an inode with was not
    // replaced after all, so a later save could write into it): the file has nothing kept again.
    void dropLinked(const QString &path, const QString &name);
    // Keeps `contents` as a version of the file at `path` (which need not exist), every time: the
    // text of a document closed without saving. An error means nothing was kept.
    std::optional<FileError> keepContents(const QString &path, const QByteArray &contents);
    // The file at `path` was overwritten although it could not be kept: its contents from before
    // this session are gone, so later saves in this session have nothing to keep.
    void noteOverwrittenWithoutCopy(const QString &path);

    const QString &folder() const noexcept { return m_folder; }

private:
    // Under the lock: the folder, private to the user; an error when it cannot be made.
    std::optional<FileError> makeFolder() const;
    void removeOldest();

    const QString m_folder;
    const qint64 m_byteLimit;
    QMutex m_mutex;
    // Canonical paths kept (or overwritten without a copy) in this session, and the names of the
    // versions this session made.
    QSet<QString> m_kept;
    QSet<QString> m_sessionVersions;
};

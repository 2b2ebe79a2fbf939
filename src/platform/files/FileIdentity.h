#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

// Which version of a file a path leads to, to tell whether another program changed it: its device
// and inode, size, and modification and change times to the nanosecond. The change time moves
// with every write, so a program that puts the old modification time back is still seen. Where
// the file system keeps whole seconds only (FAT, exFAT, ext3, many shares), two writes in one
// second look alike: there a hash of the bytes tells the versions apart, when it was asked for.
struct FileIdentity {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNanoseconds = 0; // since the epoch
    qint64 changedNanoseconds = 0;
    // Of the contents, only taken for a file with whole-second times.
    std::optional<QByteArray> contentsHash;

    enum class Hashing { never, whenTimesAreCoarse };
    // Through symbolic links. Hashing reads the whole file: not on the main thread.
    static FileIdentity ofPath(const QString &path, Hashing hashing = Hashing::never);

    QDateTime modificationDate() const;
    bool hasCoarseTimes() const noexcept;
    // The same file in the same version as far as the file system's own record tells.
    bool hasSameAttributes(const FileIdentity &other) const noexcept;
    // The same version: the same attributes, and the same contents where both were hashed.
    bool isSameVersion(const FileIdentity &other) const noexcept;

    // Times as a file system keeping only this resolution shows them; for tests that stand for
    // one (1 s for FAT and its kind). Any thread; 1 (nanosecond) is the file system's own.
    static void setTimeResolution(qint64 nanoseconds);
};

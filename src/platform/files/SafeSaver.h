#pragma once

#include "platform/files/FileError.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Replaces a file's contents so that a reader (or a crash) sees the old file or the new one,
// never a mix, and a failed save leaves the original as it was.
//
// The new bytes go to a new file in the same folder, which takes the original's mode, owner and
// group and extended attributes, is synced and renamed over the original; then the folder is
// synced. A symbolic link is saved through to its target and stays a link. A file we may not
// write is refused. A file with other hard links, or whose owner or group we may not give the
// new file, is written in place so that every link sees the new contents and the file stays its
// owner's; its old contents are copied aside first and written back if the write fails.
class SafeSaver {
public:
    // Answers nothing on success, else why the save failed.
    static std::optional<FileError> save(const QString &path, const QByteArray &data);
    // Whether an existing file may be written by this process (what save() asks first); a
    // missing file may.
    static bool mayWrite(const QString &path);
};

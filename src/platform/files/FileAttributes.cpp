/*
 * Takes a file's size and dates from a single statx call, so they describe the same moment.
 */
#include "platform/files/FileAttributes.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

QDateTime dateOf(const struct statx_timestamp &time) {
    // Whole milliseconds: 1 s and 250000000 ns give 1000 + 250 = 1250.
    return QDateTime::fromMSecsSinceEpoch(time.tv_sec * 1000 + time.tv_nsec / 1000000);
}

} // namespace

FileResult<FileAttributes> FileAttributes::ofPath(const QString &path) {
    struct statx info;
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) !=
        0)
        return FileError::fromErrno(path, errno);
    FileAttributes attributes;
    attributes.size = qint64(info.stx_size);
    attributes.modificationDate = dateOf(info.stx_mtime);
    // The mask tells which fields were really filled in; without this bit the creation date stays
    // empty.
    if (info.stx_mask & STATX_BTIME)
        attributes.creationDate = dateOf(info.stx_btime);
    return attributes;
}

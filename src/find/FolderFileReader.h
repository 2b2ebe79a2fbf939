#pragma once

#include "platform/files/FileDescriptor.h"
#include "platform/text/TextSnapshot.h"

#include <QString>
#include <functional>
#include <optional>
#include <sys/stat.h>

// Reads one file of the search folder, to be matched as bytes or decoded as strict UTF-8 into a
// text rope. Only
// regular files of a real size are read: the file is opened without blocking and checked before
// any read, so a FIFO, socket or device never stalls the search, and a file that reads past the
// size it states (the kernel's files under /proc) or is larger than a document may be is left
// out. A file whose first piece is not UTF-8 (most binary files) is given up without reading the
// rest.
namespace FolderFileReader {
// The first read is small: most binary files fail in it.
inline constexpr qsizetype firstPieceSize = 16 * 1024;
inline constexpr qsizetype pieceSize = 1024 * 1024;

// A file opened for reading and what it says of itself (size, device and inode).
struct OpenFile {
    FileDescriptor descriptor;
    struct stat status {};
};

// None for a path that is not a readable regular file of at most `maximumSize` bytes.
std::optional<OpenFile> open(const QString &path, qint64 maximumSize);
// The file's bytes: none for one whose first piece is not UTF-8 (the rest is checked by decode, or
// by a matcher that reads the bytes as they are) or that reads past its stated size, or when
// cancelled.
std::optional<QByteArray> readBytes(const OpenFile &file, const std::function<bool()> &cancelled);
// Bytes as strict UTF-8 into a text rope, piece by piece; none when they are not UTF-8.
std::optional<TextSnapshot> decode(const QByteArray &bytes);
} // namespace FolderFileReader

#pragma once

#include "platform/files/FileDescriptor.h"
#include "platform/text/TextSnapshot.h"

#include <QString>
#include <functional>
#include <optional>
#include <sys/stat.h>

// Reads one file of the search folder as strict UTF-8, piece by piece into a text rope. Only
// regular files of a real size are read: the file is opened without blocking and checked before
// any read, so a FIFO, socket or device never stalls the search, and a file that reads past the
// size it states (the kernel's files under /proc) or is larger than a document may be is left
// out. A file that stops being valid UTF-8 is given up at the first bad piece, without reading
// the rest.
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
// None for a file that is not UTF-8 or reads past its stated size, or when `cancelled` says so
// between reads.
std::optional<TextSnapshot> read(const OpenFile &file, const std::function<bool()> &cancelled);
// The file's bytes, for a matcher that reads them as they are: none for one whose first piece is
// not UTF-8 (the rest is checked by whoever decodes them) or that reads past its stated size, or
// when cancelled.
std::optional<QByteArray> readBytes(const OpenFile &file, const std::function<bool()> &cancelled);
// Bytes as strict UTF-8 into a text rope, piece by piece; none when they are not UTF-8.
std::optional<TextSnapshot> decode(const QByteArray &bytes);
} // namespace FolderFileReader

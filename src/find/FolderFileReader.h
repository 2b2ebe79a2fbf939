#pragma once

#include "platform/text/TextSnapshot.h"

#include <QString>
#include <functional>
#include <optional>

// Reads one file of the search folder as strict UTF-8, piece by piece into a text rope. Only
// regular files are read: the file is opened without blocking and checked before any read, so a
// FIFO, socket or device never stalls the search. A file that stops being valid UTF-8 is given up
// at the first bad piece, without reading the rest.
namespace FolderFileReader {
// The first read is small: most binary files fail in it.
inline constexpr qsizetype firstPieceSize = 16 * 1024;
inline constexpr qsizetype pieceSize = 1024 * 1024;

// None for a file that is not a readable regular UTF-8 file, or when `cancelled` says so between
// pieces.
std::optional<TextSnapshot> read(const QString &path, const std::function<bool()> &cancelled);
} // namespace FolderFileReader

#pragma once

#include "platform/files/FileResult.h"

#include <QByteArray>
#include <QString>
#include <functional>

// Reads whole regular files. Anything else (a folder, FIFO, socket, device, a missing or
// unreadable path) is an error with its reason, never an empty success, and no call blocks
// waiting for a writer.
class FileReader {
public:
    // What one byte array holds: the most a read can take.
    static constexpr qint64 maximumReadSize = 0x7FFFFFFF - 64;

    // A file larger than `maximumSize` (at most maximumReadSize) is refused before it is read,
    // and so is one that grows past it while it is read.
    static FileResult<QByteArray> readAll(const QString &path, qint64 maximumSize = maximumReadSize);
    // The same read in blocks of at most `blockSize` bytes, each handed to `sink` and then dropped,
    // so a file of any size costs one block. `sink` answers false to stop the read there, which
    // is no error. The number of bytes read.
    static FileResult<qint64> readInBlocks(const QString &path, qint64 maximumSize, qsizetype blockSize,
                                           const std::function<bool(const char *data, qsizetype size)> &sink);
    // The error of a file too large to read: its size and the limit, in words.
    static FileError tooLarge(const QString &path, qint64 size, qint64 maximumSize);

private:
    struct OpenFile;
    static FileResult<OpenFile> open(const QString &path, qint64 maximumSize);
};

#pragma once

#include "platform/files/FileResult.h"

#include <QByteArray>
#include <QString>

// Reads whole regular files. Anything else (a folder, FIFO, socket, device, a missing or
// unreadable path) is an error with its reason, never an empty success, and no call blocks
// waiting for a writer.
class FileReader {
public:
    static FileResult<QByteArray> readAll(const QString &path);
};

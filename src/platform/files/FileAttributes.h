#pragma once

#include "platform/files/FileResult.h"

#include <QDateTime>
#include <QString>
#include <optional>

// What the file system says of a file, through symbolic links.
struct FileAttributes {
    qint64 size = 0;
    QDateTime modificationDate;
    // Not every file system records when a file was made.
    std::optional<QDateTime> creationDate;

    static FileResult<FileAttributes> ofPath(const QString &path);
};

#pragma once

#include "platform/files/FileAttributes.h"
#include "platform/files/FileError.h"
#include "platform/files/FileResult.h"

#include <QString>
#include <QUrl>
#include <optional>

// The file questions and changes of the program. Holds no state: any number of instances may
// be used, from any thread.
class FileManager {
public:
    static FileManager &defaultManager();

    // True when something exists at the URL's path, following symbolic links.
    bool fileExistsAtURL(const QUrl &url) const;
    // Removes the file or symbolic link at the URL's path (not a folder). Nothing on success.
    std::optional<FileError> removeItemAtURL(const QUrl &url) const;
    FileResult<FileAttributes> attributesOfItemAtPath(const QString &path) const;
    // This desktop has no cloud container: always an empty URL.
    QUrl URLForUbiquityContainerIdentifier(const QString &identifier) const;
};

/*
 * Answers file questions through direct system calls, taking local URLs only and handing failures
 * back as values.
 */
#include "pavisk/FileManager.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

FileManager &FileManager::defaultManager() {
    static FileManager manager;
    return manager;
}

bool FileManager::fileExistsAtURL(const QUrl &url) const {
    struct stat info;
    // A link whose target is gone counts as missing, as does a path that stat may not reach.
    return url.isLocalFile() && ::stat(QFile::encodeName(url.toLocalFile()).constData(), &info) == 0;
}

std::optional<FileError> FileManager::removeItemAtURL(const QUrl &url) const {
    if (!url.isLocalFile())
        return FileError::fromErrno(url.toString(), ENOENT);
    const QString path = url.toLocalFile();
    // unlink acts on the link itself, so a dangling link can still be removed.
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        return FileError::fromErrno(path, errno);
    return std::nullopt;
}

FileResult<FileAttributes> FileManager::attributesOfItemAtPath(const QString &path) const {
    return FileAttributes::ofPath(path);
}

QUrl FileManager::URLForUbiquityContainerIdentifier(const QString &) const {
    return QUrl();
}

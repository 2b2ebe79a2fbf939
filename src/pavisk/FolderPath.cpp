/*
 * Shortens a path for display by replacing a leading cloud or home folder with a short name.
 */
#include "pavisk/FolderPath.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace FolderPath {

namespace {

// `path` relative to `folder` when it is that folder or inside it, else none.
std::optional<QString> below(const QString &path, const QString &folder) {
    if (folder.isEmpty())
        return std::nullopt;
    // The folder itself gives an empty string, distinct from none; joined() then shows the head
    // alone.
    if (path == folder)
        return QString();
    // The added slash keeps "/a/bc" from passing as inside "/a/b".
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    if (!path.startsWith(prefix))
        return std::nullopt;
    return path.mid(prefix.size());
}

QString joined(const QString &head, const std::optional<QString> &rest) {
    return rest->isEmpty() ? head : head + u'/' + *rest;
}

} // namespace

QString localizedFolderPathToDisplay(const QUrl &url, const QString &ubiquitousPath, bool appendFileName) {
    if (!url.isLocalFile())
        return QString();
    QString path = QDir::cleanPath(url.toLocalFile());
    // The URL is asked for the slash because cleanPath has already stripped it from `path`; a
    // folder that does not exist is recognised by it.
    const bool isDirectory = url.path().endsWith(u'/') || QFileInfo(path).isDir();
    if (!isDirectory && !appendFileName)
        path = QFileInfo(path).path();

    const QString cloud = ubiquitousPath.isEmpty() ? QString() : QDir::cleanPath(ubiquitousPath);
    // Tested before the home folder, since a cloud folder inside it would otherwise read "~/…".
    if (const std::optional<QString> rest = below(path, cloud))
        return joined(QFileInfo(cloud).fileName(), rest);
    if (const std::optional<QString> rest = below(path, QDir::cleanPath(QDir::homePath())))
        return joined(QStringLiteral("~"), rest);
    return path;
}

} // namespace FolderPath

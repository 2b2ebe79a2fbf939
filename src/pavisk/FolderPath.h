#pragma once

#include <QString>
#include <QUrl>

namespace FolderPath {

// The folder of a file URL as shown to the user: the home folder reads "~", a folder inside
// `ubiquitousPath` (when not empty) reads from that folder's name on. A URL naming a directory is
// its own folder; `appendFileName` adds a file's name. "" for a URL that is not a local file.
QString localizedFolderPathToDisplay(const QUrl &url, const QString &ubiquitousPath,
                                     bool appendFileName = false);

// Whether the file lies in cloud storage; this desktop has no such container, so never.
inline bool isUbiquitous(const QUrl &) noexcept {
    return false;
}

} // namespace FolderPath

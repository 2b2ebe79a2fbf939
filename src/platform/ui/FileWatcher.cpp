#include "platform/ui/FileWatcher.h"

#include <QFileInfo>

FileWatcher::FileWatcher(QObject *parent)
    : QObject(parent) {
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &FileWatcher::check);
    // A rename over the file drops the watch on its old inode; the folder tells us it happened.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FileWatcher::check);
}

void FileWatcher::watch(const QString &path) {
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_path = path;
    if (path.isEmpty())
        return;
    m_watcher.addPath(path);
    m_watcher.addPath(QFileInfo(path).absolutePath());
    noteCurrentDate();
}

void FileWatcher::noteCurrentDate() {
    m_known = QFileInfo(m_path).lastModified();
}

bool FileWatcher::hasChangedOnDisk() const {
    if (m_path.isEmpty())
        return false;
    const QFileInfo info(m_path);
    return !info.exists() || info.lastModified() != m_known;
}

void FileWatcher::check() {
    if (m_path.isEmpty())
        return;
    const QFileInfo info(m_path);
    if (!info.exists()) {
        if (m_known.isValid()) {
            m_known = QDateTime();
            Q_EMIT fileDeleted();
        }
        return;
    }
    if (!m_watcher.files().contains(m_path))
        m_watcher.addPath(m_path);
    if (info.lastModified() != m_known) {
        m_known = info.lastModified();
        Q_EMIT fileChanged();
    }
}

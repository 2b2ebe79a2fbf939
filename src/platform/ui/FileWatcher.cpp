/*
 * Turns the raw signals of QFileSystemWatcher into reports of change, move or deletion. Signals
 * for the file and for its folder both lead to check(), which compares the attributes now at the
 * path with the noted and the last reported version. An empty path is left to settle(), which runs
 * after settleDelay and goes back to check(), follows the file by device and inode, or reports a
 * deletion. watch() comes first, since it sets the path and the version later checks compare with.
 */
#include "platform/ui/FileWatcher.h"

#include "platform/core/Dispatch.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <sys/stat.h>

namespace {
// A folder with more entries than this is not searched for a moved file.
constexpr int maximumFolderEntries = 20000;
} // namespace

FileWatcher::FileWatcher(QObject *parent)
    : QObject(parent) {
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &FileWatcher::check);
    // A rename over the file drops the watch on its old inode; the folder tells us it happened.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &FileWatcher::check);
}

void FileWatcher::watch(const QString &path) {
    // Qt warns when it is given an empty list of paths to remove, hence the check here and below.
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_path = path;
    if (path.isEmpty())
        return;
    m_watcher.addPath(path);
    m_watcher.addPath(QFileInfo(path).absolutePath());
    noteCurrentVersion();
}

FileVersion FileWatcher::versionOf(const QString &path) {
    return FileIdentity::ofPath(path, FileIdentity::Hashing::whenTimesAreCoarse);
}

void FileWatcher::noteCurrentVersion() {
    // On the main thread: the attributes only.
    noteVersion(FileIdentity::ofPath(m_path));
}

void FileWatcher::noteVersion(const FileVersion &version) {
    // Both move together: with version 1 known and 2 reported, noting 2 means that a later return
    // to 1 is reported again.
    m_known = version;
    m_reported = version;
    m_contentsChanged = false;
    // A missing file has no identity to record, so that of the file last seen stays for
    // findByIdentity().
    if (version.exists) {
        m_device = version.device;
        m_inode = version.inode;
    }
}

void FileWatcher::noteChangedContents() {
    m_contentsChanged = true;
}

bool FileWatcher::hasChangedOnDisk() const {
    if (m_path.isEmpty())
        return false;
    const FileIdentity now = FileIdentity::ofPath(m_path);
    return !now.exists || !now.hasSameAttributes(m_known) || m_contentsChanged;
}

void FileWatcher::check() {
    if (m_path.isEmpty())
        return;
    const FileIdentity now = FileIdentity::ofPath(m_path);
    if (!now.exists) {
        // One timer serves all signals that come during the delay, and none starts once the
        // deletion is reported, as m_known no longer exists then.
        if (m_known.exists && !m_settling) {
            m_settling = true;
            Delay(settleDelay, this, [this] {
                m_settling = false;
                settle();
            });
        }
        return;
    }
    // Qt stops watching a path whose file was removed or replaced, so the file now there has to be
    // added again.
    if (!m_watcher.files().contains(m_path))
        m_watcher.addPath(m_path);
    if (!now.hasSameAttributes(m_known) && !now.hasSameAttributes(m_reported)) {
        m_reported = now;
        Q_EMIT fileChanged();
    }
}

void FileWatcher::settle() {
    if (m_path.isEmpty() || !m_known.exists)
        return;
    if (QFileInfo::exists(m_path)) {
        check();
        return;
    }
    const QString moved = findByIdentity();
    if (moved.isEmpty()) {
        // Cleared before the signal, so that slots already see no known version.
        m_known = FileVersion();
        m_reported = FileVersion();
        Q_EMIT fileDeleted();
        return;
    }
    // Watching the new path first lets slots of fileMoved find path() and knownVersion() up to
    // date.
    watch(moved);
    Q_EMIT fileMoved(moved);
}

QString FileWatcher::findByIdentity() const {
    QDirIterator entries(QFileInfo(m_path).absolutePath(), QDir::Files | QDir::Hidden | QDir::System);
    for (int count = 0; entries.hasNext() && count < maximumFolderEntries; ++count) {
        const QString candidate = entries.next();
        struct stat status {};
        // Inode numbers are unique only within one file system, so the device has to match too.
        if (::stat(QFile::encodeName(candidate).constData(), &status) == 0 &&
            quint64(status.st_dev) == m_device && quint64(status.st_ino) == m_inode)
            return candidate;
    }
    return {};
}

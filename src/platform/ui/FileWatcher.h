#pragma once

#include "platform/files/FileIdentity.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

// The version of a file a document knows: which file it is, and as of which write.
using FileVersion = FileIdentity;

// Watches one file for changes made by other programs. A change is reported once when the file's
// version (FileIdentity) differs from the one last noted and from the one last reported; the noted
// (known) version changes only when noted, so a reported change stays a difference from the text
// until its owner reads it or chooses to overwrite it (saving notes its own write). A file
// replaced by rename (the usual safe save) stays watched. When the path goes empty the watcher
// waits a moment (some programs save by deleting and renaming), then looks for the same file
// under another name in its folder: found, it was moved; else it was deleted.
class FileWatcher final : public QObject {
    Q_OBJECT

public:
    explicit FileWatcher(QObject *parent = nullptr);

    // An empty path stops watching.
    void watch(const QString &path);
    QString path() const { return m_path; }
    // Records the file's current version as known, so that it is not reported.
    void noteCurrentVersion();
    // Records a version seen earlier (the one a read took its text from) as known: a change made
    // since then is still reported.
    void noteVersion(const FileVersion &version);
    // Any thread but the main one: where times are coarse it reads the file to hash it.
    static FileVersion versionOf(const QString &path);
    const FileVersion &knownVersion() const { return m_known; }
    QDateTime knownDate() const { return m_known.modificationDate(); }
    // Whether the file on disk is no longer the version last noted, as its attributes tell.
    bool hasChangedOnDisk() const;
    // The contents are found to differ from the known version's though its attributes do not (a
    // write in the same second on a file system of whole-second times): a change, until a version
    // is noted.
    void noteChangedContents();

    // Seconds an emptied path is given to be filled again before it counts as moved or deleted.
    static constexpr double settleDelay = 0.2;

Q_SIGNALS:
    void fileChanged();
    void fileMoved(const QString &newPath);
    void fileDeleted();

private:
    void check();
    void settle();
    // The file of the noted identity in the watched folder, or an empty string.
    QString findByIdentity() const;

    QFileSystemWatcher m_watcher;
    QString m_path;
    FileVersion m_known;
    FileVersion m_reported; // the last change reported, so that each is reported once
    bool m_contentsChanged = false;
    // Of the file last seen, to find it again once it moved.
    quint64 m_device = 0;
    quint64 m_inode = 0;
    bool m_settling = false;
};

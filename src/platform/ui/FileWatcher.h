#pragma once

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

// Watches one file for changes made by other programs. A change is reported once its
// modification date differs from the one last noted (saving notes its own write), and a file
// replaced by rename (the usual safe save) stays watched.
class FileWatcher final : public QObject {
    Q_OBJECT

public:
    explicit FileWatcher(QObject *parent = nullptr);

    // An empty path stops watching.
    void watch(const QString &path);
    QString path() const { return m_path; }
    // Records the file's current date as known, so that it is not reported.
    void noteCurrentDate();
    QDateTime knownDate() const { return m_known; }
    // Whether the file on disk is no longer the version last noted.
    bool hasChangedOnDisk() const;

Q_SIGNALS:
    void fileChanged();
    void fileDeleted();

private:
    void check();

    QFileSystemWatcher m_watcher;
    QString m_path;
    QDateTime m_known;
};

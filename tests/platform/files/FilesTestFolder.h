#pragma once

#include "support/ImmutableFlag.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

// A fresh folder per test, with small helpers to make and inspect files in it.
class FilesTestFolder {
public:
    // A name relative to the folder, or an absolute path as it is.
    QString path(const QString &name) const { return QDir(m_folder.path()).filePath(name); }

    QString write(const QString &name, const QByteArray &data) const {
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(data);
        return file.fileName();
    }

    static QByteArray contents(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    static struct stat statOf(const QString &path) {
        struct stat info {};
        ::lstat(QFile::encodeName(path).constData(), &info);
        return info;
    }

    QStringList entries() const {
        return QDir(m_folder.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

private:
    QTemporaryDir m_folder;
};

// A folder that takes no new entries while it lives, though its files may be written: an
// immutable folder for root (whom modes do not stop), mode 0555 for anyone else.
class ClosedFolder {
public:
    explicit ClosedFolder(const QString &path)
        : m_path(QFile::encodeName(path)) {
        m_closed = ::geteuid() == 0 ? setImmutableFlag(m_path, true) : ::chmod(m_path.constData(), 0555) == 0;
    }
    ~ClosedFolder() {
        if (::geteuid() == 0)
            setImmutableFlag(m_path, false);
        ::chmod(m_path.constData(), 0755);
    }
    explicit operator bool() const { return m_closed; }

private:
    QByteArray m_path;
    bool m_closed = false;
};

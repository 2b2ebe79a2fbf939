#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <optional>

// A private folder of files written by a test, and what is on disk afterwards.
class FileFixture {
public:
    QString path(const QString &name) const;
    QString write(const QString &name, const QByteArray &bytes) const;
    static QByteArray contents(const QString &path);
    // The file's encoding attribute as the system call answers it; none when the file has none.
    static std::optional<QByteArray> encodingAttribute(const QString &path);
    static void setEncodingAttribute(const QString &path, const QByteArray &value);

private:
    QTemporaryDir m_folder;
};

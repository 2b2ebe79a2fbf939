#pragma once

#include <QString>

// Why a file operation failed: the path it was about, the reason in words and the system's
// error number (0 when the reason is ours, for example a path that is not a regular file).
class FileError {
public:
    FileError() = default;
    FileError(QString path, QString reason, int code = 0);

    // The reason is the system's text for the error number.
    static FileError fromErrno(const QString &path, int code);
    // For a path that should be a regular file and is something else (st_mode of stat()).
    static FileError notRegularFile(const QString &path, unsigned mode);

    const QString &path() const noexcept { return m_path; }
    const QString &reason() const noexcept { return m_reason; }
    int code() const noexcept { return m_code; }
    // "path: reason", for a log line or an alert.
    QString message() const;

    friend bool operator==(const FileError &, const FileError &) = default;

private:
    QString m_path;
    QString m_reason;
    int m_code = 0;
};

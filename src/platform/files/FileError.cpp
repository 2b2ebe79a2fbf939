/*
 * Builds errors that pair a path with a reason, taken from the system's text or written here. A
 * directory is reported through its own error number, EISDIR, while other kinds of non-regular
 * file share one text and keep code 0.
 */
#include "platform/files/FileError.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

FileError::FileError(QString path, QString reason, int code)
    : m_path(std::move(path))
    , m_reason(std::move(reason))
    , m_code(code) {}

FileError FileError::fromErrno(const QString &path, int code) {
    char buffer[256];
    // GNU strerror_r: the result may or may not be the buffer.
    const char *text = strerror_r(code, buffer, sizeof buffer);
    return FileError(path, QString::fromLocal8Bit(text), code);
}

FileError FileError::notRegularFile(const QString &path, unsigned mode) {
    if (S_ISDIR(mode))
        return fromErrno(path, EISDIR);
    return FileError(path, QCoreApplication::translate("FileError", "Not a regular file"));
}

QString FileError::message() const {
    return m_path + QStringLiteral(": ") + m_reason;
}

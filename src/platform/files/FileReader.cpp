#include "platform/files/FileReader.h"

#include "platform/files/FileDescriptor.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

FileResult<QByteArray> FileReader::readAll(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    // Looking first keeps us from opening a device at all (opening some has side effects).
    struct stat info;
    if (::stat(name.constData(), &info) != 0)
        return FileError::fromErrno(path, errno);
    if (!S_ISREG(info.st_mode))
        return FileError::notRegularFile(path, info.st_mode);

    // O_NONBLOCK: if the path became a FIFO after the look, open() must not wait for a writer.
    FileDescriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.isValid())
        return FileError::fromErrno(path, errno);
    if (::fstat(file.get(), &info) != 0)
        return FileError::fromErrno(path, errno);
    if (!S_ISREG(info.st_mode))
        return FileError::notRegularFile(path, info.st_mode);

    QByteArray data;
    // Read to the end rather than st_size bytes: the file may grow, and some report size 0.
    if (const int error = file.readToEnd(data, info.st_size))
        return FileError::fromErrno(path, error);
    return data;
}

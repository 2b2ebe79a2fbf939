#include "platform/files/FileReader.h"

#include "platform/core/Localized.h"
#include "platform/files/FileDescriptor.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

FileError FileReader::tooLarge(const QString &path, qint64 size, qint64 maximumSize) {
    return FileError(path,
                     LFString(LString("The file is too large to open: it has %@ bytes, and at most %@ bytes "
                                      "can be opened here."),
                              LInt(size), LInt(maximumSize)),
                     EFBIG);
}

FileResult<QByteArray> FileReader::readAll(const QString &path, qint64 maximumSize) {
    maximumSize = std::clamp<qint64>(maximumSize, 0, maximumReadSize);
    const QByteArray name = QFile::encodeName(path);
    // Looking first keeps us from opening a device at all (opening some has side effects).
    struct stat info;
    if (::stat(name.constData(), &info) != 0)
        return FileError::fromErrno(path, errno);
    if (!S_ISREG(info.st_mode))
        return FileError::notRegularFile(path, info.st_mode);
    if (info.st_size > maximumSize)
        return tooLarge(path, info.st_size, maximumSize);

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
    if (const int error = file.readToEnd(data, info.st_size, maximumSize))
        return error == EFBIG ? tooLarge(path, data.size(), maximumSize) : FileError::fromErrno(path, error);
    return data;
}

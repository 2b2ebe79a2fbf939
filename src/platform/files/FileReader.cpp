#include "platform/files/FileReader.h"

#include "platform/core/Localized.h"
#include "platform/files/FileDescriptor.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileError FileReader::tooLarge(const QString &path, qint64 size, qint64 maximumSize) {
    return FileError(path,
                     LFString(LString("The file is too large to open: it has %@ bytes, and at most %@ bytes "
                                      "can be opened here."),
                              LInt(size), LInt(maximumSize)),
                     EFBIG);
}

struct FileReader::OpenFile {
    FileDescriptor file;
    qint64 size = 0;
};

FileResult<FileReader::OpenFile> FileReader::open(const QString &path, qint64 maximumSize) {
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
    return OpenFile{std::move(file), qint64(info.st_size)};
}

FileResult<QByteArray> FileReader::readAll(const QString &path, qint64 maximumSize) {
    maximumSize = std::clamp<qint64>(maximumSize, 0, maximumReadSize);
    FileResult<OpenFile> opened = open(path, maximumSize);
    if (!opened)
        return opened.error();
    QByteArray data;
    // Read to the end rather than st_size bytes: the file may grow, and some report size 0.
    if (const int error = opened.value().file.readToEnd(data, opened.value().size, maximumSize))
        return error == EFBIG ? tooLarge(path, data.size(), maximumSize) : FileError::fromErrno(path, error);
    return data;
}

FileResult<qint64> FileReader::readInBlocks(const QString &path, qint64 maximumSize, qsizetype blockSize,
                                            const std::function<bool(const char *data, qsizetype size)> &sink) {
    maximumSize = std::clamp<qint64>(maximumSize, 0, maximumReadSize);
    FileResult<OpenFile> opened = open(path, maximumSize);
    if (!opened)
        return opened.error();
    // No larger than a small file needs (one byte more shows its end in one read).
    const qint64 room = std::min<qint64>(blockSize, std::max<qint64>(opened.value().size + 1, 64 * 1024));
    QByteArray block(int(std::max<qint64>(room, 1)), Qt::Uninitialized);
    qint64 total = 0;
    // To the end, as readAll: the file may grow, and some report size 0.
    for (;;) {
        const ssize_t count = ::read(opened.value().file.get(), block.data(), size_t(block.size()));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return FileError::fromErrno(path, errno);
        }
        if (count == 0)
            return total;
        total += count;
        if (total > maximumSize)
            return tooLarge(path, total, maximumSize);
        if (!sink(block.constData(), qsizetype(count)))
            return total;
    }
}

#include "platform/files/SaveRecovery.h"

#include "platform/files/FileDescriptor.h"

#include <QCoreApplication>
#include <QFile>
#include <QtGlobal>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int openFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
constexpr qint64 chunkSize = 1024 * 1024;

bool isOurs(const struct stat &info) {
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

void removeTemporary(const SaveRecord &record) {
    struct stat info;
    if (::lstat(record.temporary.constData(), &info) == 0 && isOurs(info))
        ::unlink(record.temporary.constData());
}

int copyContents(const FileDescriptor &from, const FileDescriptor &to, qint64 size) {
    QByteArray chunk(int(qMin(size, chunkSize)), Qt::Uninitialized);
    for (qint64 offset = 0; offset < size;) {
        const ssize_t got =
            ::pread(from.get(), chunk.data(), size_t(qMin<qint64>(chunk.size(), size - offset)), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0 ? EIO : errno; // shorter than recorded
        for (ssize_t done = 0; done < got;) {
            const ssize_t put =
                ::pwrite(to.get(), chunk.constData() + done, size_t(got - done), offset + done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                return errno;
            done += put;
        }
        offset += got;
    }
    if (::ftruncate(to.get(), size) != 0)
        return errno;
    return ::fsync(to.get()) == 0 ? 0 : errno;
}

bool keepForNextStart(const SaveRecord &record, int error, std::optional<FileError> &failure) {
    failure = FileError(QFile::decodeName(record.target),
                        QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(" ") +
                            QCoreApplication::translate("SafeSaver", "(the new contents are in %1)")
                                .arg(QFile::decodeName(record.temporary)),
                        error);
    qWarning("Error: cannot finish the interrupted save of %s", qPrintable(failure->message()));
    return false;
}

bool finishInPlaceWrite(const SaveRecord &record, std::optional<FileError> &failure) {
    FileDescriptor temporary(::open(record.temporary.constData(), O_RDONLY | openFlags));
    struct stat temporaryInfo;
    // Without the complete temporary there is nothing to finish from; a file of that name that is
    // not the recorded one is not ours to remove.
    if (!temporary.isValid() || ::fstat(temporary.get(), &temporaryInfo) != 0 || !isOurs(temporaryInfo) ||
        temporaryInfo.st_ino != record.temporaryInode || temporaryInfo.st_size != record.size)
        return true;
    FileDescriptor target(::open(record.target.constData(), O_RDWR | openFlags));
    if (!target.isValid() && errno != ENOENT && errno != ELOOP && errno != EISDIR)
        return keepForNextStart(record, errno, failure);
    struct stat targetInfo;
    // The target is gone, or another file stands under its name now: the torn one is no more.
    // A copy beside it was in one folder with it, so on one file system.
    if (!target.isValid() || ::fstat(target.get(), &targetInfo) != 0 || !S_ISREG(targetInfo.st_mode) ||
        targetInfo.st_ino != record.targetInode ||
        (record.isTemporaryBeside() && targetInfo.st_dev != temporaryInfo.st_dev)) {
        ::unlink(record.temporary.constData());
        return true;
    }
    if (const int error = copyContents(temporary, target, record.size))
        return keepForNextStart(record, error, failure);
    ::unlink(record.temporary.constData());
    return true;
}

} // namespace

bool SaveRecovery::settle(const SaveRecord &record, const QByteArray &journalFolder,
                          std::optional<FileError> &failure) {
    failure.reset();
    if (!record.isTemporaryOfTarget(journalFolder))
        return true;
    // Without the folder nothing tells what became of the files: a disk or share mounted after
    // this start brings them back, the torn target with them.
    struct stat folder;
    if (::stat(record.target.left(record.target.lastIndexOf('/') + 1).constData(), &folder) != 0)
        return false;
    if (record.state == SaveRecord::State::temporary) {
        removeTemporary(record);
        return true;
    }
    return finishInPlaceWrite(record, failure);
}

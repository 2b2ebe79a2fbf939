#include "platform/files/SafeSaver.h"

#include "platform/files/ExtendedAttributes.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/SaveJournal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int maximumLinkDepth = 40;

// A temporary file beside the target, recorded in the journal for as long as it may exist, and
// removed when it goes out of scope unless released.
struct Sibling {
    FileDescriptor file;
    QByteArray path;
    SaveJournal::Entry entry = SaveJournal::shared().begin();

    ~Sibling() { discard(); }
    void discard() {
        file.close();
        if (!path.isEmpty())
            ::unlink(path.constData());
        release();
    }
    // The file is no longer ours to remove: it was named to the user.
    void release() {
        path.clear();
        entry.remove();
    }
};

std::function<void(SafeSaver::Stage)> &stageObserver() {
    static std::function<void(SafeSaver::Stage)> observer;
    return observer;
}

void reach(SafeSaver::Stage stage) {
    if (stageObserver())
        stageObserver()(stage);
}

QByteArray folderOf(const QByteArray &path) {
    const int slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The path a save through `path` lands on: the end of its chain of symbolic links, which may
// not exist yet (a dangling link gets its target created).
int resolveLinks(QByteArray &path) {
    for (int depth = 0; depth < maximumLinkDepth; ++depth) {
        struct stat info;
        if (::lstat(path.constData(), &info) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(info.st_mode))
            return 0;
        QByteArray target(int(info.st_size > 0 ? info.st_size : 256) + 1, '\0');
        const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (length < 0)
            return errno;
        target.truncate(int(length));
        const int slash = path.lastIndexOf('/');
        path = target.startsWith('/') || slash < 0 ? target : path.left(slash + 1) + target;
    }
    return ELOOP;
}

// Whether an error making a file in a folder says the folder takes no new entries from us (its
// modes, or an immutable folder), where a file in it may still be written.
bool isFolderClosed(int error) {
    return error == EACCES || error == EPERM;
}

// A new file beside the target (or, with `inJournal`, in the save journal's folder), created at
// once so that nobody else can have made it. It is recorded first, so that a crash from here on
// leaves it known to the next start.
int createSibling(const QByteArray &target, mode_t mode, Sibling &sibling, bool inJournal = false) {
    const QByteArray journal = QFile::encodeName(SaveJournal::shared().folder());
    for (int attempt = 0; attempt < 16; ++attempt) {
        SaveRecord record;
        record.target = target;
        record.temporary = inJournal ? SaveRecord::temporaryIn(journal) : SaveRecord::temporaryBeside(target);
        sibling.entry.record(record);
        sibling.file = FileDescriptor(
            ::open(record.temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode));
        if (sibling.file.isValid()) {
            sibling.path = record.temporary;
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int syncAndClose(FileDescriptor &file) {
    if (::fsync(file.get()) != 0)
        return errno;
    return file.close();
}

// Gives the new file the original's owner and group; false when not permitted (only root may
// give a file away, and only to a group we belong to).
bool copyOwnership(const struct stat &info, int toFd) {
    if (::fchown(toFd, info.st_uid, info.st_gid) != 0)
        return false;
    struct stat made;
    return ::fstat(toFd, &made) == 0 && made.st_uid == info.st_uid && made.st_gid == info.st_gid;
}

// Gives the new file what the original had, besides its contents and owner.
std::optional<FileError> copyMetadata(const QString &path, const QByteArray &original,
                                      const struct stat &info, int toFd) {
    // After fchown and the write, which clear the set-user-ID and set-group-ID bits.
    if (::fchmod(toFd, info.st_mode & 07777) != 0)
        return FileError::fromErrno(path, errno);
    FileDescriptor from(::open(original.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!from.isValid())
        return FileError::fromErrno(path, errno);
    const ExtendedAttributes::Outcome copied = ExtendedAttributes::copyAll(from.get(), toFd);
    if (copied.status != ExtendedAttributes::Status::done)
        return FileError(path, copied.reason, copied.code);
    return std::nullopt;
}

// Contents that are one block already made.
SafeSaver::Contents wholeContents(const QByteArray &data) {
    return [&data](const SafeSaver::ByteSink &sink) { return sink(data.constData(), data.size()); };
}

int writeContentsTo(const FileDescriptor &file, const SafeSaver::Contents &contents) {
    return contents([&file](const char *data, qint64 size) { return file.writeAll(data, size); });
}

std::optional<FileError> writeInPlace(const QString &path, const QByteArray &target,
                                      const SafeSaver::Contents &contents,
                                      const SafeSaver::EarlierVersion *earlier);

std::optional<FileError> replaceFile(const QString &path, const QByteArray &target,
                                     const SafeSaver::Contents &contents, const struct stat *original,
                                     const SafeSaver::EarlierVersion *earlier = nullptr,
                                     mode_t newFileMode = 0666) {
    const QByteArray folder = folderOf(target);
    Sibling sibling;
    // A new file gets its mode less the umask; a replacement starts private and takes the
    // original's mode below.
    if (const int error = createSibling(target, original ? 0600 : newFileMode, sibling)) {
        // A file we may write in a folder we may not (a shared folder, a read-only one with a
        // file made writable for us) is written in place, as other editors do.
        if (original && isFolderClosed(error)) {
            sibling.discard();
            return writeInPlace(path, target, contents, earlier);
        }
        return FileError::fromErrno(path, error);
    }
    // A file we may write but not give its owner and group to (another user's file in our
    // folder) is written in place rather than replaced by one of ours.
    if (original && !copyOwnership(*original, sibling.file.get())) {
        sibling.discard();
        return writeInPlace(path, target, contents, earlier);
    }

    int error = writeContentsTo(sibling.file, contents);
    // After the write, which would clear the set-user-ID bit again.
    if (!error && original) {
        if (std::optional<FileError> failure = copyMetadata(path, target, *original, sibling.file.get()))
            return failure;
    }
    if (!error)
        error = syncAndClose(sibling.file);
    if (error)
        return FileError::fromErrno(path, error);
    reach(SafeSaver::Stage::temporaryWritten);
    const bool keepsEarlier = original && earlier;
    if (keepsEarlier) {
        if (std::optional<FileError> failure = earlier->keep(true))
            return failure;
    }
    if (::rename(sibling.path.constData(), target.constData()) != 0) {
        const int renameError = errno;
        if (keepsEarlier)
            earlier->abandon();
        return FileError::fromErrno(path, renameError);
    }
    sibling.path.clear();
    reach(SafeSaver::Stage::written);
    FileDescriptor::syncFolder(folder);
    return std::nullopt;
}

int writeContents(const FileDescriptor &file, const QByteArray &data) {
    if (const int error = file.writeAllAtStart(data))
        return error;
    if (::ftruncate(file.get(), data.size()) != 0)
        return errno;
    return ::fsync(file.get()) == 0 ? 0 : errno;
}

// The complete new contents, synced beside the target (where its folder takes no new file: in
// the save journal's folder), and read back into `data`.
int prepareInPlaceWrite(const QByteArray &target, const SafeSaver::Contents &contents, Sibling &copy,
                        QByteArray &data, ino_t &copyInode) {
    if (const int error = createSibling(target, 0600, copy)) {
        if (!isFolderClosed(error))
            return error;
        // Without the copy a crash would leave the file torn for good: the save fails instead.
        copy.discard();
        if (const int journalError = createSibling(target, 0600, copy, true))
            return journalError == ENOENT ? error : journalError;
    }
    struct stat copyInfo;
    if (const int error = writeContentsTo(copy.file, contents))
        return error;
    if (::fstat(copy.file.get(), &copyInfo) != 0)
        return errno;
    if (const int error = syncAndClose(copy.file))
        return error;
    FileDescriptor written(::open(copy.path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!written.isValid())
        return errno;
    if (const int error = written.readToEnd(data, copyInfo.st_size))
        return error;
    copyInode = copyInfo.st_ino;
    reach(SafeSaver::Stage::temporaryWritten);
    // The record must not name a file that a power cut could take back.
    FileDescriptor::syncFolder(folderOf(copy.path));
    return 0;
}

// A synced record naming the complete copy, so that a crash during the write leaves what the
// next start needs to finish it.
void recordInPlaceWrite(const QByteArray &target, const struct stat &targetInfo, Sibling &copy, qint64 size,
                        ino_t copyInode) {
    SaveRecord record;
    record.state = SaveRecord::State::complete;
    record.target = target;
    record.temporary = copy.path;
    record.size = size;
    record.targetInode = targetInfo.st_ino;
    record.temporaryInode = copyInode;
    // A journal that cannot be written (a full or broken state folder) leaves the write without
    // its crash cover, as it was before; the save itself still goes ahead.
    copy.entry.record(record);
    reach(SafeSaver::Stage::recorded);
}

// Hard links share one inode, so only writing into it keeps them all pointing at the new text.
std::optional<FileError> writeInPlace(const QString &path, const QByteArray &target,
                                      const SafeSaver::Contents &contents,
                                      const SafeSaver::EarlierVersion *earlier) {
    FileDescriptor file(::open(target.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.isValid())
        return FileError::fromErrno(path, errno);
    struct stat info;
    if (::fstat(file.get(), &info) != 0)
        return FileError::fromErrno(path, errno);
    // Kept to write back when the new contents cannot be written.
    QByteArray old;
    if (const int error = file.readToEnd(old, info.st_size))
        return FileError::fromErrno(path, error);

    Sibling copy;
    QByteArray data;
    ino_t copyInode = 0;
    if (const int error = prepareInPlaceWrite(target, contents, copy, data, copyInode))
        return FileError::fromErrno(path, error);
    // Before the record that lets the next start finish the write into the file.
    if (earlier) {
        if (std::optional<FileError> failure = earlier->keep(false))
            return failure;
    }
    recordInPlaceWrite(target, info, copy, data.size(), copyInode);

    // Reserving the space first makes a full disk fail here, before the file is touched.
    // File systems without fallocate() go on and rely on writing the old contents back.
    if (data.size() > old.size() && ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, data.size()) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        return FileError::fromErrno(path, errno);

    const int error = writeContents(file, data);
    if (!error) {
        reach(SafeSaver::Stage::written);
        return std::nullopt;
    }
    FileError failure = FileError::fromErrno(path, error);
    if (writeContents(file, old) == 0)
        return failure;
    // Neither the new nor the old contents could be written: the copy is the whole of the new
    // text. It is not finished into the file at the next start, which could come after a later
    // save of it.
    const QByteArray kept = copy.path;
    copy.release();
    return FileError(path,
                     failure.reason() + QStringLiteral(" ") +
                         QCoreApplication::translate("SafeSaver", "(the new contents are in %1)")
                             .arg(QFile::decodeName(kept)),
                     error);
}

} // namespace

std::optional<FileError> SafeSaver::replaceInOwnFolder(const QString &path, const QByteArray &data,
                                                       unsigned newFileMode) {
    const QByteArray target = QFile::encodeName(path);
    if (!target.startsWith('/'))
        return FileError::fromErrno(path, ENOENT);
    // The name is replaced by a new file whatever stands there: a link planted under it is
    // replaced, never followed, and a hard link to another file is not written through.
    return replaceFile(path, target, wholeContents(data), nullptr, nullptr, mode_t(newFileMode));
}

bool SafeSaver::mayWrite(const QString &path) {
    const QByteArray encoded = QFile::encodeName(path);
    return ::faccessat(AT_FDCWD, encoded.constData(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

void SafeSaver::setStageObserver(std::function<void(Stage)> observer) {
    stageObserver() = std::move(observer);
}

std::optional<FileError> SafeSaver::save(const QString &path, const QByteArray &data, unsigned newFileMode) {
    return save(path, wholeContents(data), nullptr, newFileMode);
}

std::optional<FileError> SafeSaver::save(const QString &path, const Contents &contents,
                                         const EarlierVersion *earlier, unsigned newFileMode) {
    QByteArray target = QFile::encodeName(path);
    if (target.isEmpty())
        return FileError::fromErrno(path, ENOENT);
    // The journal names files from anywhere the next start may run.
    if (!target.startsWith('/'))
        target = QFile::encodeName(QDir::currentPath()) + '/' + target;
    if (const int error = resolveLinks(target))
        return FileError::fromErrno(path, error);

    struct stat info;
    if (::stat(target.constData(), &info) != 0) {
        if (errno != ENOENT)
            return FileError::fromErrno(path, errno);
        return replaceFile(path, target, contents, nullptr, nullptr, mode_t(newFileMode));
    }
    if (!S_ISREG(info.st_mode))
        return FileError::notRegularFile(path, info.st_mode);
    // A rename would replace a file the folder lets us remove but the file does not let us write.
    if (!mayWrite(QFile::decodeName(target)))
        return FileError::fromErrno(path, EACCES);
    if (info.st_nlink > 1)
        return writeInPlace(path, target, contents, earlier);
    return replaceFile(path, target, contents, &info, earlier);
}

/*
 * Finds or makes the per-user temporary folder and creates files under random names in it. Both
 * newPath and the creation of a file begin with path(), which checks the folder again on each
 * call, so a folder whose owner or mode has changed is noticed. Failures come back as a FileError
 * naming the folder or file.
 */
#include "platform/files/PrivateTemporaryFolder.h"

#include "platform/files/FileDescriptor.h"
#include "platform/files/RandomName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isPrivateFolder(const QByteArray &path) {
    // lstat does not follow a link, so a link to a private folder fails S_ISDIR. The mask 077
    // covers group and others: 0700 passes, 0750 does not.
    struct stat info;
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

} // namespace

FileResult<QString> PrivateTemporaryFolder::path() {
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    QString folder;
    // A relative value is ignored, as it would depend on the current directory.
    if (runtime && runtime[0] == '/' && isPrivateFolder(QByteArray(runtime)))
        folder = QFile::decodeName(runtime) + QStringLiteral("/tervane");
    else
        folder = QDir::tempPath() + QStringLiteral("/tervane-") + QString::number(::geteuid());

    const QByteArray name = QFile::encodeName(folder);
    // EEXIST is no failure yet, since the folder may be left from an earlier call. The check that
    // follows decides whether it can be used.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return FileError::fromErrno(folder, errno);
    if (!isPrivateFolder(name)) {
        return FileError(folder, QCoreApplication::translate("PrivateTemporaryFolder",
                                                             "Not a private folder of this user"));
    }
    return folder;
}

FileResult<QString> PrivateTemporaryFolder::newPath() {
    FileResult<QString> folder = path();
    if (!folder)
        return folder;
    // 128 random bits: a name nobody has used, and nobody else can create one in the folder.
    return folder.value() + QLatin1Char('/') + randomName(QStringLiteral("tmp-"));
}

FileResult<QString> PrivateTemporaryFolder::createFile() {
    return createFile(QByteArray());
}

FileResult<QString> PrivateTemporaryFolder::createFile(const QByteArray &contents) {
    FileResult<QString> folder = path();
    if (!folder)
        return folder;
    // Only a name already taken leads to another try; other errors return at once. O_EXCL makes
    // the check and the creation one step.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString file = folder.value() + QLatin1Char('/') + randomName(QStringLiteral("tmp-"));
        FileDescriptor created(::open(QFile::encodeName(file).constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
        if (created.isValid()) {
            int code = created.writeAll(contents);
            // The file is closed even after a failed write, but the error of close() counts only
            // when the write went well.
            if (const int closed = created.close(); !code)
                code = closed;
            if (!code)
                return file;
            ::unlink(QFile::encodeName(file).constData());
            return FileError::fromErrno(file, code);
        }
        if (errno != EEXIST)
            return FileError::fromErrno(file, errno);
    }
    return FileError::fromErrno(folder.value(), EEXIST);
}

#include "platform/files/StateFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes the folder, or narrows an existing one of ours to the owner. A link is followed only where
// `mayBeLink` (the state folder itself, which dotfile managers link elsewhere), and only to a
// folder of this user that nobody else may write: another could plant files or links in it.
std::optional<FileError> makePrivateFolder(const QString &folder, bool mayBeLink) {
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return FileError::fromErrno(folder, errno);
    struct stat info;
    if (::lstat(name.constData(), &info) != 0)
        return FileError::fromErrno(folder, errno);
    if (S_ISLNK(info.st_mode)) {
        if (!mayBeLink)
            return FileError(folder, QCoreApplication::translate("StateFolder", "A link, not a folder"));
        if (::stat(name.constData(), &info) != 0)
            return FileError::fromErrno(folder, errno);
        if (S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 022) != 0)
            return FileError(folder, QCoreApplication::translate("StateFolder",
                                                                 "A link to a folder that others may write"));
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return FileError(folder, QCoreApplication::translate("StateFolder", "Not a folder of this user"));
    if ((info.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0)
        return FileError::fromErrno(folder, errno);
    return std::nullopt;
}

} // namespace

QString StateFolder::path() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG folder is not to be trusted: it would change with the working folder.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Tervane");
}

QString StateFolder::path(const QString &name) {
    return path() + QLatin1Char('/') + name;
}

FileResult<QString> StateFolder::make(const QString &name) {
    const QString folder = path();
    // The folders above are the desktop's; they get its usual modes.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    if (std::optional<FileError> failed = makePrivateFolder(folder, true))
        return *failed;
    if (name.isEmpty())
        return folder;
    const QString inner = path(name);
    if (std::optional<FileError> failed = makePrivateFolder(inner, false))
        return *failed;
    return inner;
}

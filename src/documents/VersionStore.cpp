#include "documents/VersionStore.h"

#include "platform/core/Localized.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>
#include <mutex>
#include <unistd.h>

namespace {

// The time a version's name starts with, so that name order is age order: versions this process
// makes within one millisecond (of any files) get a sequence number after it, in the order made,
// and a clock put back does not reorder them.
QString versionTime() {
    static std::mutex mutex;
    static QString last;
    static int sequence = 0;
    const QString now = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz'Z'"));
    const std::lock_guard lock(mutex);
    if (now > last) {
        last = now;
        sequence = 0;
        return now;
    }
    return last + QStringLiteral("~%1").arg(++sequence, 4, 10, QLatin1Char('0'));
}

// `attempt` tells apart a name another process took, and sorts after it.
QString versionName(const QFileInfo &file, int attempt = 0) {
    QString time = versionTime();
    if (attempt > 0)
        time += QStringLiteral("~%1").arg(attempt, 4, 10, QLatin1Char('0'));
    const QString path = file.exists() ? file.canonicalFilePath() : file.absoluteFilePath();
    const QByteArray hash =
        QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return time + QLatin1Char('-') + QString::fromLatin1(hash) + QLatin1Char('-') + file.fileName();
}

} // namespace

VersionStore::VersionStore(QString folder, qint64 byteLimit)
    : m_folder(std::move(folder))
    , m_byteLimit(byteLimit) {}

VersionStore &VersionStore::shared() {
    static VersionStore store(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                  QStringLiteral("/Tervane/versions"),
                              defaultByteLimit);
    return store;
}

std::optional<FileError> VersionStore::makeFolder() const {
    // The copies are the user's texts: only the user may read them.
    if (!QDir().mkpath(m_folder) ||
        !QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return FileError(m_folder,
                         LString(QStringLiteral("The folder for earlier versions cannot be made.")));
    return std::nullopt;
}

std::optional<FileError> VersionStore::keep(const QString &path, bool linkable, QString *linked) {
    const QFileInfo file(path);
    if (!file.isFile())
        return std::nullopt;
    const QString canonical = file.canonicalFilePath();
    QMutexLocker lock(&m_mutex);
    if (m_kept.contains(canonical))
        return std::nullopt;
    if (std::optional<FileError> error = makeFolder())
        return error;
    const QString name = versionName(file);
    const QString versionPath = m_folder + QLatin1Char('/') + name;
    // A link costs nothing whatever the file's size. It keeps the file's own mode (a change would
    // reach the file while it is still in place); the folder is the user's alone. Another file
    // system, or one without links, takes a copy.
    if (linkable &&
        ::link(QFile::encodeName(canonical).constData(), QFile::encodeName(versionPath).constData()) == 0) {
        if (linked)
            *linked = name;
    } else {
        QFile source(path);
        if (!source.copy(versionPath))
            return FileError(path, source.errorString());
        QFile::setPermissions(versionPath, QFile::ReadOwner | QFile::WriteOwner);
    }
    m_kept.insert(canonical);
    m_sessionVersions.insert(name);
    removeOldest();
    return std::nullopt;
}

std::optional<FileError> VersionStore::keepContents(const QString &path, const QByteArray &contents) {
    QMutexLocker lock(&m_mutex);
    if (std::optional<FileError> error = makeFolder())
        return error;
    QString name = versionName(QFileInfo(path));
    for (int attempt = 1; attempt < 100 && QFileInfo::exists(m_folder + QLatin1Char('/') + name); ++attempt)
        name = versionName(QFileInfo(path), attempt);
    const QString versionPath = m_folder + QLatin1Char('/') + name;
    QFile version(versionPath);
    // The folder is the user's alone, so the moment before the mode is set exposes nothing.
    if (!version.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !version.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
        version.write(contents) != contents.size() || !version.flush()) {
        const QString reason = version.errorString();
        version.remove();
        return FileError(versionPath, reason);
    }
    m_sessionVersions.insert(name);
    removeOldest();
    return std::nullopt;
}

void VersionStore::dropLinked(const QString &path, const QString &name) {
    QMutexLocker lock(&m_mutex);
    QFile::remove(m_folder + QLatin1Char('/') + name);
    m_sessionVersions.remove(name);
    m_kept.remove(QFileInfo(path).canonicalFilePath());
}

void VersionStore::noteOverwrittenWithoutCopy(const QString &path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return;
    QMutexLocker lock(&m_mutex);
    m_kept.insert(canonical);
}

void VersionStore::removeOldest() {
    // Names start with the time, so name order is age order.
    const QFileInfoList versions = QDir(m_folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    qint64 total = 0;
    for (const QFileInfo &version : versions)
        total += version.size();
    for (const QFileInfo &version : versions) {
        if (total <= m_byteLimit)
            break;
        if (m_sessionVersions.contains(version.fileName()))
            continue;
        if (QFile::remove(version.filePath()))
            total -= version.size();
    }
}

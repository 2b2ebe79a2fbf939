#include "documents/VersionStore.h"

#include "platform/core/Localized.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>

namespace {

QString versionName(const QFileInfo &file) {
    const QString time = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz'Z'"));
    const QByteArray hash =
        QCryptographicHash::hash(file.canonicalFilePath().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(12);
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

std::optional<FileError> VersionStore::keep(const QString &path) {
    const QFileInfo file(path);
    if (!file.isFile())
        return std::nullopt;
    const QString canonical = file.canonicalFilePath();
    QMutexLocker lock(&m_mutex);
    if (m_kept.contains(canonical))
        return std::nullopt;
    // The copies are the user's texts: only the user may read them.
    if (!QDir().mkpath(m_folder) ||
        !QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return FileError(m_folder,
                         LString(QStringLiteral("The folder for earlier versions cannot be made.")));
    const QString name = versionName(file);
    const QString versionPath = m_folder + QLatin1Char('/') + name;
    QFile source(path);
    if (!source.copy(versionPath))
        return FileError(path, source.errorString());
    QFile::setPermissions(versionPath, QFile::ReadOwner | QFile::WriteOwner);
    m_kept.insert(canonical);
    removeOldest(name);
    return std::nullopt;
}

void VersionStore::removeOldest(const QString &keptName) {
    // Names start with the time, so name order is age order.
    const QFileInfoList versions = QDir(m_folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    qint64 total = 0;
    for (const QFileInfo &version : versions)
        total += version.size();
    for (const QFileInfo &version : versions) {
        if (total <= m_byteLimit)
            break;
        if (version.fileName() == keptName)
            continue;
        if (QFile::remove(version.filePath()))
            total -= version.size();
    }
}

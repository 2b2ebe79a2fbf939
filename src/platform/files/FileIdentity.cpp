/*
 * Takes a snapshot of a file's metadata and compares two snapshots to tell whether the file
 * changed. ofPath fills the fields with one statx call and adds a SHA-256 of the contents only
 * when asked and when both times fall on whole seconds. Comparison looks at the metadata first and
 * at the hashes last. The time resolution is shared by the whole process and affects snapshots
 * taken after it is set.
 */
#include "platform/files/FileIdentity.h"

#include "platform/files/FileReader.h"

#include <QCryptographicHash>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

std::atomic<qint64> timeResolution = 1;
constexpr qint64 nanosecondsPerSecond = 1000000000;
constexpr qsizetype hashBlockSize = 1 << 20;

qint64 nanosecondsOf(const struct statx_timestamp &time) {
    const qint64 exact = qint64(time.tv_sec) * nanosecondsPerSecond + time.tv_nsec;
    const qint64 resolution = timeResolution.load();
    // Rounds down to the resolution for times after the epoch: 1700000000 ns at a resolution of
    // 1000000000 becomes 1000000000. At 1 the remainder is 0 and nothing changes.
    return exact - exact % resolution;
}

std::optional<QByteArray> hashOf(const QString &path) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const FileResult<qint64> read = FileReader::readInBlocks(
        path, std::numeric_limits<qint64>::max(), hashBlockSize, [&hash](const char *data, qsizetype size) {
            hash.addData(data, int(size));
            return true;
        });
    if (!read)
        return std::nullopt;
    return hash.result();
}

} // namespace

FileIdentity FileIdentity::ofPath(const QString &path, Hashing hashing) {
    FileIdentity identity;
    struct statx info;
    // On any failure the identity keeps its defaults, with exists false, so two unreachable paths
    // compare equal.
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BASIC_STATS, &info) != 0)
        return identity;
    identity.exists = true;
    identity.device = quint64(makedev(info.stx_dev_major, info.stx_dev_minor));
    identity.inode = info.stx_ino;
    identity.size = qint64(info.stx_size);
    identity.modifiedNanoseconds = nanosecondsOf(info.stx_mtime);
    identity.changedNanoseconds = nanosecondsOf(info.stx_ctime);
    // The type check keeps folders and devices from being read. If reading fails, the hash stays
    // empty.
    if (hashing == Hashing::whenTimesAreCoarse && identity.hasCoarseTimes() && S_ISREG(info.stx_mode))
        identity.contentsHash = hashOf(path);
    return identity;
}

QDateTime FileIdentity::modificationDate() const {
    if (!exists)
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(modifiedNanoseconds / 1000000);
}

bool FileIdentity::hasCoarseTimes() const noexcept {
    return modifiedNanoseconds % nanosecondsPerSecond == 0 && changedNanoseconds % nanosecondsPerSecond == 0;
}

bool FileIdentity::hasSameAttributes(const FileIdentity &other) const noexcept {
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           modifiedNanoseconds == other.modifiedNanoseconds && changedNanoseconds == other.changedNanoseconds;
}

bool FileIdentity::isSameVersion(const FileIdentity &other) const noexcept {
    if (!hasSameAttributes(other))
        return false;
    // A hash missing on either side cannot prove a difference, so the equal attributes decide.
    return !contentsHash || !other.contentsHash || *contentsHash == *other.contentsHash;
}

void FileIdentity::setTimeResolution(qint64 nanoseconds) {
    // At least 1, because nanosecondsOf divides by this value.
    timeResolution = std::max<qint64>(nanoseconds, 1);
}

#include "platform/files/SaveJournal.h"

#include "platform/files/SaveRecovery.h"
#include "platform/files/StateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// "<process>.lock", "<process>-<n>.save", and "<process>-<n>.new" while a record is replaced.
const QRegularExpression entryName(QStringLiteral("^([0-9a-f]{16})(?:\\.lock|-[0-9]+\\.(save|new))$"));
constexpr qint64 maximumRecordSize = 64 * 1024;

QByteArray processId() {
    return QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0');
}

std::optional<SaveRecord> readRecord(const QByteArray &path) {
    FileDescriptor file(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info;
    if (!file.isValid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    QByteArray bytes;
    if (file.readToEnd(bytes, info.st_size, maximumRecordSize) != 0)
        return std::nullopt;
    return SaveRecord::decoded(bytes);
}

} // namespace

SaveJournal &SaveJournal::shared() {
    static SaveJournal journal(StateFolder::path(QStringLiteral("Saves")));
    return journal;
}

SaveJournal::SaveJournal(QString folder)
    : m_folder(std::move(folder))
    , m_id(processId())
    , m_process(::getpid()) {}

SaveJournal::~SaveJournal() {
    // Every entry has ended by now; a process that is killed leaves its lock file to recover().
    if (m_lock.isValid() && m_process == ::getpid())
        ::unlink(
            QFile::encodeName(m_folder + QLatin1Char('/') + QString::fromLatin1(m_id + ".lock")).constData());
}

bool SaveJournal::holdLock() {
    if (m_process != ::getpid()) {
        m_lock.close(); // the parent's lock stays the parent's
        m_id = processId();
        m_process = ::getpid();
    }
    if (m_lock.isValid())
        return true;
    const QByteArray folder = QFile::encodeName(m_folder);
    // The user's journal is made, and checked, as everything in the state folder is: none is
    // kept where the state folder is refused.
    const QString name = QFileInfo(m_folder).fileName();
    if (m_folder == StateFolder::path(name)) {
        if (!StateFolder::make(name))
            return false;
    } else {
        QDir().mkpath(QFileInfo(m_folder).path());
        if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    const QByteArray path = folder + '/' + m_id + ".lock";
    // A recover() elsewhere may take and remove a lock file before its owner locks it: then the
    // lock is on a file no longer in the folder, and a new one is made.
    for (int attempt = 0; attempt < 4; ++attempt) {
        FileDescriptor lock(::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
        struct stat info;
        if (!lock.isValid() || ::flock(lock.get(), LOCK_EX) != 0 || ::fstat(lock.get(), &info) != 0)
            return false;
        if (info.st_nlink > 0) {
            m_lock = std::move(lock);
            return true;
        }
    }
    return false;
}

SaveJournal::Entry SaveJournal::begin() {
    const std::lock_guard<std::mutex> guard(m_mutex);
    if (!holdLock())
        return Entry(QByteArray());
    return Entry(QFile::encodeName(m_folder) + '/' + m_id + '-' + QByteArray::number(m_next++));
}

SaveJournal::Entry::Entry(QByteArray path)
    : m_path(std::move(path)) {}

SaveJournal::Entry::Entry(Entry &&other) noexcept
    : m_path(std::exchange(other.m_path, QByteArray()))
    , m_written(std::exchange(other.m_written, false)) {}

SaveJournal::Entry::~Entry() {
    remove();
}

bool SaveJournal::Entry::record(const SaveRecord &record) {
    if (m_path.isEmpty())
        return false;
    const bool durable = record.state == SaveRecord::State::complete;
    const QByteArray next = m_path + ".new";
    // Made afresh: whatever was left under the name (a link of any kind) is not written through.
    ::unlink(next.constData());
    FileDescriptor file(
        ::open(next.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600));
    bool written = file.isValid() && file.writeAll(record.encoded()) == 0 &&
                   (!durable || ::fsync(file.get()) == 0) && file.close() == 0 &&
                   ::rename(next.constData(), QByteArray(m_path + ".save").constData()) == 0;
    if (!written) {
        ::unlink(next.constData());
        return false;
    }
    m_written = true;
    // A record of a temporary only helps clear it after a kill, which the page cache survives.
    if (durable)
        FileDescriptor::syncFolder(m_path.left(m_path.lastIndexOf('/')));
    return true;
}

void SaveJournal::Entry::remove() {
    if (m_written)
        ::unlink(QByteArray(m_path + ".save").constData());
    m_written = false;
}

std::vector<FileError> SaveJournal::recover() {
    const std::lock_guard<std::mutex> guard(m_mutex);
    std::vector<FileError> torn;
    QDir folder(m_folder);
    // Records first: a process locks its file before it writes any, so a record listed here
    // whose process holds no lock belongs to a process that ended.
    QHash<QString, QStringList> entriesByProcess;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const QRegularExpressionMatch match = entryName.match(name);
        if (match.hasMatch() && match.captured(1) != QString::fromLatin1(m_id))
            entriesByProcess[match.captured(1)] << name;
    }
    for (auto process = entriesByProcess.cbegin(); process != entriesByProcess.cend(); ++process) {
        const QByteArray lockPath =
            QFile::encodeName(folder.filePath(process.key() + QStringLiteral(".lock")));
        FileDescriptor lock(::open(lockPath.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
        if (lock.isValid() && ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0)
            continue; // still running
        bool settled = true;
        for (const QString &name : process.value()) {
            const QByteArray path = QFile::encodeName(folder.filePath(name));
            if (name.endsWith(QStringLiteral(".save"))) {
                const std::optional<SaveRecord> record = readRecord(path);
                // One that does not read (a record is replaced whole, so only a damaged one) is
                // not followed, only removed.
                std::optional<FileError> failure;
                if (record && !SaveRecovery::settle(*record, QFile::encodeName(m_folder), failure)) {
                    if (failure)
                        torn.push_back(std::move(*failure));
                    settled = false;
                    continue;
                }
            }
            if (!name.endsWith(QStringLiteral(".lock")))
                ::unlink(path.constData());
        }
        if (settled && lock.isValid())
            ::unlink(lockPath.constData());
    }
    return torn;
}

#include "platform/files/DraftFile.h"

#include "platform/files/RandomName.h"
#include "platform/files/SafeSaver.h"
#include "platform/files/StateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString draftsFolderName = QStringLiteral("Drafts");

bool isDraftName(const QString &name) {
    static const QRegularExpression pattern(QStringLiteral("^draft-[0-9a-f]{32}$"));
    return pattern.match(name).hasMatch();
}

// Only a regular file of this user with no other name is a draft: a link planted under a draft's
// name (symbolic or hard) would open, and then autosave over, whatever it points to.
bool isDraftFile(const QString &path) {
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    if (S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1)
        return true;
    qWarning("Drafts: %s is not a file of this user; ignored", qPrintable(path));
    return false;
}

QByteArray lockPathOf(const QString &draft) {
    return QFile::encodeName(draft + QStringLiteral(".lock"));
}

} // namespace

DraftFile::DraftFile(QString folder, QString name)
    : m_folder(std::move(folder))
    , m_name(std::move(name)) {}

QString DraftFile::path() const {
    return m_folder + QLatin1Char('/') + m_name;
}

FileResult<std::shared_ptr<DraftFile>> DraftFile::make() {
    FileResult<QString> folder = StateFolder::make(draftsFolderName);
    if (!folder)
        return folder.error();
    // 128 random bits: no other draft, of this run or another, has the name.
    auto draft = std::make_shared<DraftFile>(folder.value(), randomName(QStringLiteral("draft-")));
    draft->hold();
    return draft;
}

std::shared_ptr<DraftFile> DraftFile::named(const QString &name) {
    if (!isDraftName(name))
        return nullptr;
    const QString folder = StateFolder::path() + QLatin1Char('/') + draftsFolderName;
    auto draft = std::make_shared<DraftFile>(folder, name);
    if (!isDraftFile(draft->path()) || !draft->hold())
        return nullptr;
    // Its holder discarded it meanwhile: what is left of its lock is nobody's.
    if (!isDraftFile(draft->path())) {
        ::unlink(lockPathOf(draft->path()).constData());
        return nullptr;
    }
    return draft;
}

std::vector<std::shared_ptr<DraftFile>> DraftFile::all() {
    const QString folder = StateFolder::path() + QLatin1Char('/') + draftsFolderName;
    // Hidden files are the safe saver's, left by a write that never finished.
    QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Time | QDir::Reversed);
    std::vector<std::shared_ptr<DraftFile>> drafts;
    for (const QFileInfo &file : files) {
        if (!isDraftName(file.fileName()))
            continue;
        if (int(drafts.size()) == maximumDrafts) {
            qWarning("Drafts: more than %d in %s, the rest is left", maximumDrafts, qPrintable(folder));
            break;
        }
        if (std::shared_ptr<DraftFile> draft = named(file.fileName()))
            drafts.push_back(std::move(draft));
    }
    return drafts;
}

std::optional<FileError> DraftFile::write(const QByteArray &data) {
    State expected = State::idle;
    if (!m_state.compare_exchange_strong(expected, State::writing))
        return std::nullopt;
    std::optional<FileError> failed = SafeSaver::replaceInOwnFolder(path(), data, 0600);
    expected = State::writing;
    // Discarded while it wrote: the removal is this thread's.
    if (!m_state.compare_exchange_strong(expected, State::idle))
        remove();
    return failed;
}

void DraftFile::discard() {
    if (m_state.exchange(State::discarded) == State::idle)
        remove();
}

bool DraftFile::hold() {
    FileDescriptor lock(
        ::open(lockPathOf(path()).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600));
    // A folder where no lock can be made (read-only) leaves the draft unguarded, as it was.
    if (!lock.isValid())
        return true;
    struct stat info;
    // A lock file without a name was removed by its holder along with its draft.
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(lock.get(), &info) != 0 || info.st_nlink == 0)
        return false;
    m_lock = std::move(lock);
    return true;
}

void DraftFile::remove() {
    // Failures to remove are ignored: at worst the text comes back once more.
    ::unlink(QFile::encodeName(path()).constData());
    // The lock goes last, held until then, so that nobody takes up the draft as it goes.
    if (m_lock.isValid())
        ::unlink(lockPathOf(path()).constData());
}

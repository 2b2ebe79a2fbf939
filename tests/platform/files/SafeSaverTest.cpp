#include "platform/files/SafeSaver.h"

#include "FilesTestFolder.h"
#include "platform/files/ExtendedAttributes.h"
#include "platform/files/SaveJournal.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray encoded(const QString &path) {
    return QFile::encodeName(path);
}

// Makes writes past a size fail with EFBIG, as a full disk fails them, for one scope.
class WriteLimit {
public:
    explicit WriteLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~WriteLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_saved{};
    void (*m_signal)(int) = nullptr;
};

TEST(SafeSaverTest, ReplacesContentsKeepingModeOwnerAndAttributes) {
    FilesTestFolder folder;
    const QString file = folder.write("file.txt", "old");
    // Tests run as root, which may give files away. chown() clears the set-user-ID bit, so it comes first.
    ASSERT_EQ(::chown(encoded(file).constData(), 1234, 5678), 0);
    ASSERT_EQ(::chmod(encoded(file).constData(), 04751), 0);
    ASSERT_EQ(ExtendedAttributes::set(file, "user.tervane.encoding", "utf-8;134217984").status,
              ExtendedAttributes::Status::done);
    ASSERT_EQ(ExtendedAttributes::set(file, "user.other", QByteArray("\0\1", 2)).status,
              ExtendedAttributes::Status::done);
    const ino_t before = FilesTestFolder::statOf(file).st_ino;

    EXPECT_EQ(SafeSaver::save(file, "new contents"), std::nullopt);

    EXPECT_EQ(FilesTestFolder::contents(file), QByteArray("new contents"));
    const struct stat after = FilesTestFolder::statOf(file);
    EXPECT_NE(after.st_ino, before) << "the old file was replaced, not rewritten";
    EXPECT_EQ(after.st_mode & 07777, 04751u);
    EXPECT_EQ(after.st_uid, 1234u);
    EXPECT_EQ(after.st_gid, 5678u);
    EXPECT_EQ(ExtendedAttributes::get(file, "user.tervane.encoding").value, QByteArray("utf-8;134217984"));
    EXPECT_EQ(ExtendedAttributes::get(file, "user.other").value, QByteArray("\0\1", 2));
    EXPECT_EQ(folder.entries(), QStringList({"file.txt"}));
}

TEST(SafeSaverTest, ANewFileGetsTheUsualModeAndNothingElseIsLeft) {
    FilesTestFolder folder;
    const mode_t saved = ::umask(027);
    const std::optional<FileError> error = SafeSaver::save(folder.path("new.txt"), "text");
    ::umask(saved);
    EXPECT_EQ(error, std::nullopt);
    EXPECT_EQ(FilesTestFolder::contents(folder.path("new.txt")), QByteArray("text"));
    EXPECT_EQ(FilesTestFolder::statOf(folder.path("new.txt")).st_mode & 0777, 0640u);
    EXPECT_EQ(folder.entries(), QStringList({"new.txt"}));
}

TEST(SafeSaverTest, SavesThroughSymbolicLinksToTheirTarget) {
    FilesTestFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.path("real")));
    const QString target = folder.write("real/target.txt", "old");
    // A chain: relative link to a relative link to the file, and a link to a file not made yet.
    ASSERT_EQ(::symlink("real/target.txt", encoded(folder.path("first")).constData()), 0);
    ASSERT_EQ(::symlink("first", encoded(folder.path("second")).constData()), 0);
    ASSERT_EQ(::symlink("real/later.txt", encoded(folder.path("dangling")).constData()), 0);

    EXPECT_EQ(SafeSaver::save(folder.path("second"), "through two links"), std::nullopt);
    EXPECT_EQ(SafeSaver::save(folder.path("dangling"), "made"), std::nullopt);

    EXPECT_TRUE(S_ISLNK(FilesTestFolder::statOf(folder.path("first")).st_mode));
    EXPECT_TRUE(S_ISLNK(FilesTestFolder::statOf(folder.path("second")).st_mode));
    EXPECT_TRUE(S_ISLNK(FilesTestFolder::statOf(folder.path("dangling")).st_mode));
    EXPECT_EQ(FilesTestFolder::contents(target), QByteArray("through two links"));
    EXPECT_EQ(FilesTestFolder::contents(folder.path("real/later.txt")), QByteArray("made"));
    EXPECT_EQ(QDir(folder.path("real")).entryList(QDir::Files | QDir::Hidden),
              QStringList({"later.txt", "target.txt"}));
}

TEST(SafeSaverTest, HardLinksAllSeeTheNewContents) {
    FilesTestFolder folder;
    const QString file = folder.write("file.txt", "old contents, longer than the new");
    ASSERT_EQ(::link(encoded(file).constData(), encoded(folder.path("other.txt")).constData()), 0);
    ASSERT_EQ(ExtendedAttributes::set(file, "user.kept", "yes").status, ExtendedAttributes::Status::done);

    for (const QByteArray &data : {QByteArray("short"), QByteArray(100000, 'x')}) {
        SCOPED_TRACE(data.size());
        EXPECT_EQ(SafeSaver::save(file, data), std::nullopt);
        EXPECT_EQ(FilesTestFolder::contents(folder.path("other.txt")), data);
        EXPECT_EQ(FilesTestFolder::statOf(file).st_ino,
                  FilesTestFolder::statOf(folder.path("other.txt")).st_ino);
        EXPECT_EQ(FilesTestFolder::statOf(file).st_nlink, nlink_t(2));
        EXPECT_EQ(ExtendedAttributes::get(folder.path("other.txt"), "user.kept").value, QByteArray("yes"));
        EXPECT_EQ(folder.entries(), QStringList({"file.txt", "other.txt"}));
    }
}

// Contents in blocks, as a save encodes them: `failAfter` blocks, then the contents cannot be made.
SafeSaver::Contents blocks(const QList<QByteArray> &pieces, int failAfter = -1) {
    return [pieces, failAfter](const SafeSaver::ByteSink &sink) {
        for (int index = 0; index < pieces.size(); ++index) {
            if (index == failAfter)
                return ECANCELED;
            if (const int error = sink(pieces[index].constData(), pieces[index].size()))
                return error;
        }
        return 0;
    };
}

// Whether a file is replaced or written in place (hard-linked), contents made as they are written
// land whole, and contents that fail midway leave the file and its folder as they were.
TEST(SafeSaverTest, ContentsMadeAsTheyAreWrittenLandWholeOrNotAtAll) {
    FilesTestFolder folder;
    const QList<QByteArray> pieces{QByteArray(70000, 'a'), "middle", QByteArray(5000, 'z')};
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "hard-linked" : "single");
        const QString file = folder.write(linked ? "linked.txt" : "single.txt", "original");
        if (linked) {
            ASSERT_EQ(::link(encoded(file).constData(), encoded(folder.path("link.txt")).constData()), 0);
        }
        const QStringList entries = folder.entries();

        const std::optional<FileError> failed = SafeSaver::save(file, blocks(pieces, 2));
        ASSERT_NE(failed, std::nullopt);
        EXPECT_EQ(failed->code(), ECANCELED);
        EXPECT_EQ(FilesTestFolder::contents(file), QByteArray("original"));
        EXPECT_EQ(folder.entries(), entries);

        EXPECT_EQ(SafeSaver::save(file, blocks(pieces)), std::nullopt);
        EXPECT_EQ(FilesTestFolder::contents(file), pieces.join());
        EXPECT_EQ(folder.entries(), entries);
    }
    EXPECT_EQ(FilesTestFolder::contents(folder.path("link.txt")), pieces.join());
}

// The earlier version is kept once the new contents are complete and before the file is touched:
// by a link where the file is replaced, by a copy where it is written in place, not at all for a
// new file. A failure to keep it fails the save; a replacement that fails after it undoes it.
TEST(SafeSaverTest, TheEarlierVersionIsKeptJustBeforeTheFileIsTouched) {
    FilesTestFolder folder;
    std::vector<bool> kept;
    bool abandoned = false;
    QString file;
    std::function<std::optional<FileError>()> alsoOnKeep = [] { return std::optional<FileError>(); };
    const SafeSaver::EarlierVersion earlier{[&](bool linkable) -> std::optional<FileError> {
                                                EXPECT_EQ(FilesTestFolder::contents(file), QByteArray("old"));
                                                kept.push_back(linkable);
                                                return alsoOnKeep();
                                            },
                                            [&] { abandoned = true; }};
    const struct {
        const char *what;
        const char *name;
        bool exists;
        bool linked;
        std::vector<bool> kept;
    } cases[] = {
        {"replaced", "single.txt", true, false, {true}},
        {"written in place", "linked.txt", true, true, {false}},
        {"new", "new.txt", false, false, {}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.what);
        kept.clear();
        file = row.exists ? folder.write(row.name, "old") : folder.path(row.name);
        if (row.linked) {
            ASSERT_EQ(::link(encoded(file).constData(), encoded(folder.path("link.txt")).constData()), 0);
        }
        EXPECT_EQ(SafeSaver::save(file, blocks({"new ", "text"}), &earlier), std::nullopt);
        EXPECT_EQ(kept, row.kept);
        EXPECT_FALSE(abandoned);
        EXPECT_EQ(FilesTestFolder::contents(file), QByteArray("new text"));
    }

    const QStringList entries = folder.entries();
    for (const char *name : {"single.txt", "linked.txt"}) {
        SCOPED_TRACE(name);
        file = folder.write(name, "old");
        alsoOnKeep = [&] { return std::optional(FileError::fromErrno(file, ENOSPC)); };
        const std::optional<FileError> failed = SafeSaver::save(file, blocks({"new"}), &earlier);
        ASSERT_NE(failed, std::nullopt);
        EXPECT_EQ(failed->code(), ENOSPC);
        EXPECT_EQ(FilesTestFolder::contents(file), QByteArray("old"));
        EXPECT_EQ(folder.entries(), entries);
    }

    // A folder put in the file's place after the version was kept makes the rename fail.
    file = folder.write("single.txt", "old");
    alsoOnKeep = [&]() -> std::optional<FileError> {
        QFile::remove(file);
        QDir().mkpath(file + QStringLiteral("/inside"));
        return std::nullopt;
    };
    const std::optional<FileError> failed = SafeSaver::save(file, blocks({"new"}), &earlier);
    ASSERT_NE(failed, std::nullopt);
    EXPECT_TRUE(abandoned);
    EXPECT_TRUE(QFileInfo(file + QStringLiteral("/inside")).isDir());
    EXPECT_EQ(folder.entries(), entries);
}

TEST(SafeSaverTest, AFailedSaveLeavesTheOriginalUntouchedAndSaysWhy) {
    FilesTestFolder folder;
    const QString file = folder.write("file.txt", "original");
    ASSERT_TRUE(QDir().mkpath(folder.path("folder")));
    const struct {
        const char *what;
        QString path;
        int code;
    } cases[] = {
        // The folder part of the path is a file.
        {"under a file", folder.path("file.txt/child.txt"), ENOTDIR},
        {"a folder", folder.path("folder"), EISDIR},
        {"missing folder", folder.path("missing/child.txt"), ENOENT},
    };
    for (const auto &one : cases) {
        SCOPED_TRACE(one.what);
        const std::optional<FileError> error = SafeSaver::save(one.path, "new");
        ASSERT_NE(error, std::nullopt);
        EXPECT_EQ(error->path(), one.path);
        EXPECT_EQ(error->code(), one.code);
        EXPECT_FALSE(error->reason().isEmpty());
    }
    EXPECT_EQ(FilesTestFolder::contents(file), QByteArray("original"));
    EXPECT_EQ(folder.entries(), QStringList({"file.txt", "folder"}));
}

TEST(SafeSaverTest, AWriteThatRunsOutOfSpaceLeavesTheOriginal) {
    FilesTestFolder folder;
    const QByteArray original(3000, 'o');
    const QByteArray larger(20000, 'n');
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "hard-linked" : "single");
        const QString file = folder.write(linked ? "linked.txt" : "single.txt", original);
        if (linked) {
            ASSERT_EQ(::link(encoded(file).constData(), encoded(folder.path("link.txt")).constData()), 0);
        }
        const QStringList entries = folder.entries();
        std::optional<FileError> error;
        {
            const WriteLimit limit(8192);
            error = SafeSaver::save(file, larger);
        }
        ASSERT_NE(error, std::nullopt);
        EXPECT_EQ(error->code(), EFBIG);
        EXPECT_EQ(FilesTestFolder::contents(file), original);
        EXPECT_EQ(folder.entries(), entries);
    }
    EXPECT_EQ(FilesTestFolder::contents(folder.path("link.txt")), original);
}

// A file we may write in a folder that takes no new file (a shared or read-only folder) is written
// in place, the new contents kept in the save journal's folder meanwhile and gone after.
TEST(SafeSaverTest, AFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
    FilesTestFolder folder;
    const QString file = folder.write("shared.txt", "old contents");
    const struct stat before = FilesTestFolder::statOf(file);
    const QString journal = SaveJournal::shared().folder();
    QByteArray kept;
    {
        const ClosedFolder closed(folder.path("."));
        if (!closed)
            GTEST_SKIP() << "cannot make a folder that takes no new entries here";
        SafeSaver::setStageObserver([&](SafeSaver::Stage stage) {
            if (stage != SafeSaver::Stage::recorded)
                return;
            for (const QString &name :
                 QDir(journal).entryList({QStringLiteral(".tervane-save-*")}, QDir::Files | QDir::Hidden))
                kept = FilesTestFolder::contents(QDir(journal).filePath(name));
        });
        EXPECT_EQ(SafeSaver::save(file, "new"), std::nullopt);
        SafeSaver::setStageObserver({});
    }
    EXPECT_EQ(kept, QByteArray("new"));
    EXPECT_EQ(FilesTestFolder::contents(file), QByteArray("new"));
    EXPECT_EQ(FilesTestFolder::statOf(file).st_ino, before.st_ino);
    EXPECT_EQ(folder.entries(), QStringList{"shared.txt"});
    // Nothing but the process's own lock.
    EXPECT_EQ(QDir(journal).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("[^k]$")),
              QStringList{});
}

// Saves as an unprivileged user: in a child process that became "nobody" when the tests run as
// root. Answers the error code the save ended with (0: saved), or nothing when that user is missing.
std::optional<int> saveUnprivileged(const QString &path, const QByteArray &data, const passwd &user) {
    if (::geteuid() != 0) {
        const std::optional<FileError> error = SafeSaver::save(path, data);
        return error ? error->code() : 0;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(user.pw_gid) != 0 || ::setuid(user.pw_uid) != 0)
            ::_exit(255);
        const std::optional<FileError> error = SafeSaver::save(path, data);
        ::_exit(error ? (error->code() & 0x7f) : 0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 255)
        return std::nullopt;
    return WEXITSTATUS(status);
}

TEST(SafeSaverTest, AnUnprivilegedSaveNeverReplacesWhatItMayNotWriteNorGivesAFileAway) {
    const passwd *found = ::geteuid() == 0 ? ::getpwnam("nobody") : ::getpwuid(::geteuid());
    if (!found)
        GTEST_SKIP() << "no unprivileged user to save as";
    const passwd user = *found;
    // A folder of the unprivileged user's own, reachable by it.
    QTemporaryDir root(QStringLiteral("/tmp/tervane-unprivileged-XXXXXX"));
    ASSERT_TRUE(root.isValid());
    ASSERT_EQ(::chmod(encoded(root.path()).constData(), 0755), 0);
    const QString home = root.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    const auto own = [&](const QString &path, mode_t mode, bool byUser) {
        ASSERT_EQ(::chmod(encoded(path).constData(), mode), 0);
        if (::geteuid() == 0 && byUser) {
            ASSERT_EQ(::chown(encoded(path).constData(), user.pw_uid, user.pw_gid), 0);
        }
    };
    own(home, 0755, true);
    const bool foreignFiles = ::geteuid() == 0; // only root can make a file another user's
    const struct {
        const char *name;
        mode_t mode;
        bool usersFile;
        int code;     // of the save
        bool written; // in place when not replaced: the same file, its owner kept
        bool replaced;
    } cases[] = {
        {"own.txt", 0644, true, 0, true, true},
        {"read-only.txt", 0444, true, EACCES, false, false},
        {"foreign read-only.txt", 0644, false, EACCES, false, false},
        {"foreign writable.txt", 0666, false, 0, true, false},
    };
    for (const auto &one : cases) {
        SCOPED_TRACE(one.name);
        if (!one.usersFile && !foreignFiles)
            continue;
        const QString file = QDir(home).filePath(QString::fromLatin1(one.name));
        {
            QFile made(file);
            ASSERT_TRUE(made.open(QIODevice::WriteOnly));
            made.write("old");
        }
        own(file, one.mode, one.usersFile);
        const struct stat before = FilesTestFolder::statOf(file);
        const std::optional<int> code = saveUnprivileged(file, "new", user);
        if (!code)
            GTEST_SKIP() << "cannot become the unprivileged user";
        EXPECT_EQ(*code, one.code);
        const struct stat after = FilesTestFolder::statOf(file);
        EXPECT_EQ(FilesTestFolder::contents(file), one.written ? QByteArray("new") : QByteArray("old"));
        EXPECT_EQ(after.st_ino != before.st_ino, one.replaced);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
    // A folder it may not write, where it has no state folder to keep the new contents in while
    // it writes in place either (the tests' is root's), refuses the save and keeps the file.
    const QString file = QDir(home).filePath(QStringLiteral("own.txt"));
    own(home, 0555, true);
    const std::optional<int> code = saveUnprivileged(file, "newer", user);
    own(home, 0755, true);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, EACCES);
    EXPECT_EQ(FilesTestFolder::contents(file), QByteArray("new"));
    EXPECT_EQ(QDir(home).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tervane-save")),
              QStringList());
}

} // namespace

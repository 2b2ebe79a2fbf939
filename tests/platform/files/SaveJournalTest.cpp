/*
 * Ends saves part way in forked child processes, runs the journal's recovery in the parent as the
 * next start would, and checks which contents the files then hold. A stage observer set in the
 * child stops the save at a known point; the parent waits for the child to end, or for a byte in a
 * pipe where the save has to be still running. These tests share the folder of
 * SaveJournal::shared(), so a record left by one would show up in another. The last two need no
 * child: they build SaveRecords by hand, and the recovery there gets a journal folder of its own.
 */
#include "platform/files/SaveJournal.h"

#include "FilesTestFolder.h"
#include "platform/files/SafeSaver.h"
#include "platform/files/SaveRecovery.h"

#include <QDir>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray encoded(const QString &path) {
    return QFile::encodeName(path);
}

QStringList recordsIn(const QString &folder) {
    return QDir(folder).entryList({QStringLiteral("*.save"), QStringLiteral("*.new")}, QDir::Files);
}

// The names start with a dot, so without QDir::Hidden the list would be empty whatever was left
// behind. A link to an existing file counts as a file here.
QStringList temporariesIn(const QString &folder) {
    return QDir(folder).entryList({QStringLiteral(".tervane-save-*")}, QDir::Files | QDir::Hidden);
}

quint64 inodeOf(const QString &path) {
    return FilesTestFolder::statOf(path).st_ino;
}

// Where a child process saving a file ends: at a stage of the save, or (mid-write) killed by the
// kernel part way through writing the target, as a crash would end it.
struct Crash {
    SafeSaver::Stage stage;
    bool midWrite = false;
};

// Saves in a child process that ends at the crash; answers how the child ended.
int saveAndCrash(const QString &file, const QByteArray &data, Crash crash, qint64 tornAt) {
    const pid_t child = ::fork();
    if (child == 0) {
        SafeSaver::setStageObserver([&](SafeSaver::Stage stage) {
            if (stage != crash.stage)
                return;
            // _exit() runs no destructors and no exit handlers, so nothing gets the chance to tidy
            // up, as in a crash.
            if (!crash.midWrite)
                ::_exit(0);
            // Writes past tornAt now end the process with SIGXFSZ, leaving the target torn there.
            const rlimit none{0, 0};
            ::setrlimit(RLIMIT_CORE, &none);
            // The default action has to be in force: with SIGXFSZ ignored, the write would fail
            // with EFBIG and the save could clean up after itself.
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            // Lowered only now, at the stage: a limit set before the save would stop the equally
            // long copy first. With 100000, that many of the 300000 bytes reach the target.
            limit.rlim_cur = rlim_t(tornAt);
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        SafeSaver::save(file, data);
        ::_exit(3); // the crash never came
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(SaveJournalTest, AfterACrashAtAnyPointOfASaveEveryNameHoldsTheOldOrTheNewContents) {
    const QByteArray old(300000, 'o');
    const QByteArray wanted(300000, 'n');
    const struct {
        const char *what;
        bool linked; // written in place, else renamed over
        bool closed; // in a folder that takes no new file: written in place, its copy in the journal
        Crash crash;
        // The turning point is the rename or, in place, the complete record: before it the old
        // contents stay, from it on the new ones win, even if the target is torn.
        bool saved; // the new contents once the next start has run
    } cases[] = {
        {"renamed, temporary written", false, false, {SafeSaver::Stage::temporaryWritten}, false},
        {"renamed, after the rename", false, false, {SafeSaver::Stage::written}, true},
        {"in place, copy written", true, false, {SafeSaver::Stage::temporaryWritten}, false},
        {"in place, journal complete", true, false, {SafeSaver::Stage::recorded}, true},
        {"in place, mid-write", true, false, {SafeSaver::Stage::recorded, true}, true},
        {"in place, written", true, false, {SafeSaver::Stage::written}, true},
        {"closed folder, copy written", false, true, {SafeSaver::Stage::temporaryWritten}, false},
        {"closed folder, mid-write", false, true, {SafeSaver::Stage::recorded, true}, true},
        {"closed folder, written", false, true, {SafeSaver::Stage::written}, true},
    };
    const QString journal = SaveJournal::shared().folder();
    for (const auto &one : cases) {
        SCOPED_TRACE(one.what);
        FilesTestFolder folder;
        const QString file = folder.write("file.txt", old);
        QStringList names{"file.txt"};
        if (one.linked) {
            ASSERT_EQ(::link(encoded(file).constData(), encoded(folder.path("link.txt")).constData()), 0);
            names << "link.txt";
        }
        // Declared after folder, so it is destroyed first. It lives through the recovery too,
        // which has to finish the file while its folder still takes no new entries.
        std::optional<ClosedFolder> closed;
        if (one.closed) {
            closed.emplace(folder.path("."));
            // A skip returns from the whole test; the closed folders stand last in the table, so
            // the other rows have been checked by then.
            if (!*closed)
                GTEST_SKIP() << "cannot make a folder that takes no new entries here";
        }

        const int status = saveAndCrash(file, wanted, one.crash, 100000);
        if (one.crash.midWrite) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
            // Shows that there is something to repair: 100000 new bytes, then the 200000 old ones
            // still in place. Without it, a child killed before it touched the file would pass
            // too.
            EXPECT_EQ(FilesTestFolder::contents(file), wanted.left(100000) + old.mid(100000)) << "not torn";
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        SaveJournal::shared().recover();

        for (const QString &name : names)
            EXPECT_EQ(FilesTestFolder::contents(folder.path(name)), one.saved ? wanted : old)
                << name.toStdString();
        EXPECT_EQ(folder.entries(), names);
        EXPECT_EQ(recordsIn(journal), QStringList());
        EXPECT_EQ(temporariesIn(journal), QStringList());
    }
}

TEST(SaveJournalTest, ASaveStillRunningInAnotherProcessIsLeftToIt) {
    FilesTestFolder folder;
    const QString file = folder.write("file.txt", "old");
    ASSERT_EQ(::link(encoded(file).constData(), encoded(folder.path("link.txt")).constData()), 0);
    // The child writes a byte once its record is complete and then stops, so the recovery below is
    // sure to meet a live save rather than race it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        SafeSaver::setStageObserver([&](SafeSaver::Stage stage) {
            if (stage != SafeSaver::Stage::recorded)
                return;
            ::write(ready[1], "r", 1);
            ::pause(); // until killed
        });
        SafeSaver::save(file, "new");
        ::_exit(3);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);

    SaveJournal::shared().recover();
    // The hard link makes this an in-place save, so the copy lies beside the file. Were it removed
    // now, the save could not be finished after the kill below.
    EXPECT_EQ(temporariesIn(folder.path(".")).size(), 1);
    EXPECT_EQ(recordsIn(SaveJournal::shared().folder()).size(), 1);

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The child has been waited for, so its process is gone and the save is free to be completed.
    // Reading through link.txt shows that the shared inode was written, not a new file put under
    // one name.
    SaveJournal::shared().recover();
    EXPECT_EQ(FilesTestFolder::contents(folder.path("link.txt")), QByteArray("new"));
    EXPECT_EQ(folder.entries(), QStringList({"file.txt", "link.txt"}));
    EXPECT_EQ(recordsIn(SaveJournal::shared().folder()), QStringList());
}

TEST(SaveJournalTest, ASaveKilledOnAFolderThatIsNotThereAtTheNextStartIsFinishedOnceItIs) {
    // A disk or share mounted only after the editor started.
    FilesTestFolder folder;
    const QByteArray old(300000, 'o');
    const QByteArray wanted(300000, 'n');
    ASSERT_TRUE(QDir().mkpath(folder.path("share")));
    const QString file = folder.write("share/file.txt", old);
    ASSERT_EQ(::link(encoded(file).constData(), encoded(folder.path("share/link.txt")).constData()), 0);
    const int status = saveAndCrash(file, wanted, {SafeSaver::Stage::recorded, true}, 100000);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;

    // Renaming the folder stands for the unmounting: the recorded paths lead nowhere, though the
    // file and its copy are intact. The record must stay, since without it the torn file could not
    // be finished later.
    ASSERT_TRUE(QDir().rename(folder.path("share"), folder.path("unmounted")));
    SaveJournal::shared().recover();
    EXPECT_EQ(recordsIn(SaveJournal::shared().folder()).size(), 1);

    // A rename keeps the inode numbers, so the record still fits the files.
    ASSERT_TRUE(QDir().rename(folder.path("unmounted"), folder.path("share")));
    SaveJournal::shared().recover();
    EXPECT_EQ(FilesTestFolder::contents(folder.path("share/link.txt")), wanted);
    EXPECT_EQ(QDir(folder.path("share")).entryList(QDir::Files | QDir::Hidden),
              QStringList({"file.txt", "link.txt"}));
    EXPECT_EQ(recordsIn(SaveJournal::shared().folder()), QStringList());
}

TEST(SaveJournalTest, ATornFileTheStartCannotFinishIsToldOfAndFinishedAtTheNextStart) {
    FilesTestFolder folder;
    const QByteArray old(300000, 'o');
    const QByteArray wanted(300000, 'n');
    const QString file = folder.write("file.txt", old);
    ASSERT_EQ(::link(encoded(file).constData(), encoded(folder.path("link.txt")).constData()), 0);
    const int status = saveAndCrash(file, wanted, {SafeSaver::Stage::recorded, true}, 100000);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;

    // A start whose writes fail part way, as on a full disk: what it answers, in a pipe.
    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // Ignored, unlike in saveAndCrash: the writes are to fail with EFBIG, and the recovery is
        // to live on and report it.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Between the tear at 100000 and the full 300000: the recovery can begin to write but
        // cannot reach the end.
        limit.rlim_cur = 150000;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        QByteArray told;
        for (const FileError &torn : SaveJournal::shared().recover())
            told += torn.message().toUtf8() + '\n';
        ::_exit(::write(answer[1], told.constData(), size_t(told.size())) == told.size() ? 0 : 1);
    }
    ::close(answer[1]);
    QByteArray told;
    char chunk[4096];
    // The loop ends at the end of the pipe, which comes when the child exits, because this process
    // has closed its own writing end. Reading before waitpid() keeps a long answer from blocking
    // the child.
    for (ssize_t got; (got = ::read(answer[0], chunk, sizeof chunk)) > 0;)
        told.append(chunk, int(got));
    ::close(answer[0]);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);

    // One file, named with where its new contents are, which stay for the next start.
    EXPECT_EQ(told.count('\n'), 1) << told.constData();
    EXPECT_TRUE(told.startsWith(encoded(file) + ':')) << told.constData();
    const QStringList temporaries = temporariesIn(folder.path("."));
    ASSERT_EQ(temporaries.size(), 1);
    EXPECT_TRUE(told.contains(encoded(folder.path(temporaries.front())))) << told.constData();
    EXPECT_EQ(recordsIn(SaveJournal::shared().folder()).size(), 1);

    // This process has no lowered limit, so the same record now leads to a finished file and
    // nothing is reported.
    EXPECT_TRUE(SaveJournal::shared().recover().empty());
    EXPECT_EQ(FilesTestFolder::contents(folder.path("link.txt")), wanted);
    EXPECT_EQ(folder.entries(), QStringList({"file.txt", "link.txt"}));
    EXPECT_EQ(recordsIn(SaveJournal::shared().folder()), QStringList());
}

// A full or broken state folder must not block saving files elsewhere.
TEST(SaveJournalTest, AJournalThatCannotBeWrittenLeavesSavesWorking) {
    FilesTestFolder folder;
    const QString single = folder.write("single.txt", "old");
    const QString linked = folder.write("linked.txt", "old");
    ASSERT_EQ(::link(encoded(linked).constData(), encoded(folder.path("link.txt")).constData()), 0);
    const QString journal = SaveJournal::shared().folder();
    ASSERT_TRUE(QDir().mkpath(journal));
    ASSERT_TRUE(QDir().rename(journal, journal + ".away"));
    folder.write(journal, "a file where the folder should be");

    // In a child, whose journal starts afresh as a new process's does.
    const pid_t child = ::fork();
    // A returned FileError counts as true, so either failure exits with 1. The two files cover
    // both ways of saving: replaced, and written in place for the hard link.
    if (child == 0)
        ::_exit(SafeSaver::save(single, "new") || SafeSaver::save(linked, "new") ? 1 : 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    QFile::remove(journal);
    ASSERT_TRUE(QDir().rename(journal + ".away", journal));

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(FilesTestFolder::contents(single), QByteArray("new"));
    EXPECT_EQ(FilesTestFolder::contents(folder.path("link.txt")), QByteArray("new"));
    EXPECT_EQ(folder.entries(), QStringList({"link.txt", "linked.txt", "single.txt"}));
}

TEST(SaveJournalTest, RecordsRoundTripAnyPathAndRefuseAnythingElse) {
    SaveRecord record;
    record.state = SaveRecord::State::complete;
    // A newline would break a record kept in lines, %41 must come back as those three characters
    // and not as A, and the byte ff is not valid UTF-8, so paths have to be handled as bytes.
    record.target = QByteArray("/a b/line\nbreak %41 \xff.txt");
    record.temporary = QByteArray("/a b/.tervane-save-1f");
    record.size = 12;
    record.targetInode = 8;
    record.temporaryInode = 9;
    const std::optional<SaveRecord> back = SaveRecord::decoded(record.encoded());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->state, record.state);
    EXPECT_EQ(back->target, record.target);
    EXPECT_EQ(back->temporary, record.temporary);
    EXPECT_EQ(back->size, 12);
    EXPECT_EQ(back->targetInode, 8u);
    EXPECT_EQ(back->temporaryInode, 9u);

    const QByteArray whole = record.encoded();
    // In turn: the last four bytes cut, the fields from size on missing, a negative size, a size
    // given twice, an unknown state and an unknown format number. replace() edits in place, hence
    // the copies of whole.
    for (const QByteArray &broken :
         {whole.left(whole.size() - 4), whole.left(whole.indexOf("size")) + "end\n",
          QByteArray(whole).replace("size 12", "size -1"),
          QByteArray(whole).replace("size 12", "size 12\nsize 13"),
          QByteArray(whole).replace("state complete", "state done"),
          QByteArray(whole).replace("tervane-save-record 1", "tervane-save-record 2")}) {
        SCOPED_TRACE(broken.constData());
        EXPECT_FALSE(SaveRecord::decoded(broken).has_value());
    }
}

// A record is data on disk: whatever it names, the recovery keeps to its own files.
TEST(SaveJournalTest, TheRecoveryFollowsARecordOnlyWithinItsRules) {
    FilesTestFolder folder;
    const QString journal = folder.path("journal");
    ASSERT_TRUE(QDir().mkpath(journal));
    int next = 0;
    const auto leave = [&](const QByteArray &bytes) {
        QFile record(QDir(journal).filePath(QStringLiteral("00000000000000aa-%1.save").arg(next++)));
        ASSERT_TRUE(record.open(QIODevice::WriteOnly));
        record.write(bytes);
    };
    // A killed in-place save of `name`: the target torn, the complete copy beside it.
    const auto crashed = [&](const QString &name, const QByteArray &contents) {
        SaveRecord record;
        record.state = SaveRecord::State::complete;
        record.target = encoded(folder.write(name, "torn"));
        // With next at 0 this is 10, in hex .tervane-save-a. Only leave() raises next, so each
        // crashed() needs its leave() before the following one, or both would share a copy.
        record.temporary = encoded(folder.path(".tervane-save-" + QString::number(next + 10, 16)));
        folder.write(QFile::decodeName(record.temporary), contents);
        // Size and inode numbers are those of the real files, so the record as returned is one the
        // recovery finishes; a case below then changes just what it wants to test.
        record.size = contents.size();
        record.targetInode = inodeOf(QFile::decodeName(record.target));
        record.temporaryInode = inodeOf(QFile::decodeName(record.temporary));
        return record;
    };

    SaveRecord finished = crashed("finished.txt", "whole");
    leave(finished.encoded());

    // The target's folder took no new file: the copy was kept in the journal's own folder.
    SaveRecord inJournal = crashed("in-journal.txt", "kept aside");
    const QString aside = QDir(journal).filePath(QStringLiteral(".tervane-save-ab"));
    ASSERT_EQ(::rename(inJournal.temporary.constData(), encoded(aside).constData()), 0);
    inJournal.temporary = encoded(aside);
    leave(inJournal.encoded());

    SaveRecord replaced = crashed("replaced.txt", "stale");
    // Made while the torn file still exists, so that it cannot get the same inode number.
    folder.write("replaced.new", "another program's");
    // The name now belongs to a different inode than the recorded one, so the copy must not be
    // written over it.
    ASSERT_EQ(::rename(encoded(folder.path("replaced.new")).constData(), replaced.target.constData()), 0);
    leave(replaced.encoded());

    SaveRecord gone = crashed("gone.txt", "orphan");
    ASSERT_EQ(::unlink(gone.target.constData()), 0);
    leave(gone.encoded());

    // A folder under its name is not the torn file either.
    SaveRecord folded = crashed("folded.txt", "folded");
    ASSERT_EQ(::unlink(folded.target.constData()), 0);
    ASSERT_TRUE(QDir().mkpath(folder.path("folded.txt")));
    leave(folded.encoded());

    SaveRecord resized = crashed("resized.txt", "longer than recorded");
    // The copy holds 20 bytes and the record says 3, so the two do not belong together: the target
    // stays torn and the copy is kept.
    resized.size = 3;
    leave(resized.encoded());

    // Named like ours, but not beside the target, or not named like ours.
    ASSERT_TRUE(QDir().mkpath(folder.path("elsewhere")));
    SaveRecord away = crashed("away.txt", "away");
    away.temporary = encoded(folder.write("elsewhere/.tervane-save-77", "not beside"));
    leave(away.encoded());
    SaveRecord foreign = crashed("foreign.txt", "foreign");
    foreign.temporary = encoded(folder.write("notes.txt", "the user's notes"));
    // In this state the record speaks of a leftover to be removed; obeyed, it would cost the user
    // notes.txt.
    foreign.state = SaveRecord::State::temporary;
    leave(foreign.encoded());
    // A NUL would cut the path short at a file that passes for ours.
    SaveRecord cut;
    cut.target = encoded(folder.path("cut.txt"));
    // The length 3 keeps the NUL in the bytes. To a system call the path ends before it and names
    // .tervane-save-cc, which has to survive.
    cut.temporary = encoded(folder.write(".tervane-save-cc", "kept")) + QByteArray("\0/x", 3);
    leave(cut.encoded());
    // A link named like a temporary is not followed.
    folder.write("victim.txt", "victim");
    SaveRecord linked;
    linked.target = encoded(folder.path("linked.txt"));
    linked.temporary = encoded(folder.path(".tervane-save-dd"));
    ASSERT_EQ(::symlink("victim.txt", linked.temporary.constData()), 0);
    leave(linked.encoded());
    // A temporary of a save killed before its rename goes.
    SaveRecord unfinished;
    unfinished.target = encoded(folder.write("unfinished.txt", "old"));
    unfinished.temporary = encoded(folder.write(".tervane-save-ee", "half"));
    leave(unfinished.encoded());
    // Bytes that cannot be decoded must not stop the recovery, and this file has to go like the
    // other records.
    leave("not a record");

    // Nothing is left torn that the user would have to hear of.
    EXPECT_TRUE(SaveJournal(journal).recover().empty());

    EXPECT_EQ(FilesTestFolder::contents(folder.path("finished.txt")), QByteArray("whole"));
    EXPECT_EQ(FilesTestFolder::contents(folder.path("in-journal.txt")), QByteArray("kept aside"));
    EXPECT_EQ(temporariesIn(journal), QStringList());
    EXPECT_EQ(FilesTestFolder::contents(folder.path("replaced.txt")), QByteArray("another program's"));
    EXPECT_EQ(FilesTestFolder::contents(folder.path("resized.txt")), QByteArray("torn"));
    EXPECT_EQ(FilesTestFolder::contents(folder.path("away.txt")), QByteArray("torn"));
    EXPECT_EQ(FilesTestFolder::contents(folder.path("elsewhere/.tervane-save-77")), QByteArray("not beside"));
    EXPECT_EQ(FilesTestFolder::contents(folder.path("notes.txt")), QByteArray("the user's notes"));
    EXPECT_EQ(FilesTestFolder::contents(folder.path(".tervane-save-cc")), QByteArray("kept"));
    EXPECT_EQ(FilesTestFolder::contents(folder.path("victim.txt")), QByteArray("victim"));
    EXPECT_TRUE(S_ISLNK(FilesTestFolder::statOf(folder.path(".tervane-save-dd")).st_mode));
    EXPECT_EQ(FilesTestFolder::contents(folder.path("unfinished.txt")), QByteArray("old"));
    // Only the temporaries of the records that are ours went: finished, replaced, gone, folded,
    // unfinished.
    const QStringList left = temporariesIn(folder.path("."));
    // The five are resized's copy, the first copies of away and foreign, which no record names any
    // more, .tervane-save-cc, and the link .tervane-save-dd, listed as a file because victim.txt
    // exists. The copy for in-journal.txt had been moved out before.
    EXPECT_EQ(left.size(), 5) << left.join(' ').toStdString();
    EXPECT_TRUE(
        left.contains(QFile::decodeName(resized.temporary.mid(resized.temporary.lastIndexOf('/') + 1))));
    // Refused records go too, so the next start does not meet them again.
    EXPECT_EQ(recordsIn(journal), QStringList());
}

} // namespace

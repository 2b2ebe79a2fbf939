/*
 * Exercises SyncFolder as a store of one JSON file per key that several instances may share. Two
 * instances on one folder, or a plain QFile, play the outside writer, and a signal spy counts the
 * announcements. Notices arrive through the event loop, so a test must call run before it counts
 * them. The remaining checks cover incomplete files, bad keys and values, and symbolic links.
 */
#include "platform/files/SyncFolder.h"

#include "FilesTestFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Runs the event loop (the folder's watcher and its settling timer) for `milliseconds`.
void run(int milliseconds) {
    // Events are handled in slices of at most 10 ms. The short sleep keeps the loop from spinning
    // when nothing is pending, and the elapsed time is checked again after each round.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

TEST(SyncFolderTest, OutsideWritesAreAnnouncedByKeyAndOwnWritesAreNot) {
    FilesTestFolder folder;
    SyncFolder here(folder.path("sync"));
    SyncFolder there(folder.path("sync"));
    QSignalSpy announced(&here, &SyncFolder::valuesChanged);

    const QVariantList list{QVariantMap{{"name", "a"}, {"count", qint64(2)}}};
    EXPECT_FALSE(here.setValue(list, "Snippets").has_value());
    // Read before the event loop has run, so a value must be visible to another instance without
    // waiting for a notice.
    EXPECT_EQ(there.value("Snippets"), QVariant(list));
    // Three settling delays leave room for the watcher to report and the timer to run out. A
    // shorter wait could let the zero count below pass merely because a notice was still on its
    // way.
    run(3 * SyncFolder::settleDelay);
    EXPECT_EQ(announced.count(), 0) << "its own write";

    EXPECT_FALSE(there.setValue(QVariantList{QVariantMap{{"name", "b"}}}, "Commands").has_value());
    run(3 * SyncFolder::settleDelay);
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.at(0).at(0).toStringList(), QStringList{"Commands"});

    // Keys are file names only; values are arrays or dictionaries.
    EXPECT_TRUE(here.setValue(list, "../escape").has_value());
    // setValue returns an error when it holds a value. The refused string must also leave the
    // stored list as it was, which the last line confirms.
    EXPECT_TRUE(here.setValue(QStringLiteral("text"), "Snippets").has_value());
    EXPECT_EQ(there.value("Snippets"), QVariant(list));
}

TEST(SyncFolderTest, AHalfWrittenFileIsNeverReadAsAValue) {
    FilesTestFolder folder;
    SyncFolder here(folder.path("sync"));
    const QVariantList list{QVariantMap{{"name", "a"}}};
    ASSERT_FALSE(here.setValue(list, "Snippets").has_value());
    QSignalSpy announced(&here, &SyncFolder::valuesChanged);
    QFile file(folder.path("sync/Snippets.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Written in place without the closing brace and bracket, so the JSON cannot be parsed. The
    // value then reads as invalid; the earlier list is not served in its stead.
    file.write("[{\"name\": \"b\"");
    file.close();
    run(3 * SyncFolder::settleDelay);
    EXPECT_EQ(announced.count(), 0);
    EXPECT_FALSE(here.value("Snippets").isValid());

    // Once complete it counts.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[{\"name\": \"b\"}]");
    file.close();
    run(3 * SyncFolder::settleDelay);
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(here.value("Snippets"), QVariant(QVariantList{QVariantMap{{"name", "b"}}}));
}

// A link in the sync folder (made by anyone who can write it) leads nowhere: it is not read, and
// a write replaces it with the value's own file.
TEST(SyncFolderTest, LinksInTheFolderAreNotReadAndAreReplacedByWrites) {
    FilesTestFolder folder;
    // The target holds a well-formed array, so an invalid value below can only come from the link
    // and not from the content.
    const QString victim = folder.write("victim.rc", "[{\"name\": \"victim\"}]");
    ASSERT_TRUE(QDir().mkpath(folder.path("sync")));
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(),
                        QFile::encodeName(folder.path("sync/Commands.json")).constData()),
              0);
    SyncFolder here(folder.path("sync"));
    EXPECT_FALSE(here.value("Commands").isValid());

    const QVariantList list{QVariantMap{{"name", "mine"}}};
    ASSERT_FALSE(here.setValue(list, "Commands").has_value());
    EXPECT_EQ(FilesTestFolder::contents(victim), QByteArray("[{\"name\": \"victim\"}]"));
    EXPECT_TRUE(S_ISREG(FilesTestFolder::statOf(folder.path("sync/Commands.json")).st_mode));
    EXPECT_EQ(here.value("Commands"), QVariant(list));
}

} // namespace

/*
 * Tests a store that keeps the earlier contents of files in a folder before saves overwrite them.
 * The store is driven in two ways: through TextFileSaver::save, which is handed the store, and
 * directly through its keep functions. Results are read back from disk, by listing the version
 * folder in name order and comparing contents, inodes and link counts. One VersionStore object
 * stands for one session, and several tests turn on what that object remembers about files it has
 * already kept.
 */
#include "documents/VersionStore.h"

#include "FileFixture.h"
#include "documents/TextFileSaver.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The struct keyword is needed to tell the type from the function ::stat, which has the same name.
struct stat statOf(const QString &path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

class VersionStoreTest : public testing::Test {
protected:
    // Lists the folder afresh on each call, so counts follow the disk. The tests take name order
    // as age order: first() is the oldest version and last() the newest.
    QStringList versionNames() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    QByteArray version(int index) const {
        return FileFixture::contents(folder + QLatin1Char('/') + versionNames().value(index));
    }

    // Has to be declared before folder, whose initializer calls files.path(): members are
    // initialised in declaration order.
    FileFixture files;
    QString folder = files.path(QStringLiteral("versions"));
};

TEST_F(VersionStoreTest, KeepsTheContentsBeforeTheFirstOverwriteOnly) {
    VersionStore versions(folder, VersionStore::defaultByteLimit);
    const QString path = files.write(QStringLiteral("notes.txt"), "original");
    ASSERT_EQ(TextFileSaver::save(path, "autosave 1", Encodings::utf8, &versions), std::nullopt);
    ASSERT_EQ(TextFileSaver::save(path, "autosave 2", Encodings::utf8, &versions), std::nullopt);
    EXPECT_EQ(FileFixture::contents(path), QByteArray("autosave 2"));
    // The second save adds no version, because this store has already kept the path once. A copy
    // of "autosave 1" would make the count 2.
    ASSERT_EQ(versionNames().size(), 1);
    EXPECT_TRUE(versionNames().first().endsWith(QStringLiteral("-notes.txt")));
    EXPECT_EQ(version(0), QByteArray("original"));
    // Versions may hold private text, so neither the group nor others may read the folder.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    // A new session keeps the file again.
    VersionStore nextSession(folder, VersionStore::defaultByteLimit);
    // The new object has no record of the path, so it keeps what is there now, "autosave 2", as a
    // second version.
    ASSERT_EQ(nextSession.keep(path), std::nullopt);
    EXPECT_EQ(versionNames().size(), 2);
}

// A file that a save replaces by a new one is kept by a link to its old inode, which nothing
// writes again; a hard-linked file, written in place, by a copy. A link whose replacement failed
// goes, and the next save keeps the file again.
TEST_F(VersionStoreTest, AReplacedFileIsKeptByALinkAWrittenOneByACopy) {
    VersionStore versions(folder, VersionStore::defaultByteLimit);
    const QString replaced = files.write(QStringLiteral("replaced.txt"), "original");
    // Has to be read before the save, which puts a new inode at this path.
    const ino_t before = statOf(replaced).st_ino;
    ASSERT_EQ(TextFileSaver::save(replaced, "saved", Encodings::utf8, &versions), std::nullopt);
    ASSERT_EQ(versionNames().size(), 1);
    EXPECT_EQ(statOf(folder + QLatin1Char('/') + versionNames().first()).st_ino, before);
    EXPECT_EQ(version(0), QByteArray("original"));
    EXPECT_EQ(FileFixture::contents(replaced), QByteArray("saved"));
    // The path now leads to a new file with a single name; a count of 2 would mean that the
    // version still shares the file being edited.
    EXPECT_EQ(statOf(replaced).st_nlink, nlink_t(1));

    const QString linked = files.write(QStringLiteral("linked.txt"), "linked original");
    const QString other = files.path(QStringLiteral("other.txt"));
    // Gives the file a second name. A save that replaced it would cut that name off from the new
    // text, so the save must write in place, and a link would then change along with it.
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(other).constData()), 0);
    ASSERT_EQ(TextFileSaver::save(linked, "linked saved", Encodings::utf8, &versions), std::nullopt);
    ASSERT_EQ(versionNames().size(), 2);
    const QString copy = folder + QLatin1Char('/') + versionNames().last();
    EXPECT_NE(statOf(copy).st_ino, statOf(linked).st_ino);
    EXPECT_EQ(FileFixture::contents(copy), QByteArray("linked original"));
    EXPECT_EQ(FileFixture::contents(other), QByteArray("linked saved"));

    const QString abandoned = files.write(QStringLiteral("abandoned.txt"), "kept twice");
    QString name;
    ASSERT_EQ(versions.keep(abandoned, true, &name), std::nullopt);
    ASSERT_FALSE(name.isEmpty());
    // Removes the link again, so the file is back to one name and the folder to two versions. It
    // must also undo the record that this session kept the file, or the keep below would add
    // nothing and the count would stay at 2.
    versions.dropLinked(abandoned, name);
    EXPECT_EQ(statOf(abandoned).st_nlink, nlink_t(1));
    EXPECT_EQ(versionNames().size(), 2);
    ASSERT_EQ(versions.keep(abandoned), std::nullopt);
    EXPECT_EQ(versionNames().size(), 3);
}

TEST_F(VersionStoreTest, ANewFileHasNothingToKeep) {
    VersionStore versions(folder, VersionStore::defaultByteLimit);
    // No error is reported for a missing file: nullopt here means that there was nothing to keep.
    EXPECT_EQ(versions.keep(files.path(QStringLiteral("new.txt"))), std::nullopt);
    EXPECT_EQ(versionNames(), QStringList());
}

TEST_F(VersionStoreTest, PastTheLimitOnlyEarlierSessionsLoseTheirOldest) {
    {
        VersionStore earlier(folder, 10);
        ASSERT_EQ(earlier.keep(files.write(QStringLiteral("a"), "aaaaaa")), std::nullopt);
        ASSERT_EQ(earlier.keep(files.write(QStringLiteral("b"), "bbbbbb")), std::nullopt);
    }
    VersionStore versions(folder, 10);
    // These 10 bytes fill the limit exactly. With either 6-byte version from the earlier session
    // the total would be 16, so both have to go.
    const QString path = files.write(QStringLiteral("c"), "original c");
    ASSERT_EQ(TextFileSaver::save(path, "autosave 1", Encodings::utf8, &versions), std::nullopt);
    // Both earlier copies went for the one this session took, and more keeping does not evict it:
    // later saves overwrite the file, so it may be the only copy of "original c".
    ASSERT_EQ(versionNames().size(), 1);
    EXPECT_EQ(version(0), QByteArray("original c"));
    // Brings this session's versions to 10 + 12 = 22 bytes, over the limit of 10, yet both stay
    // because they belong to the running session.
    ASSERT_EQ(versions.keep(files.write(QStringLiteral("d"), "dddddddddddd")), std::nullopt);
    ASSERT_EQ(TextFileSaver::save(path, "autosave 2", Encodings::utf8, &versions), std::nullopt);
    ASSERT_EQ(versionNames().size(), 2);
    EXPECT_EQ(version(0), QByteArray("original c"));
    EXPECT_EQ(version(1), QByteArray("dddddddddddd"));
}

// Name order is age order even for versions of different files made within one millisecond,
// which eviction takes oldest first.
TEST_F(VersionStoreTest, VersionsMadeInOneMillisecondSortInTheOrderMade) {
    VersionStore versions(folder, VersionStore::defaultByteLimit);
    QByteArray made;
    // Makes 20 files, each holding its own one-letter name, so the versions joined in name order
    // spell out the order in which they were made.
    for (char name = 'a'; name <= 't'; ++name) {
        ASSERT_EQ(versions.keep(files.write(QString(QLatin1Char(name)), QByteArray(1, name))), std::nullopt);
        made += name;
    }
    QByteArray kept;
    for (int index = 0; index < versionNames().size(); ++index)
        kept += version(index);
    EXPECT_EQ(kept, made);
}

TEST_F(VersionStoreTest, ContentsAreKeptEveryTimeEvenForAFileThatIsGone) {
    VersionStore versions(folder, VersionStore::defaultByteLimit);
    const QString gone = files.path(QStringLiteral("gone.txt"));
    // Unlike keep, keepContents takes the text from the caller, so it needs no file on disk, and
    // it stores a version on each call rather than once per session.
    ASSERT_EQ(versions.keepContents(gone, "first text"), std::nullopt);
    ASSERT_EQ(versions.keepContents(gone, "second text"), std::nullopt);
    ASSERT_EQ(versionNames().size(), 2);
    EXPECT_TRUE(versionNames().first().endsWith(QStringLiteral("-gone.txt")));
    EXPECT_EQ(version(0) + version(1), QByteArray("first textsecond text"));
}

TEST_F(VersionStoreTest, TheSharedStoreLivesInTheDataFolder) {
    // The expected path is built from XDG_DATA_HOME, so the test run needs that variable set.
    EXPECT_EQ(VersionStore::shared().folder(),
              QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Tervane/versions"));
}

} // namespace

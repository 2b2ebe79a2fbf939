#include "documents/VersionStore.h"

#include "FileFixture.h"
#include "documents/TextFileSaver.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class VersionStoreTest : public testing::Test {
protected:
    QStringList versionNames() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    QByteArray version(int index) const {
        return FileFixture::contents(folder + QLatin1Char('/') + versionNames().value(index));
    }

    FileFixture files;
    QString folder = files.path(QStringLiteral("versions"));
};

TEST_F(VersionStoreTest, KeepsTheContentsBeforeTheFirstOverwriteOnly) {
    VersionStore versions(folder, VersionStore::defaultByteLimit);
    const QString path = files.write(QStringLiteral("notes.txt"), "original");
    ASSERT_EQ(TextFileSaver::save(path, "autosave 1", Encodings::utf8, &versions), std::nullopt);
    ASSERT_EQ(TextFileSaver::save(path, "autosave 2", Encodings::utf8, &versions), std::nullopt);
    EXPECT_EQ(FileFixture::contents(path), QByteArray("autosave 2"));
    ASSERT_EQ(versionNames().size(), 1);
    EXPECT_TRUE(versionNames().first().endsWith(QStringLiteral("-notes.txt")));
    EXPECT_EQ(version(0), QByteArray("original"));
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    // A new session keeps the file again.
    VersionStore nextSession(folder, VersionStore::defaultByteLimit);
    ASSERT_EQ(nextSession.keep(path), std::nullopt);
    EXPECT_EQ(versionNames().size(), 2);
}

TEST_F(VersionStoreTest, ANewFileHasNothingToKeep) {
    VersionStore versions(folder, VersionStore::defaultByteLimit);
    EXPECT_EQ(versions.keep(files.path(QStringLiteral("new.txt"))), std::nullopt);
    EXPECT_EQ(versionNames(), QStringList());
}

TEST_F(VersionStoreTest, TheOldestGoOnceTheLimitIsPassed) {
    VersionStore versions(folder, 10);
    ASSERT_EQ(versions.keep(files.write(QStringLiteral("a"), "aaaaaa")), std::nullopt);
    ASSERT_EQ(versions.keep(files.write(QStringLiteral("b"), "bbbbbb")), std::nullopt);
    ASSERT_EQ(versionNames().size(), 1);
    EXPECT_EQ(version(0), QByteArray("bbbbbb"));
    // A file larger than the limit is still kept, in place of everything older.
    ASSERT_EQ(versions.keep(files.write(QStringLiteral("c"), "cccccccccccccccc")), std::nullopt);
    ASSERT_EQ(versionNames().size(), 1);
    EXPECT_EQ(version(0), QByteArray("cccccccccccccccc"));
}

TEST_F(VersionStoreTest, TheSharedStoreLivesInTheDataFolder) {
    EXPECT_EQ(VersionStore::shared().folder(),
              QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Tervane/versions"));
}

} // namespace

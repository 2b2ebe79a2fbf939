/*
 * Tests existence checks, removal and attribute reading against real files in a temporary folder.
 * Each test gets a fresh fixture, so files made by one are not seen by another. Failures are
 * checked through the system error code and path they carry.
 */
#include "pavisk/FileManager.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

namespace {

class FileManagerTest : public ::testing::Test {
protected:
    // Answers the full path, ready for building a URL. An existing file of that name is
    // overwritten.
    QString make(const QString &name, const QByteArray &data) {
        QFile file(QDir(m_folder.path()).filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(data);
        return file.fileName();
    }
    QString path(const QString &name) const { return QDir(m_folder.path()).filePath(name); }

    QTemporaryDir m_folder;
    FileManager m_manager;
};

TEST_F(FileManagerTest, TellsWhatExists) {
    // The links made next have relative targets, which resolve against the folder holding the
    // link. Existence is judged by the target, so "link" counts as existing and "dangling" does
    // not.
    make("file", "x");
    ::symlink("file", QFile::encodeName(path("link")).constData());
    ::symlink("missing", QFile::encodeName(path("dangling")).constData());
    const struct {
        QUrl url;
        bool exists;
    } cases[] = {
        {QUrl::fromLocalFile(path("file")), true},
        {QUrl::fromLocalFile(m_folder.path()), true},
        {QUrl::fromLocalFile(path("link")), true},
        {QUrl::fromLocalFile(path("dangling")), false},
        {QUrl::fromLocalFile(path("missing")), false},
        {QUrl(QStringLiteral("https://example.org/file")), false},
        {QUrl(), false},
    };
    for (const auto &one : cases) {
        SCOPED_TRACE(one.url.toString().toStdString());
        EXPECT_EQ(m_manager.fileExistsAtURL(one.url), one.exists);
    }
}

TEST_F(FileManagerTest, RemovesFilesAndSaysWhyNot) {
    const QUrl file = QUrl::fromLocalFile(make("file", "x"));
    EXPECT_EQ(m_manager.removeItemAtURL(file), std::nullopt);
    EXPECT_FALSE(QFile::exists(file.toLocalFile()));
    // The same path a second time: the file is gone, so the system reports ENOENT.
    const std::optional<FileError> again = m_manager.removeItemAtURL(file);
    ASSERT_NE(again, std::nullopt);
    EXPECT_EQ(again->code(), ENOENT);
    EXPECT_EQ(again->path(), file.toLocalFile());
    // The folder is empty by now, so the refusal comes from its being a directory, not from its
    // contents.
    EXPECT_NE(m_manager.removeItemAtURL(QUrl::fromLocalFile(m_folder.path())), std::nullopt);
    EXPECT_TRUE(QFile::exists(m_folder.path()));
}

TEST_F(FileManagerTest, ReadsSizeAndDates) {
    const QString file = make("file", QByteArray(1234, 'x'));
    // The first entry is the access time, the second the modification time: 1700000000 s plus
    // 250000 µs is 1700000000250 ms, so a result cut to whole seconds would fail below.
    const timeval times[2] = {{1700000000, 0}, {1700000000, 250000}};
    ASSERT_EQ(::utimes(QFile::encodeName(file).constData(), times), 0);
    const FileResult<FileAttributes> attributes = m_manager.attributesOfItemAtPath(file);
    ASSERT_TRUE(attributes.ok());
    EXPECT_EQ(attributes.value().size, 1234);
    EXPECT_EQ(attributes.value().modificationDate, QDateTime::fromMSecsSinceEpoch(1700000000250));
    // ext4 and tmpfs record the birth time; it lies before the forced modification date here.
    if (attributes.value().creationDate) {
        // The file was created during this test while its modification time was set back to a past
        // moment, so the birth time is the greater of the two.
        EXPECT_GT(*attributes.value().creationDate, attributes.value().modificationDate);
    }

    const FileResult<FileAttributes> missing = m_manager.attributesOfItemAtPath(path("missing"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code(), ENOENT);
}

} // namespace

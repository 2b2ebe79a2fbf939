/*
 * Reads whole files through FileReader::readAll and compares the bytes, or the error, with what
 * the test put in place. Regular files come back exactly, also through a link. Anything else must
 * give an error with the path asked for, a code and a readable reason.
 */
#include "platform/files/FileReader.h"

#include "FilesTestFolder.h"

#include <QRandomGenerator>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(FileReaderTest, ReadsWholeRegularFiles) {
    FilesTestFolder folder;
    // 307217 bytes are not a multiple of four: the fill below covers 76804 words, or 307216 bytes,
    // and the last byte stays zero. The fixed seed gives the same data on each run.
    QByteArray large(300 * 1024 + 17, '\0');
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(large.data()), large.size() / 4);
    const struct {
        const char *name;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"with-nul", QByteArray("a\0b\r\n", 5)},
        {"larger-than-one-chunk", large},
    };
    for (const auto &one : cases) {
        SCOPED_TRACE(one.name);
        const FileResult<QByteArray> read = FileReader::readAll(folder.write(one.name, one.data));
        ASSERT_TRUE(read.ok()) << read.error().message().toStdString();
        EXPECT_EQ(read.value(), one.data);
    }
}

TEST(FileReaderTest, ReadsThroughSymbolicLinks) {
    FilesTestFolder folder;
    folder.write("target", "text");
    ASSERT_EQ(::symlink("target", QFile::encodeName(folder.path("link")).constData()), 0);
    const FileResult<QByteArray> read = FileReader::readAll(folder.path("link"));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value(), QByteArray("text"));
}

// Tests run as root, so unreadable files are made of paths that cannot be files.
TEST(FileReaderTest, AnythingButARegularFileIsAnErrorWithItsReason) {
    FilesTestFolder folder;
    // Needed for the "file/child" case, where a regular file stands in the place of a folder.
    folder.write("file", "x");
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.path("fifo")).constData(), 0600), 0);
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(folder.path("dangling")).constData()), 0);
    // Code 0 marks paths where no system call failed and the type of the file alone is the reason
    // for refusing it.
    const struct {
        QString path;
        int code;
        const char *reason;
    } cases[] = {
        {folder.path("missing"), ENOENT, "No such file or directory"},
        {folder.path("dangling"), ENOENT, "No such file or directory"},
        {folder.path("file/child"), ENOTDIR, "Not a directory"},
        {folder.path(""), EISDIR, "Is a directory"},
        // A FIFO without a writer would block a plain open() for ever.
        {folder.path("fifo"), 0, "Not a regular file"},
        {QStringLiteral("/dev/null"), 0, "Not a regular file"},
        {QString(), ENOENT, "No such file or directory"},
    };
    for (const auto &one : cases) {
        SCOPED_TRACE(one.path.toStdString());
        const FileResult<QByteArray> read = FileReader::readAll(one.path);
        ASSERT_FALSE(read.ok());
        // The error names the path as the caller gave it: for the dangling link that is the link
        // and not its target "nowhere".
        EXPECT_EQ(read.error().path(), one.path);
        EXPECT_EQ(read.error().code(), one.code);
        EXPECT_EQ(read.error().reason(), QString::fromLatin1(one.reason));
    }
}

} // namespace

/*
 * Checks where the private temporary folder is placed, when it is refused, and what is made inside
 * it. The fixture points both environment variables into a test folder, and the tests then change
 * them or the folder modes to steer the choice. A private runtime folder is preferred, and
 * otherwise a folder named after the user id under $TMPDIR is used. A fallback that already stands
 * there in the wrong form must be an error for each of the three calls.
 */
#include "platform/files/PrivateTemporaryFolder.h"

#include "FilesTestFolder.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points $XDG_RUNTIME_DIR and $TMPDIR into a test folder, and back afterwards.
class PrivateTemporaryFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
        m_temp = qgetenv("TMPDIR");
        // The mode mkpath gives depends on the umask, so the runtime folder is then set to 0700
        // outright. Left open to others, it would send every test to the fallback.
        QDir().mkpath(m_folder.path("runtime"));
        QDir().mkpath(m_folder.path("temp"));
        ::chmod(QFile::encodeName(m_folder.path("runtime")).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_folder.path("runtime")));
        qputenv("TMPDIR", QFile::encodeName(m_folder.path("temp")));
    }
    void TearDown() override {
        qputenv("XDG_RUNTIME_DIR", m_runtime);
        qputenv("TMPDIR", m_temp);
    }

    // For user id 1000 this is temp/tervane-1000 in the test folder.
    QString fallback() const { return m_folder.path("temp/tervane-") + QString::number(::geteuid()); }

    FilesTestFolder m_folder;

private:
    QByteArray m_runtime;
    QByteArray m_temp;
};

TEST_F(PrivateTemporaryFolderTest, LivesUnderTheRuntimeFolderAndIsPrivate) {
    const FileResult<QString> folder = PrivateTemporaryFolder::path();
    ASSERT_TRUE(folder.ok()) << folder.error().message().toStdString();
    EXPECT_EQ(folder.value(), m_folder.path("runtime/tervane"));
    // statOf does not follow links, so a link to a folder would fail the S_ISDIR check.
    const struct stat info = FilesTestFolder::statOf(folder.value());
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(PrivateTemporaryFolder::path().value(), folder.value()) << "an existing folder is used again";
}

TEST_F(PrivateTemporaryFolderTest, ARuntimeFolderThatIsNotOursFallsBackToTheTemporaryFolder) {
    // Unset in effect, not absolute, and absolute but missing. The first round makes the fallback
    // folder and the later ones find it there.
    for (const char *runtime : {"", "relative/path", "/nonexistent-runtime"}) {
        SCOPED_TRACE(runtime);
        qputenv("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(PrivateTemporaryFolder::path().value(), fallback());
    }
    ::chmod(QFile::encodeName(m_folder.path("runtime")).constData(), 0755);
    // The loop left the variable at a missing path. It has to name the real folder again, or the
    // 0755 mode would not be what causes the fallback.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_folder.path("runtime")));
    EXPECT_EQ(PrivateTemporaryFolder::path().value(), fallback());
}

TEST_F(PrivateTemporaryFolderTest, AFolderSomeoneElseCouldHaveMadeIsRefused) {
    // With no runtime folder to prefer, the path planted below is the one that gets looked at.
    qputenv("XDG_RUNTIME_DIR", "");
    const QByteArray name = QFile::encodeName(fallback());
    const struct {
        const char *what;
        std::function<void()> make;
    } cases[] = {
        {"open to others", [&] { ::mkdir(name.constData(), 0755); }},
        {"owned by another user",
         [&] {
             ::mkdir(name.constData(), 0700);
             ::chown(name.constData(), 4321, 4321);
         }},
        {"a link to a private folder",
         [&] { ::symlink(QFile::encodeName(m_folder.path("runtime")).constData(), name.constData()); }},
        {"a file", [&] { m_folder.write(fallback(), "x"); }},
    };
    for (const auto &one : cases) {
        SCOPED_TRACE(one.what);
        // Each case needs the name to be free. After the checks, unlink clears the link or the
        // file and rmdir clears the folders, while the call that does not fit simply fails. rmdir
        // takes only an empty folder, so a refused call must have left nothing inside.
        one.make();
        const FileResult<QString> folder = PrivateTemporaryFolder::path();
        ASSERT_FALSE(folder.ok());
        EXPECT_EQ(folder.error().path(), fallback());
        EXPECT_FALSE(PrivateTemporaryFolder::newPath().ok());
        EXPECT_FALSE(PrivateTemporaryFolder::createFile().ok());
        ::unlink(name.constData());
        ::rmdir(name.constData());
    }
}

TEST_F(PrivateTemporaryFolderTest, NewPathsAreFreshAndNeedNoQuoting) {
    const QString first = PrivateTemporaryFolder::newPath().value();
    const QString second = PrivateTemporaryFolder::newPath().value();
    // Nothing was created for the first path, so the second cannot differ merely because the name
    // was taken.
    EXPECT_NE(first, second);
    EXPECT_EQ(QFileInfo(first).path(), m_folder.path("runtime/tervane"));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[A-Za-z0-9-]+$")).match(QFileInfo(first).fileName()).hasMatch())
        << first.toStdString();
    EXPECT_FALSE(QFileInfo::exists(first)) << "nothing is created";
}

TEST_F(PrivateTemporaryFolderTest, CreatedFilesAreEmptyAndPrivate) {
    // With no umask, the mode found below is the one asked for. Under a umask of 077 even a file
    // requested with 0666 would come out as 0600 and pass. The old umask is put back before the
    // assertions, because a failed ASSERT returns at once and would leave it at 0 for later tests.
    const mode_t saved = ::umask(0);
    const FileResult<QString> first = PrivateTemporaryFolder::createFile();
    const FileResult<QString> second = PrivateTemporaryFolder::createFile();
    ::umask(saved);
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_NE(first.value(), second.value());
    const struct stat info = FilesTestFolder::statOf(first.value());
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 0);
}

TEST_F(PrivateTemporaryFolderTest, AFileCreatedWithContentsHoldsThemPrivately) {
    const mode_t saved = ::umask(0);
    const FileResult<QString> file = PrivateTemporaryFolder::createFile(QByteArray("#!/bin/sh\necho hi\n"));
    ::umask(saved);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(FilesTestFolder::statOf(file.value()).st_mode & 0777, 0600u);
    QFile read(file.value());
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    // The bytes must be there already when createFile returns, and having contents must not loosen
    // the mode.
    EXPECT_EQ(read.readAll(), QByteArray("#!/bin/sh\necho hi\n"));
}

} // namespace

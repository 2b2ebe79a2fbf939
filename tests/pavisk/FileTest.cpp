#include "pavisk/File.h"

#include "pavisk/FileManager.h"
#include "pavisk/Task.h"
#include "platform/files/PrivateTemporaryFolder.h"
#include "platform/files/SafeSaver.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(FileTest, TemporaryURLsAreFreshPrivatePathsThatNeedNoQuoting) {
    const QUrl first = File::temporaryURL();
    const QUrl second = File::temporaryURL();
    ASSERT_TRUE(first.isLocalFile());
    EXPECT_NE(first, second);
    EXPECT_FALSE(FileManager().fileExistsAtURL(first)) << "nothing is created";
    EXPECT_EQ(QFileInfo(first.toLocalFile()).path(), PrivateTemporaryFolder::path().value());
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[A-Za-z0-9/_.-]+$")).match(first.toLocalFile()).hasMatch())
        << first.toLocalFile().toStdString();
}

// The round trip of a dump of text: write it to a temporary file, run a program on the path
// put into the command unquoted, and remove the file.
TEST(FileTest, ATemporaryFileServesAProgramAndIsRemoved) {
    const QUrl url = File::temporaryURL();
    ASSERT_EQ(SafeSaver::save(url.toLocalFile(), QStringLiteral(u"hé").toUtf8()), std::nullopt);
    ASSERT_TRUE(FileManager::defaultManager().fileExistsAtURL(url));
    EXPECT_EQ(
        Task::run(QStringLiteral("/usr/bin/hexdump -C ") + url.toLocalFile()),
        QStringLiteral("00000000  68 c3 a9                                          |h..|\n00000003\n"));
    EXPECT_EQ(FileManager::defaultManager().removeItemAtURL(url), std::nullopt);
    EXPECT_FALSE(FileManager::defaultManager().fileExistsAtURL(url));
}

} // namespace

/*
 * Runs real saves against files in a temporary fixture and reads back the bytes, the encoding
 * attribute and the modification time. Text first goes through the encoder, which gives either
 * bytes or an error, and only bytes reach the saver. The saver answers with an empty optional on
 * success and with an error otherwise. Refused saves are checked for leaving no trace, so those
 * tests age the file beforehand and compare its time afterwards.
 */
#include "documents/TextFileSaver.h"

#include "FileFixture.h"
#include "documents/SaveErrors.h"
#include "documents/TextFileEncoder.h"
#include "documents/VersionStore.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using namespace Encodings;

// A fixed moment far in the past: a write would stamp the file with the present time, so an
// unchanged value shows that nothing was written.
const QDateTime longAgo = QDateTime::fromSecsSinceEpoch(1'500'000'000, Qt::UTC);

// ReadWrite opens the file without emptying it, as WriteOnly alone would. The ASSERT macros leave
// just this helper when they fail; the calling test goes on.
void setModificationDate(const QString &path, const QDateTime &date) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(date, QFileDevice::FileModificationTime));
}

QDateTime modificationDate(const QString &path) {
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

TEST(TextFileSaverTest, WritesTheBytesThenTheEncodingAttribute) {
    FileFixture files;
    const struct {
        const char *name;
        Encoding encoding;
        QByteArray attribute;
    } cases[] = {
        {"utf8", utf8, "utf-8;134217984"},
        {"latin1", isoLatin1, "iso-8859-1;513"},
        {"cyrillic", windowsCP1251, "windows-1251;1282"},
        {"utf16", utf16, "utf-16;256"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        const QString path = files.path(QString::fromUtf8(row.name));
        const std::optional<QByteArray> encoded =
            TextFileEncoder::encode(QStringLiteral("text\n"), row.encoding, {});
        // Must come before the dereference below. A failure here ends the whole test, so later
        // rows are not tried.
        ASSERT_TRUE(encoded);
        const QByteArray &data = *encoded;
        EXPECT_EQ(TextFileSaver::save(path, data, row.encoding, nullptr), std::nullopt);
        EXPECT_EQ(FileFixture::contents(path), data);
        EXPECT_EQ(FileFixture::encodingAttribute(path), row.attribute);
    }
}

TEST(TextFileSaverTest, AnEncodingWithoutANumberRemovesTheOlderAttribute) {
    FileFixture files;
    const QString path = files.write(QStringLiteral("old"), "text");
    FileFixture::setEncodingAttribute(path, "utf-8;134217984");
    // The attribute set above describes other bytes, so leaving it would make a later reader trust
    // the wrong encoding. The test expects no attribute at all, not an empty one.
    TextFileSaver::writeEncodingAttribute(path, Encoding(777));
    EXPECT_EQ(FileFixture::encodingAttribute(path), std::nullopt);
}

TEST(TextFileSaverTest, AnEuroInLatin1FailsAndLeavesTheFileAlone) {
    FileFixture files;
    const QByteArray original("caf\xE9\n");
    const QString path = files.write(QStringLiteral("latin1.txt"), original);
    setModificationDate(path, longAgo);
    // What a save does: only bytes that encode are ever written.
    PlatformError error;
    // The euro sign is U+20AC, beyond the 256 characters of Latin-1, while é is the single byte
    // E9. One character that does not fit makes the whole conversion fail.
    const std::optional<QByteArray> data =
        TextFileEncoder::encode(QStringLiteral("café €\n"), isoLatin1, TextFileEncoder::Settings{}, &error);
    if (data)
        TextFileSaver::save(path, *data, isoLatin1, nullptr);
    EXPECT_EQ(data, std::nullopt);
    EXPECT_EQ(error, SaveErrors::cannotConvertToEncoding().nsError());
    EXPECT_EQ(
        error.localizedRecoverySuggestion(),
        QStringLiteral("This document cannot be saved using its current encoding so please choose another "
                       "encoding such as UTF-8 from the Text menu"));
    EXPECT_EQ(FileFixture::contents(path), original);
    // Equal contents alone would not rule out a rewrite with the same bytes; the old time does.
    EXPECT_EQ(modificationDate(path), longAgo);
}

// A save that must keep the earlier version (an autosave) leaves the file alone when it cannot;
// one the user asked for goes ahead, says why nothing was kept, and its later saves have nothing
// left to keep.
TEST(TextFileSaverTest, WithoutAKeptVersionOnlyASaveThatMayGoWithoutItWrites) {
    FileFixture files;
    const QString path = files.write(QStringLiteral("text"), "first");
    setModificationDate(path, longAgo);
    // A regular file stands where the store's parent folder is expected, so no folder can be
    // created below it and keeping a version fails.
    const QString blocker = files.write(QStringLiteral("blocker"), "a file where the folder should be");
    VersionStore versions(blocker + QStringLiteral("/versions"), VersionStore::defaultByteLimit);
    // Without the fifth argument, the failure to keep a version is the result of the save, and
    // neither bytes nor attribute are written.
    const std::optional<FileError> error = TextFileSaver::save(path, "second", utf8, &versions);
    ASSERT_NE(error, std::nullopt);
    EXPECT_EQ(FileFixture::contents(path), QByteArray("first"));
    EXPECT_EQ(modificationDate(path), longAgo);
    EXPECT_EQ(FileFixture::encodingAttribute(path), std::nullopt);

    // Passing this pointer lets the save go ahead: the same error arrives here, and the returned
    // optional stays empty.
    std::optional<FileError> notKept;
    EXPECT_EQ(TextFileSaver::save(path, "second", utf8, &versions, &notKept), std::nullopt);
    EXPECT_EQ(notKept, error);
    EXPECT_EQ(FileFixture::contents(path), QByteArray("second"));
    EXPECT_EQ(FileFixture::encodingAttribute(path), QByteArray("utf-8;134217984"));
    // Like the first call, this passes no place for the error, yet it succeeds.
    EXPECT_EQ(TextFileSaver::save(path, "third", utf8, &versions), std::nullopt);
    EXPECT_EQ(FileFixture::contents(path), QByteArray("third"));
}

TEST(TextFileSaverTest, AFailedWriteIsReported) {
    FileFixture files;
    const QString regular = files.write(QStringLiteral("regular"), "text");
    // The path goes through a regular file as if it were a folder, so opening it fails.
    EXPECT_NE(TextFileSaver::save(regular + QStringLiteral("/inside"), "x", utf8, nullptr), std::nullopt);
    EXPECT_EQ(FileFixture::contents(regular), QByteArray("text"));
}

} // namespace

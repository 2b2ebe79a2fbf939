/*
 * Checks that opening a file finds its encoding, gives the right text and keeps enough to write
 * the same bytes back. One table of cases serves two tests: the first saves each file again
 * through the encoder and the saver, the second compares reading from disk with decoding the same
 * bytes in memory. The remaining tests cover bytes that fit no guess, the size limit, and paths
 * that cannot be read.
 */
#include "documents/TextFileReader.h"

#include "FileFixture.h"
#include "documents/TextFileEncoder.h"
#include "documents/TextFileSaver.h"
#include "platform/encoding/EncodingAttribute.h"
#include "platform/files/FileReader.h"

#include <QDir>
#include <QTextCodec>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace Encodings;

// Whole sentences, since the rows that use them without an attribute or a forced encoding leave
// only the bytes to judge by.
const QString russian = QStringLiteral("Съешь же ещё этих мягких французских булок, да выпей чаю. "
                                       "Широкая электрификация южных губерний даст мощный толчок.\n");
const QString czech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy. Hleď, toť přízračný kůň.\n");
const QString korean = QStringLiteral("다람쥐 헌 쳇바퀴에 타고파. 한국어 문장입니다.\n");
const QString japanese =
    QStringLiteral("いろはにほへと　ちりぬるを、わかよたれそ　つねならむ。日本語の文章です。\n");

// The name has to be one that QTextCodec knows, because codecForName returns null for others.
QByteArray encoded(const char *codec, const QString &text) {
    return QTextCodec::codecForName(codec)->fromUnicode(text);
}

// A row without a request asks for plain detection: no forced encoding and no encoding attribute.
struct ReadCase {
    const char *name;
    QByteArray bytes;
    Encoding expectedEncoding;
    QString expectedText;
    TextFileReader::Request request{};
};

std::vector<ReadCase> readCases() {
    const QByteArray grusseUtf8 = QStringLiteral("Grüße €\r\nzweite Zeile").toUtf8();
    // Forces one encoding, passed as a number. The rows show that it is a strong wish and not an
    // order: ascii over "caf\xE9" falls back to Latin 1, utf16 over three bytes falls back to
    // UTF-8, and unknown or negative numbers are ignored.
    const auto always = [](Encoding encodingsPopUp) {
        return TextFileReader::Request{true, qint64(encodingsPopUp), {}, {}};
    };
    // The expected texts never contain the mark. The little-endian literal is split after \xFE
    // because the following "a" would otherwise be read as another hex digit, and both UTF-16 rows
    // give their size because of the zero bytes.
    return {
        {"ascii", "plain text\n", utf8, QStringLiteral("plain text\n")},
        {"empty", "", utf8, QString()},
        {"utf8 keeps CRLF", grusseUtf8, utf8, QStringLiteral("Grüße €\r\nzweite Zeile")},
        {"utf8 with mark", "\xEF\xBB\xBF" + grusseUtf8, utf8, QStringLiteral("Grüße €\r\nzweite Zeile")},
        {"utf8 mark only", "\xEF\xBB\xBF", utf8, QString()},
        {"utf16 little-endian mark",
         QByteArray("\xFF\xFE"
                    "a\0\xE9\0\n\0",
                    8),
         utf16, QStringLiteral("aé\n")},
        {"utf16 big-endian mark", QByteArray("\xFE\xFF\0a\0\xE9", 6), utf16, QStringLiteral("aé")},
        {"windows-1251", encoded("windows-1251", russian), windowsCP1251, russian},
        {"DOS Latin 2", encoded("IBM852", czech), fromCoreFoundation(0x0412), czech},
        {"Korean ISO-2022-KR", encoded("ISO-2022-KR", korean), fromCoreFoundation(0x0840), korean},
        // Stray bytes in ASCII that look like a mark are no sign of UTF-16.
        {"two stray bytes", "Plain text with \xFF\xFE stray bytes.\n", windowsCP1252,
         QStringLiteral("Plain text with ÿþ stray bytes.\n")},
        // A stale multi-byte attribute yields to valid UTF-8.
        {"stale Shift_JIS attribute",
         russian.toUtf8(),
         utf8,
         russian,
         {false, 0, EncodingAttribute::value(shiftJIS), {}}},
        {"shift-jis", encoded("Shift_JIS", japanese), shiftJIS, japanese},
        {"attribute names the encoding",
         "caf\xE9",
         windowsCP1251,
         QStringLiteral("cafй"),
         {false, 0, EncodingAttribute::value(windowsCP1251), {}}},
        {"attribute the bytes do not fit",
         grusseUtf8,
         utf8,
         QStringLiteral("Grüße €\r\nzweite Zeile"),
         {false, 0, EncodingAttribute::value(ascii), {}}},
        // An empty text leaves the choice to the guess.
        {"empty, with an attribute",
         "",
         utf8,
         QString(),
         {false, 0, EncodingAttribute::value(windowsCP1251), {}}},
        {"nonsense attribute", "abc", utf8, QStringLiteral("abc"), {false, 0, "nonsense;99999999", {}}},
        {"always Latin 1 over utf8", grusseUtf8, isoLatin1, QString::fromLatin1(grusseUtf8),
         always(isoLatin1)},
        {"always windows-1251", encoded("windows-1251", russian), windowsCP1251, russian,
         always(windowsCP1251)},
        {"always ascii, utf8 bytes", grusseUtf8, utf8, QStringLiteral("Grüße €\r\nzweite Zeile"),
         always(ascii)},
        {"always ascii, Latin 1 bytes", "caf\xE9", isoLatin1, QStringLiteral("café"), always(ascii)},
        {"always utf16, odd length", "abc", utf8, QStringLiteral("abc"), always(utf16)},
        {"always unknown number", "abc", utf8, QStringLiteral("abc"), {true, 987654, {}, {}}},
        {"always negative number", "abc", utf8, QStringLiteral("abc"), {true, -5, {}, {}}},
        {"always, empty file", "", isoLatin1, QString(), always(isoLatin1)},
    };
}

TEST(TextFileReaderTest, ReadsEachFixtureAndSavesItBackUnchanged) {
    FileFixture files;
    for (const ReadCase &row : readCases()) {
        SCOPED_TRACE(row.name);
        // The row's name becomes the file's name, so it must not contain a slash.
        const QString path = files.write(QString::fromUtf8(row.name), row.bytes);
        const FileResult<TextFileReader::Result> read = TextFileReader::read(path, row.request);
        ASSERT_TRUE(read.ok()) << read.error().message().toStdString();
        EXPECT_EQ(read.value().encoding, row.expectedEncoding);
        EXPECT_EQ(read.value().text.toString(), row.expectedText);
        TextFileEncoder::Settings settings;
        // The form carries what encoding and text do not tell. "utf8 with mark" and "utf8 keeps
        // CRLF" read as the same encoding and the same text, so without the form the three bytes
        // of the mark would be lost on saving.
        settings.fileForm = read.value().form;
        const std::optional<QByteArray> bytes =
            TextFileEncoder::encode(read.value().text, read.value().encoding, settings);
        ASSERT_TRUE(bytes);
        const QString saved = path + QStringLiteral(".saved");
        // nullopt is success here: save returns an error or nothing.
        ASSERT_EQ(TextFileSaver::save(saved, *bytes, read.value().encoding, nullptr), std::nullopt);
        EXPECT_EQ(FileFixture::contents(saved), row.bytes);
    }
}

// A UTF-8 file is decoded as it is read; what the chain would decide on the bytes must come out
// anyway, for the fixtures and for files that look like UTF-8 until late, or only at a glance.
TEST(TextFileReaderTest, ReadingAsTheFileComesGivesWhatTheChainGivesOnItsBytes) {
    FileFixture files;
    std::vector<ReadCase> cases = readCases();
    // 1 MiB of ASCII. Two of them in front of "caf\xE9" put the invalid byte at offset 2,097,155,
    // long after the file has begun to look like UTF-8.
    const QByteArray block(1 << 20, 'a');
    const QByteArray asciiUtf16 = QStringLiteral("plain words\n").repeated(8).toUtf8();
    // Each ASCII character followed by a zero byte is little-endian UTF-16: 96 characters become
    // 192 bytes, with no mark to give them away.
    QByteArray asciiUtf16Bytes;
    for (const char c : asciiUtf16)
        asciiUtf16Bytes += QByteArray(1, c) + QByteArray(1, '\0');
    const auto attributed = [](Encoding encoding) {
        return TextFileReader::Request{false, 0, EncodingAttribute::value(encoding), {}};
    };
    // Expected encodings and texts are left empty or unused here, because the result of decode is
    // the measure.
    const std::vector<ReadCase> more = {
        // Characters cut by the read's blocks.
        {"japanese over blocks", japanese.repeated(20000).toUtf8(), utf8, {}},
        {"invalid after the first blocks", block + block + "caf\xE9", {}, {}},
        {"utf16 without a mark", asciiUtf16Bytes, {}, {}},
        {"iso-2022-jp escapes", "\x1B$B$3$s$K$A$O\x1B(B", {}, {}},
        {"an escape alone", "a\x1B[0m b", {}, {}},
        {"single-byte attribute, ascii", "plain", {}, {}, attributed(windowsCP1251)},
        {"single-byte attribute, utf8", japanese.toUtf8(), {}, {}, attributed(windowsCP1251)},
        {"utf16 attribute", "abcd", {}, {}, attributed(utf16LittleEndian)},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    const QDir fixtures(qEnvironmentVariable("TERVANE_FIXTURES") + QStringLiteral("/encodings"));
    for (const QString &name : fixtures.entryList(QDir::Files))
        cases.push_back({"fixture", FileFixture::contents(fixtures.filePath(name)), {}, {}});
    // An empty or missing fixtures folder adds no cases, and this check keeps that from passing
    // unnoticed.
    ASSERT_GT(cases.size(), more.size() + readCases().size());
    int index = 0;
    for (const ReadCase &row : cases) {
        // The fixtures all share one name, so the index is needed to tell which one failed.
        SCOPED_TRACE(testing::Message() << row.name << " " << index);
        const QString path = files.write(QStringLiteral("case%1").arg(index++), row.bytes);
        const FileResult<TextFileReader::Result> read = TextFileReader::read(path, row.request);
        const std::optional<TextFileReader::Result> chain = TextFileReader::decode(row.bytes, row.request);
        ASSERT_TRUE(read.ok() && chain);
        EXPECT_EQ(read.value().encoding, chain->encoding);
        EXPECT_EQ(read.value().form, chain->form);
        // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of text.
        EXPECT_TRUE(read.value().text.toString() == chain->text.toString());
    }
}

TEST(TextFileReaderTest, DetectionNeverTakesALossyDecode) {
    // Invalid UTF-8 that no guess claims still opens: ISO Latin 1 gives every byte a character.
    const QByteArray bytes("\xC3\x28\xFF\xFE\x80\x81", 6);
    const std::optional<TextFileReader::Result> read = TextFileReader::decode(bytes, {});
    ASSERT_TRUE(read);
    EXPECT_EQ(TextFileEncoder::encode(read->text.snapshot(), read->encoding, {}), bytes);
}

TEST(TextFileReaderTest, AFileLargerThanTheLimitIsRefusedBeforeItIsRead) {
    FileFixture files;
    const QString path = files.write(QStringLiteral("large"), QByteArray(4096, 'a'));
    TextFileReader::Request request;
    // The limit is inclusive: 4,096 bytes are refused at 4,095 and open at 4,096.
    request.maximumSize = 4095;
    const FileResult<TextFileReader::Result> refused = TextFileReader::read(path, request);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), EFBIG);
    EXPECT_EQ(
        refused.error().reason(),
        QStringLiteral("The file is too large to open: it has 4,096 bytes, and at most 4,095 bytes can be "
                       "opened here."));
    request.maximumSize = 4096;
    const FileResult<TextFileReader::Result> read = TextFileReader::read(path, request);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value().text.length(), 4096);
    // The default leaves room in memory for the bytes and the text.
    EXPECT_GT(TextFileReader::defaultMaximumSize(), 0);
    EXPECT_LE(TextFileReader::defaultMaximumSize(), FileReader::maximumReadSize);
}

TEST(TextFileReaderTest, AFileThatCannotBeReadIsAnErrorNamingIt) {
    FileFixture files;
    const QString regular = files.write(QStringLiteral("regular"), "text");
    const QString fifo = files.path(QStringLiteral("fifo"));
    // Opening a fifo for reading normally waits for a writer, and none ever comes here, so a
    // reader that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = files.path(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    struct Case {
        const char *name;
        QString path;
        int code;
    };
    // The fifo expects code 0 because no system call failed: it is refused for not being a regular
    // file. The error must still give a reason.
    const Case cases[] = {
        {"missing", files.path(QStringLiteral("missing")), ENOENT},
        {"directory", folder, EISDIR},
        {"under a regular file", regular + QStringLiteral("/inside"), ENOTDIR},
        {"fifo", fifo, 0},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        const FileResult<TextFileReader::Result> read = TextFileReader::read(row.path, {});
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().path(), row.path);
        EXPECT_EQ(read.error().code(), row.code);
        EXPECT_FALSE(read.error().reason().isEmpty());
        // The message has to name the path as it was asked for, so that a user can see which file
        // failed.
        EXPECT_TRUE(read.error().message().contains(row.path));
    }
}

} // namespace

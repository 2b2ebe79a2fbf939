/*
 * Checks the bytes that a save writes for a text, an encoding and the line ending and mark
 * settings. The encoder takes a whole string, a snapshot of a buffer, or a snapshot with a sink
 * that receives blocks, and the tests require the same bytes from all three. Failures are checked
 * as well: a text the encoding cannot hold gives no bytes and a conversion error, while a sink
 * that stops gives no error.
 */
#include "documents/TextFileEncoder.h"

#include "documents/SaveErrors.h"
#include "pavisk/LineEnding.h"
#include "platform/text/TextBuffer.h"

#include <QByteArrayList>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace Encodings;
using Settings = TextFileEncoder::Settings;

TEST(TextFileEncoderTest, BytesOfASave) {
    const Settings plain{};
    // The values are positional: line ending conversion off, its number, then the byte order mark
    // on. The rows show that only UTF-8 gets a mark from this setting.
    const Settings withMark{false, 0, true, {}};
    const auto converted = [](LineEnding lineEnding) {
        // The line ending travels as a plain number, as a stored setting would, which is why a row
        // below can pass 99 and expect the text unchanged.
        return Settings{true, qint64(lineEnding), false, {}};
    };
    const struct {
        const char *name;
        QString text;
        Encoding encoding;
        Settings settings;
        // nullopt means the text cannot be encoded; an empty array is a success. Conversion comes
        // before encoding, and this cuts both ways: U+2028 turned into LF fits Latin 1, whereas LF
        // turned into U+2028 no longer does. The UTF-16 row gives its size because the literal
        // holds a zero byte.
        std::optional<QByteArray> expected;
    } cases[] = {
        {"utf8", QStringLiteral("ä\nb"), utf8, plain, QByteArray("\xC3\xA4\nb")},
        {"utf8 with mark", QStringLiteral("ä\nb"), utf8, withMark, QByteArray("\xEF\xBB\xBF\xC3\xA4\nb")},
        {"empty utf8", QString(), utf8, plain, QByteArray()},
        {"empty utf8 with mark", QString(), utf8, withMark, QByteArray("\xEF\xBB\xBF")},
        {"Latin 1 never marked", QStringLiteral("é\n"), isoLatin1, withMark, QByteArray("\xE9\n")},
        {"utf16le never marked", QStringLiteral("é"), utf16LittleEndian, withMark, QByteArray("\xE9\0", 2)},
        {"windows-1251", QStringLiteral("Ёж"), windowsCP1251, plain, QByteArray("\xA8\xE6")},
        {"converted to CRLF", QStringLiteral("a\nb\rc\r\nd"), utf8, converted(LineEnding::crlf),
         QByteArray("a\r\nb\r\nc\r\nd")},
        {"converted to LF", QStringLiteral("a\r\nb\u2028c"), isoLatin1, converted(LineEnding::lf),
         QByteArray("a\nb\nc")},
        {"conversion off", QStringLiteral("a\nb\rc"), utf8,
         Settings{false, qint64(LineEnding::crlf), false, {}}, QByteArray("a\nb\rc")},
        {"no such line ending", QStringLiteral("a\nb\rc"), utf8, Settings{true, 99, false, {}},
         QByteArray("a\nb\rc")},
        {"euro in Latin 1", QStringLiteral("5 €"), isoLatin1, plain, std::nullopt},
        {"new ending not in Latin 1", QStringLiteral("a\nb"), isoLatin1, converted(LineEnding::lineSeparator),
         std::nullopt},
        {"unknown encoding", QStringLiteral("a"), Encoding(777), plain, std::nullopt},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TextFileEncoder::encode(row.text, row.encoding, row.settings), row.expected);
        // Starts as no error and has to stay so on success; only rows without expected bytes may
        // fill it.
        PlatformError error;
        EXPECT_EQ(
            TextFileEncoder::encode(TextBuffer(row.text).snapshot(), row.encoding, row.settings, &error),
            row.expected);
        EXPECT_EQ(error, row.expected ? PlatformError() : SaveErrors::cannotConvertToEncoding().nsError());
    }
}

// A snapshot is encoded in pieces: whatever unit a piece ends with, the bytes are those of the
// whole text. Shifting the pattern by one unit at a time puts each of its units (a surrogate pair,
// CR before LF) before every cut.
TEST(TextFileEncoderTest, ASnapshotEncodesAsTheWholeText) {
    // The first half of a surrogate pair without its second half, which UTF-8 has no valid form
    // for.
    const QString loneSurrogate(QChar(0xD83D));
    const struct {
        const char *name;
        QString pattern;
        Encoding encoding;
        Settings settings;
        // Appended once; a text with a tail cannot be encoded.
        QString tail;
    } cases[] = {
        {"utf8", QStringLiteral("\U0001F600\r\n"), utf8, Settings{}, {}},
        {"utf8 to LF",
         QStringLiteral("\U0001F600\r\n"),
         utf8,
         Settings{true, qint64(LineEnding::lf), true, {}},
         {}},
        {"Latin 1 to CR",
         QStringLiteral("\u00E9\r\n"),
         isoLatin1,
         Settings{true, qint64(LineEnding::cr), false, {}},
         {}},
        {"Windows-1251 to CR",
         QStringLiteral("\u0416\r\n"),
         windowsCP1251,
         Settings{true, qint64(LineEnding::cr), false, {}},
         {}},
        {"Windows-1251 with a character it lacks", QStringLiteral("\u0416\r\n"), windowsCP1251, Settings{},
         QStringLiteral("\u65E5")},
        {"lone surrogate at the end", QStringLiteral("\U0001F600\r\n"), utf8, Settings{}, loneSurrogate},
    };
    for (const auto &row : cases) {
        // The closing b's make up for the leading a's, so the length stays the same while the
        // pattern moves. The emoji pattern has four units, so each shift gives 600,004 units
        // before any tail, and a cut at a fixed position meets a different unit each time.
        for (int shift = 0; shift < row.pattern.size(); ++shift) {
            SCOPED_TRACE(std::string(row.name) + ", shift " + std::to_string(shift));
            const QString text = QString(shift, QLatin1Char('a')) + row.pattern.repeated(150000) +
                                 QString(int(row.pattern.size()) - shift, QLatin1Char('b')) + row.tail;
            const std::optional<QByteArray> whole = TextFileEncoder::encode(text, row.encoding, row.settings);
            EXPECT_EQ(whole.has_value(), row.tail.isEmpty());
            EXPECT_EQ(TextFileEncoder::encode(TextBuffer(text).snapshot(), row.encoding, row.settings),
                      whole);
            // Handed over in blocks, as a save writes them: the same bytes, never all in one block.
            QByteArrayList blocks;
            const bool encoded = TextFileEncoder::encode(
                TextBuffer(text).snapshot(), row.encoding, row.settings, [&](const QByteArray &block) {
                    blocks.append(QByteArray(block.constData(), block.size())); // a block lasts for the call
                    return true;
                });
            // When a tail is present, only the result is checked: the bad character comes last, so
            // earlier blocks may have been handed over by then.
            EXPECT_EQ(encoded, row.tail.isEmpty());
            if (whole) {
                EXPECT_EQ(blocks.join(), *whole);
                // More than one block shows that the text really is passed on in pieces and not
                // collected first.
                EXPECT_GT(blocks.size(), 1);
            }
        }
    }
}

// A sink that stops the encoding gets no more blocks, and that is no encoding error.
TEST(TextFileEncoderTest, ASinkThatStopsEndsTheEncoding) {
    // 500,000 units, more than the shortest text in the test above, which has to arrive in several
    // blocks. A second call of the sink would therefore show up in the count.
    const QString text = QStringLiteral("line\n").repeated(100000);
    for (const Encoding encoding : {utf8, windowsCP1251}) {
        SCOPED_TRACE(encoding);
        int blocks = 0;
        PlatformError error;
        // The result is false both for a stop and for a text that cannot be encoded; the error,
        // left empty here, is what tells them apart.
        EXPECT_FALSE(TextFileEncoder::encode(
            TextBuffer(text).snapshot(), encoding, {},
            [&](const QByteArray &) {
                ++blocks;
                return false;
            },
            &error));
        EXPECT_EQ(blocks, 1);
        EXPECT_EQ(error, PlatformError());
    }
}

TEST(TextFileEncoderTest, SaveErrorsCarryTheirTexts) {
    const Error &convert = SaveErrors::cannotConvertToEncoding();
    EXPECT_EQ(convert.domain, Error::Domain::document);
    EXPECT_EQ(convert.code, Error::Code::cannotConvertToEncoding);
    // The shared error must read the same as one built from its domain and code alone.
    EXPECT_EQ(convert.localizedDescription,
              Error(Error::Domain::document, Error::Code::cannotConvertToEncoding).localizedDescription);
    const Error &save = SaveErrors::cannotSaveDocument();
    EXPECT_EQ(save.code, Error::Code::cannotSaveDocument);
    // The apostrophe is the typographic one, so a plain ' in the message would fail the
    // comparison.
    EXPECT_EQ(save.localizedDescription, QStringLiteral("Couldn’t save document."));
    EXPECT_EQ(save.localizedRecoverySuggestion, QStringLiteral("Please try again."));
}

} // namespace

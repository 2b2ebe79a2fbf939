#include "documents/TextFileEncoder.h"

#include "documents/SaveErrors.h"
#include "pavisk/LineEnding.h"

#include <gtest/gtest.h>

namespace {

using namespace Encodings;
using Settings = TextFileEncoder::Settings;

TEST(TextFileEncoderTest, BytesOfASave) {
    const Settings plain{};
    const Settings withMark{false, 0, true};
    const auto converted = [](LineEnding lineEnding) { return Settings{true, qint64(lineEnding), false}; };
    const struct {
        const char *name;
        QString text;
        Encoding encoding;
        Settings settings;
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
        {"conversion off", QStringLiteral("a\nb\rc"), utf8, Settings{false, qint64(LineEnding::crlf), false},
         QByteArray("a\nb\rc")},
        {"no such line ending", QStringLiteral("a\nb\rc"), utf8, Settings{true, 99, false},
         QByteArray("a\nb\rc")},
        {"euro in Latin 1", QStringLiteral("5 €"), isoLatin1, plain, std::nullopt},
        {"new ending not in Latin 1", QStringLiteral("a\nb"), isoLatin1, converted(LineEnding::lineSeparator),
         std::nullopt},
        {"unknown encoding", QStringLiteral("a"), Encoding(777), plain, std::nullopt},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TextFileEncoder::encode(row.text, row.encoding, row.settings), row.expected);
    }
}

TEST(TextFileEncoderTest, SaveErrorsCarryTheirTexts) {
    const Error &convert = SaveErrors::cannotConvertToEncoding();
    EXPECT_EQ(convert.domain, Error::Domain::document);
    EXPECT_EQ(convert.code, Error::Code::cannotConvertToEncoding);
    EXPECT_EQ(convert.localizedDescription,
              Error(Error::Domain::document, Error::Code::cannotConvertToEncoding).localizedDescription);
    const Error &save = SaveErrors::cannotSaveDocument();
    EXPECT_EQ(save.code, Error::Code::cannotSaveDocument);
    EXPECT_EQ(save.localizedDescription, QStringLiteral("Couldn’t save document."));
    EXPECT_EQ(save.localizedRecoverySuggestion, QStringLiteral("Please try again."));
}

} // namespace

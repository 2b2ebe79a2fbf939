/*
 * Fixes what StrictCodec accepts, refuses and writes, using literal bytes and text for both
 * directions. Decoding and encoding give nullopt instead of a substitute character, and decoding
 * also refuses bytes that encoding would not write back the same. The byte order mark cases cover
 * detection alone, then the effect of marks on decoded text. The last two tests hold
 * decodeInChunks to the result of decode, for good input and for damaged input, at several piece
 * sizes.
 */
#include "platform/encoding/StrictCodec.h"

#include "platform/encoding/ByteOrderMark.h"

#include <gtest/gtest.h>

namespace {

using namespace Encodings;

// The é is one UTF-16 unit, but two bytes in UTF-8 and one in Latin 1, so a mix-up of encodings
// shows in the result.
const QString hello = QStringLiteral("h\u00E9llo");

TEST(ByteOrderMark, NamesTheEncodingOfEachMark) {
    // The literals are split before a letter such as a because a hex escape takes in all hex
    // digits that follow: "\xBFa" would be read as the single escape BFA.
    const struct {
        const char *name;
        QByteArray bytes;
        Encoding encoding;
    } cases[] = {
        {"UTF-8",
         "\xEF\xBB\xBF"
         "a",
         utf8},
        {"UTF-8 cut short", "\xEF\xBB", none},
        {"UTF-16 little-endian",
         QByteArray("\xFF\xFE"
                    "a\0",
                    4),
         utf16},
        // Either byte order names the marked form, which follows the mark.
        {"UTF-16 big-endian", "\xFE\xFF\0a", utf16},
        {"UTF-32 little-endian before UTF-16", QByteArray("\xFF\xFE\0\0", 4), utf32},
        {"UTF-32 big-endian", QByteArray("\0\0\xFE\xFF", 4), utf32},
        {"no mark", "abc", none},
        {"empty", QByteArray(), none},
    };
    // FF FE 00 00 also starts with the UTF-16 little-endian mark FF FE, so the four-byte marks
    // have to be tried before the two-byte ones. A mark that is cut short counts as no mark.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ByteOrderMark::encodingOf(c.bytes), c.encoding);
    }
}

// The encodings utf16 and utf32 read a mark, drop it and fall back to big-endian without one;
// utf16BigEndian has a fixed order, so FE FF stays in the text as U+FEFF.
TEST(StrictCodec, DecodesMarksAndByteOrder) {
    // Rows whose bytes include zeros pass a length, since a QByteArray made from a bare literal
    // ends at the first zero. Two refusals traced: 00 11 00 00 is 0x110000, one past the last code
    // point, and D8 00 is a high surrogate followed by 00 61, which is no low surrogate.
    const struct {
        const char *name;
        QByteArray bytes;
        Encoding encoding;
        std::optional<QString> text;
    } cases[] = {
        {"UTF-8 mark dropped", "\xEF\xBB\xBFh\xC3\xA9llo", utf8, hello},
        {"UTF-8 mark alone", "\xEF\xBB\xBF", utf8, QString()},
        {"UTF-8 invalid", "h\xE9llo", utf8, std::nullopt},
        {"UTF-16 little-endian mark", QByteArray("\xFF\xFEh\0\xE9\0l\0l\0o\0", 12), utf16, hello},
        {"UTF-16 big-endian mark", QByteArray("\xFE\xFF\0h\0\xE9\0l\0l\0o", 12), utf16, hello},
        {"UTF-16 without mark is big-endian", QByteArray("\0h\0\xE9\0l\0l\0o", 10), utf16, hello},
        {"UTF-16 odd length", QByteArray("\0h\0", 3), utf16, std::nullopt},
        {"UTF-16 unpaired surrogate", QByteArray("\xD8\x00\0a", 4), utf16BigEndian, std::nullopt},
        {"UTF-16BE keeps a mark as text", QByteArray("\xFE\xFF\0a", 4), utf16BigEndian,
         QStringLiteral("\uFEFFa")},
        {"UTF-32 little-endian mark", QByteArray("\xFF\xFE\0\0a\0\0\0", 8), utf32, QStringLiteral("a")},
        {"UTF-32 without mark is big-endian", QByteArray("\0\0\0a", 4), utf32, QStringLiteral("a")},
        {"UTF-32 above U+10FFFF", QByteArray("\0\x11\0\0", 4), utf32BigEndian, std::nullopt},
        {"Latin 1 takes every byte", "h\xE9llo\x81", isoLatin1, QStringLiteral("h\u00E9llo\u0081")},
        {"Windows Latin 1", "\x80 h\xE9llo", windowsCP1252, QStringLiteral("\u20AC h\u00E9llo")},
        {"Windows Latin 1 keeps its unassigned bytes", "a\x81", windowsCP1252, QStringLiteral("a\u0081")},
        {"Shift JIS bad trail byte", "\x93 ", shiftJIS, std::nullopt},
        {"Shift JIS", "\x93\xFA\x96\x7B", shiftJIS, QStringLiteral("\u65E5\u672C")},
        {"Shift JIS truncated", "\x93\xFA\x96", shiftJIS, std::nullopt},
        {"unknown encoding", "abc", 31, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Compares optionals, so failure and empty text stay apart: a UTF-8 mark alone must
        // succeed with an empty string, not give nullopt.
        EXPECT_EQ(StrictCodec::decode(c.bytes, c.encoding), c.text);
    }
}

TEST(StrictCodec, RejectsBytesThatWouldChangeOnSaving) {
    // NEC's and IBM's codes for the same kanji: both decode, only one is written back.
    const QByteArray necSelected("\xED\x40", 2);
    const std::optional<QString> decoded = StrictCodec::decode(QByteArray("\xFA\x5C", 2), shiftJIS);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(StrictCodec::encode(*decoded, shiftJIS), QByteArray("\xFA\x5C", 2));
    // ED 40 stands for a character that Shift JIS can hold, but encoding it gives FA 5C. Accepting
    // it would change the bytes of a text that was only opened and saved.
    EXPECT_EQ(StrictCodec::decode(necSelected, shiftJIS), std::nullopt);
}

TEST(StrictCodec, EncodesOnlyWhatTheEncodingHolds) {
    // A high surrogate followed by a plain letter is not valid UTF-16, so even the Unicode
    // encodings have to refuse it.
    const QString lone = QString(QChar(0xD800)) + QLatin1Char('a');
    // The long Latin 1 rows place one bad unit among good ones, at index 20 of 41 and at index 3
    // of 34. Both U+0100 and U+FF00 have a low byte of 00, so cutting units down to a byte would
    // lose them silently, and U+FF00 taken as a signed 16-bit value is -256, which passes a plain
    // "at most 255" check.
    const struct {
        const char *name;
        QString text;
        Encoding encoding;
        std::optional<QByteArray> bytes;
    } cases[] = {
        {"UTF-8 has no mark", hello, utf8, QByteArray("h\xC3\xA9llo")},
        {"UTF-8 unpaired surrogate", lone, utf8, std::nullopt},
        {"UTF-16 writes a little-endian mark", QStringLiteral("a\u00E9"), utf16,
         QByteArray("\xFF\xFE"
                    "a\0\xE9\0",
                    6)},
        {"UTF-16 unpaired surrogate", lone, utf16, std::nullopt},
        {"UTF-16BE writes no mark", QStringLiteral("a"), utf16BigEndian, QByteArray("\0a", 2)},
        {"UTF-32 writes a little-endian mark", QStringLiteral("a"), utf32,
         QByteArray("\xFF\xFE\0\0a\0\0\0", 8)},
        {"Latin 1", hello, isoLatin1, QByteArray("h\xE9llo")},
        {"Latin 1 without the euro", QStringLiteral("\u20AC"), isoLatin1, std::nullopt},
        {"Latin 1 in whole blocks", QString(40, QChar(0xFF)), isoLatin1, QByteArray(40, '\xFF')},
        {"Latin 1 with U+0100 inside a block",
         QString(20, QChar(0xE9)) + QChar(0x100) + QString(20, QChar('b')), isoLatin1, std::nullopt},
        {"Latin 1 with U+FF00 inside a block",
         QString(3, QChar('a')) + QChar(0xFF00) + QString(30, QChar('b')), isoLatin1, std::nullopt},
        {"Windows Latin 1 euro", QStringLiteral("\u20AC"), windowsCP1252, QByteArray("\x80")},
        {"Windows Latin 1 without Cyrillic", QStringLiteral("\u0416"), windowsCP1252, std::nullopt},
        {"Mac OS Roman", QStringLiteral("\u00E9"), macOSRoman, QByteArray("\x8E")},
        {"ASCII", QStringLiteral("\u00E9"), ascii, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StrictCodec::encode(c.text, c.encoding), c.bytes);
        // canBeConverted has to give the same answer as encode on each row, so that a yes from it
        // means encode will succeed.
        EXPECT_EQ(StrictCodec::canBeConverted(c.text, c.encoding), c.bytes.has_value());
    }
}

} // namespace

namespace {

TEST(StrictCodec, DecodesInChunksExactlyWhatItDecodesWhole) {
    // Mixes characters of one, two, three and four UTF-8 bytes, so that piece boundaries fall at
    // varying places inside them.
    const QString text = QStringLiteral("Съешь 日本 😀 ok é ").repeated(20);
    const struct {
        const char *name;
        QByteArray bytes;
        Encoding encoding;
    } cases[] = {
        {"UTF-8", text.toUtf8(), utf8},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + text.toUtf8(), utf8},
        {"Latin 1", "caf\xE9 cr\xE8me \x81\xFF", isoLatin1},
        {"UTF-16 with surrogate pairs", *StrictCodec::encode(text, utf16), utf16},
        {"Windows-1251", *StrictCodec::encode(QStringLiteral("Съешь же ещё этих булок"), windowsCP1251),
         windowsCP1251},
        // Keeps its shift state across pieces.
        {"ISO-2022-JP",
         *StrictCodec::encode(QStringLiteral("日本語 and カタカナ, 日本").repeated(9), iso2022JP), iso2022JP},
        {"UTF-32 with mark", *StrictCodec::encode(text, utf32), utf32},
        {"empty", QByteArray(), utf8},
    };
    for (const auto &c : cases) {
        // The sizes run from less than one surrogate pair to 65536, which is more than any of
        // these inputs.
        for (const qsizetype chunk : {1, 4, 5, 7, 16, 33, 64, 1 << 16}) {
            SCOPED_TRACE(testing::Message() << c.name << " in pieces of " << chunk);
            QString joined;
            bool split = false;
            const bool decoded =
                StrictCodec::decodeInChunks(c.bytes, c.encoding, chunk, [&](QStringView piece) {
                    // The limit never drops below 4 units, so a requested size of 1 may still give
                    // pieces of up to 4. This leaves room for a surrogate pair, which must not be
                    // divided.
                    EXPECT_LE(piece.size(), std::max<qsizetype>(chunk, 4));
                    // Empty pieces are not delivered. The empty input therefore succeeds without a
                    // single call.
                    EXPECT_FALSE(piece.isEmpty());
                    // A piece that starts with a low surrogate or ends with a high one means a
                    // pair was cut in two; the flag keeps that result over all pieces.
                    split = split || piece.front().isLowSurrogate() || piece.back().isHighSurrogate();
                    joined += piece;
                });
            EXPECT_TRUE(decoded);
            EXPECT_FALSE(split);
            // Also fails if decode gives nullopt, so both ways must succeed as well as agree.
            EXPECT_EQ(joined, StrictCodec::decode(c.bytes, c.encoding));
        }
    }
}

TEST(StrictCodec, ChunkedDecodingFailsWhereWholeDecodingFails) {
    // Eight characters of three bytes each, ten times over, make 240 bytes. Removing any one of
    // them breaks a character: without its lead byte two stray continuation bytes remain, and
    // without a continuation byte the sequence is too short. With the very last byte gone, only
    // the end of the input shows the damage.
    const QByteArray valid = QStringLiteral("日本語のテキスト").repeated(10).toUtf8();
    for (int i = 0; i < valid.size(); ++i) {
        QByteArray damaged = valid;
        damaged.remove(i, 1);
        // Sizes next to each other shift the piece boundaries against the three-byte characters,
        // so the damage falls before, at and after a boundary.
        for (const qsizetype chunk : {4, 5, 6, 7}) {
            SCOPED_TRACE(testing::Message() << "byte " << i << " missing, pieces of " << chunk);
            EXPECT_FALSE(StrictCodec::decodeInChunks(damaged, utf8, chunk, [](QStringView) {}));
        }
    }
    EXPECT_FALSE(StrictCodec::decodeInChunks("abc", 31, 16, [](QStringView) {}));
    // Bytes that decode but would be written back differently fail in pieces too, wherever they are.
    const QByteArray necSelected = QByteArray(100, 'a') + QByteArray("\xED\x40", 2) + QByteArray(100, 'b');
    // The pair sits at offset 100. With sizes 4 and 64 that lies beyond the first piece, while
    // 65536 exceeds the whole input of 202 bytes.
    for (const qsizetype chunk : {4, 64, 1 << 16})
        EXPECT_FALSE(StrictCodec::decodeInChunks(necSelected, shiftJIS, chunk, [](QStringView) {}));
}

} // namespace

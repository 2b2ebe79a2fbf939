/*
 * Compares the decoder that takes its input block by block, and the single-byte tables, with ICU
 * working on whole inputs. Two helpers wrap ICU with strict error handling and serve as the
 * reference; a third drives StrictDecoder by feeding blocks in order, calling finish after the
 * last one and collecting the text and the failure offset. The tests then vary the block size,
 * because where the input is cut must not change the text, the detected form or the place of a
 * failure.
 */
#include "platform/encoding/StrictDecoder.h"

#include "platform/encoding/EncodingTable.h"
#include "platform/encoding/SingleByteTable.h"
#include "platform/encoding/StrictCodec.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

namespace {

using namespace Encodings;

// ICU's own strict decode of one whole input, the oracle here.
std::optional<QString> icuDecode(const char *converterName, const QByteArray &bytes) {
    // ICU calls do nothing once the status holds a failure, so one check after the last call
    // covers opening, setup and conversion.
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(converterName, &status);
    // ICU's default is to replace bad input with a substitute character and report success. The
    // stop callback turns it into a failure, which a strict reference needs.
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // Room for one unit per byte and 16 more. If that were too small, ICU would report an overflow
    // and the helper would return nullopt, not cut text.
    QString text(bytes.size() + 16, QChar());
    const int length = ucnv_toUChars(converter, reinterpret_cast<UChar *>(text.data()), text.size(),
                                     bytes.constData(), bytes.size(), &status);
    // Closed before the status is looked at, so that the converter is released on both ways out.
    ucnv_close(converter);
    if (U_FAILURE(status))
        return std::nullopt;
    text.resize(length);
    return text;
}

// Counterpart of icuDecode: gives nullopt when the encoding lacks a character, and otherwise the
// bytes that the tests feed to the decoder.
std::optional<QByteArray> icuEncode(const char *converterName, QStringView text) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(converterName, &status);
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // Four bytes per unit cover UTF-32, and the 16 extra bytes leave room for what stateful
    // encodings such as ISO-2022-JP add around the characters.
    QByteArray bytes(text.size() * 4 + 16, '\0');
    const int length =
        ucnv_fromUChars(converter, bytes.data(), bytes.size(), reinterpret_cast<const UChar *>(text.utf16()),
                        int(text.size()), &status);
    ucnv_close(converter);
    if (U_FAILURE(status))
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

// An offset of -1 means that nothing failed, the same value the decoder reports after a good run.
// After a failure, text may still hold the pieces delivered before it, so valid has to be looked
// at first.
struct Decoded {
    bool valid = false;
    QString text;
    qint64 failureOffset = -1;
};

// Cuts the input into blocks without regard to character boundaries: 10 bytes in blocks of 7 are
// fed as 7 and then 3. pieceUnits limits the output pieces and is independent of the block size.
Decoded decodeInBlocks(const QByteArray &bytes, Encoding encoding, qsizetype block,
                       qsizetype pieceUnits = 64) {
    Decoded result;
    // The callback writes into result by reference, so result is declared first and outlives the
    // decoder.
    StrictDecoder decoder(encoding, pieceUnits, [&](QStringView piece) {
        EXPECT_LE(piece.size(), std::max<qsizetype>(pieceUnits, 4));
        EXPECT_FALSE(piece.front().isLowSurrogate() || piece.back().isHighSurrogate());
        result.text += piece;
    });
    result.valid = true;
    // Stops at the first refused block, so nothing is fed to a decoder that has already failed.
    for (qsizetype start = 0; start < bytes.size() && result.valid; start += block)
        result.valid = decoder.feed(bytes.constData() + start, std::min(block, bytes.size() - start));
    // finish runs only if all blocks were accepted. It is what notices a character cut off by the
    // end of the input, since feed has to wait for more bytes there.
    result.valid = result.valid && decoder.finish();
    result.failureOffset = decoder.failureOffset();
    return result;
}

// A table maps a byte to its character exactly where ICU decodes the byte alone and encodes that
// character back to the same byte; nowhere else.
TEST(SingleByteTable, AgreesWithIcuForEveryByteOfEverySingleByteEncoding) {
    int tables = 0;
    for (const EncodingInfo &info : EncodingTable::all()) {
        SCOPED_TRACE(info.displayName);
        const SingleByteTable *table = SingleByteTable::of(info.encoding);
        // A table must exist for exactly those encodings that isSingleByte names.
        ASSERT_EQ(table != nullptr, EncodingTable::isSingleByte(info.encoding));
        if (!table)
            continue;
        ++tables;
        // The counter is an int because a quint8 would wrap from 255 to 0 and never end the loop.
        for (int byte = 0; byte < 256; ++byte) {
            const QByteArray one(1, char(byte));
            const std::optional<QString> character = icuDecode(info.icuName, one);
            // A table cell holds one UTF-16 unit, so a byte that decodes to more than one cannot
            // have a cell. The encode step rules out bytes that share a character with another
            // byte and would come back as that one.
            const bool roundTrips =
                character && character->size() == 1 && icuEncode(info.icuName, *character) == one;
            EXPECT_EQ(table->at(quint8(byte)),
                      roundTrips ? character->at(0).unicode() : SingleByteTable::invalid)
                << "byte " << byte;
        }
    }
    // Guards against a pass that checked nothing: if of and isSingleByte both denied all entries,
    // the loop would skip each one without an error.
    EXPECT_GE(tables, 40);
    EXPECT_EQ(SingleByteTable::of(shiftJIS), nullptr);
    EXPECT_EQ(SingleByteTable::of(31), nullptr);
}

// Decoding as the bytes come, in blocks of any size, gives ICU's decode of the whole.
TEST(StrictDecoder, DecodesBlocksOfAnySizeAsIcuDecodesTheWhole) {
    const QString text = QStringLiteral("Съешь 日本 😀 ok é \r\n").repeated(30);
    const struct {
        const char *name;
        Encoding encoding;
        QString text;
    } cases[] = {
        {"UTF-8", utf8, text},
        {"UTF-16LE", utf16LittleEndian, text},
        {"UTF-32BE", utf32BigEndian, text},
        {"Windows-1251", windowsCP1251, QStringLiteral("Съешь же ещё этих булок\n").repeated(40)},
        {"IBM852", fromCoreFoundation(0x0412),
         QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy.\n").repeated(30)},
        {"Shift_JIS", shiftJIS, QStringLiteral("日本語の文章とｶﾀｶﾅ。\n").repeated(40)},
        {"GB 18030 with four-byte characters", fromCoreFoundation(0x0632),
         QStringLiteral("中文 😀 汉字\n").repeated(40)},
        // Keep their shift state across blocks.
        {"ISO-2022-JP", iso2022JP, QStringLiteral("日本語 and カタカナ, 日本\n").repeated(20)},
        {"ISO-2022-KR", fromCoreFoundation(0x0840), QStringLiteral("한국어 문장 and text\n").repeated(20)},
        {"EUC-TW", fromCoreFoundation(0x0931), QStringLiteral("中文繁體字\n").repeated(30)},
    };
    for (const auto &c : cases) {
        const EncodingInfo *info = EncodingTable::find(c.encoding);
        ASSERT_NE(info, nullptr);
        // The input comes from ICU and not from StrictCodec, so an error shared by the project's
        // own encoder and decoder cannot hide.
        const std::optional<QByteArray> bytes = icuEncode(info->icuName, c.text);
        ASSERT_TRUE(bytes.has_value()) << c.name;
        // Blocks of 1 cut each multi-byte character and escape sequence at all its inner
        // positions, while 4096 is more than any of these inputs and gives a single block.
        for (const qsizetype block : {1, 2, 3, 7, 64, 4096}) {
            SCOPED_TRACE(testing::Message() << c.name << " in blocks of " << block);
            const Decoded decoded = decodeInBlocks(*bytes, c.encoding, block);
            EXPECT_TRUE(decoded.valid);
            EXPECT_EQ(decoded.text, c.text);
            EXPECT_EQ(decoded.failureOffset, -1);
        }
    }
}

TEST(StrictDecoder, MarkedFormsFollowEitherMarkAndKeepItOutOfTheText) {
    const QString text = QStringLiteral("aé😀");
    // In form the first flag says whether a mark was present and the second whether the bytes are
    // big-endian. UTF-16 without a mark is thus {false, true}.
    const struct {
        const char *name;
        QByteArray bytes;
        Encoding encoding;
        StrictCodec::Form form;
    } cases[] = {
        {"UTF-16, little-endian mark", "\xFF\xFE" + *icuEncode("UTF-16LE", text), utf16, {true, false}},
        {"UTF-16, big-endian mark", "\xFE\xFF" + *icuEncode("UTF-16BE", text), utf16, {true, true}},
        {"UTF-16 without a mark reads big-endian", *icuEncode("UTF-16BE", text), utf16, {false, true}},
        {"UTF-32, big-endian mark",
         QByteArray("\0\0\xFE\xFF", 4) + *icuEncode("UTF-32BE", text),
         utf32,
         {true, true}},
    };
    for (const auto &c : cases) {
        // Blocks of 1 cut both kinds of mark, and blocks of 3 cut the four-byte UTF-32 mark, so
        // the decoder has to hold back the first bytes until it can tell the order.
        for (const qsizetype block : {1, 3, 4096}) {
            SCOPED_TRACE(testing::Message() << c.name << " in blocks of " << block);
            StrictCodec::Form form;
            QString decoded;
            StrictDecoder decoder(c.encoding, 16, [&](QStringView piece) { decoded += piece; });
            bool valid = true;
            for (qsizetype start = 0; start < c.bytes.size(); start += block)
                valid = valid &&
                        decoder.feed(c.bytes.constData() + start, std::min(block, c.bytes.size() - start));
            EXPECT_TRUE(valid && decoder.finish());
            EXPECT_EQ(decoded, text);
            EXPECT_EQ(decoder.form(), c.form);
            form = decoder.form();
            // Encoding with the form found while decoding must restore the input byte for byte,
            // including its order and the presence or absence of the mark. Without the form, utf16
            // would be written with a little-endian mark.
            EXPECT_EQ(StrictCodec::encode(decoded, c.encoding, &form), c.bytes);
        }
    }
}

// A failed decode says where: the offset of the first byte that does not decode, wherever the
// blocks are cut (within the bad character, where a cut splits what tells it is bad).
TEST(StrictDecoder, FailsAtTheFirstByteThatDoesNotDecode) {
    // ü and ß take two bytes each, so this prefix is 9 bytes but 7 characters. In the first row
    // the bad byte follows "caf" and must be reported at 12, which shows that offsets count bytes.
    const QByteArray utf8Text = QStringLiteral("Grüße, ").toUtf8();
    const struct {
        const char *name;
        QByteArray bytes;
        Encoding encoding;
        qint64 offset;
        // Number of bytes within which the reported offset may lie. With 1 it must match exactly;
        // the unpaired surrogate fills bytes 2 and 3, and either is accepted.
        qint64 width = 1;
    } cases[] = {
        {"UTF-8, a Latin 1 byte", utf8Text + "caf\xE9!", utf8, utf8Text.size() + 3},
        {"UTF-8, a cut character at the end", utf8Text + "\xE6\x97", utf8, utf8Text.size()},
        {"UTF-8 after its mark",
         "\xEF\xBB\xBF"
         "ab\xFF",
         utf8, 5},
        {"ISO Latin 3, an unassigned byte", QByteArray(300, 'x') + "\xA5", fromCoreFoundation(0x0203), 300},
        {"Thai, an unassigned byte", "\xA1\xDB", fromCoreFoundation(0x020B), 1},
        {"ASCII, a high byte", "plain\xC3\xA9", ascii, 5},
        {"Shift_JIS, a lead byte without its trail", "ab\x82", shiftJIS, 2},
        {"Shift_JIS, a character that would not be written back", QByteArray(10, 'a') + "\xED\x40", shiftJIS,
         10},
        {"EUC-KR, an invalid pair", "ok \xA1\x20", fromCoreFoundation(0x0940), 3},
        {"UTF-16LE, an unpaired surrogate",
         QByteArray("a\0\x00\xD8"
                    "b\0",
                    6),
         utf16LittleEndian, 2, 2},
    };
    for (const auto &c : cases) {
        // The offset counts from the start of the input, whatever the block size: the unassigned
        // byte after 300 letters is at 300 even in blocks of 1. A mark counts too, so FF after a
        // UTF-8 mark and "ab" is at 5.
        for (const qsizetype block : {1, 2, 5, 4096}) {
            SCOPED_TRACE(testing::Message() << c.name << " in blocks of " << block);
            const Decoded decoded = decodeInBlocks(c.bytes, c.encoding, block);
            EXPECT_FALSE(decoded.valid);
            EXPECT_GE(decoded.failureOffset, c.offset);
            EXPECT_LT(decoded.failureOffset, c.offset + c.width);
        }
    }
    // For an encoding without an entry only the failure itself is checked, as no byte is to blame.
    EXPECT_FALSE(decodeInBlocks("abc", 31, 16).valid);
}

} // namespace

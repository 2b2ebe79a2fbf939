/*
 * Runs one byte string through the stream decoder at many block sizes and compares the joined
 * pieces with a decode of the whole. decodeInBlocks feeds the blocks in order, then finishes, and
 * hands back the outcome as a Decoded, which both tests judge. Valid text must come out the same
 * wherever it is cut, and damaged text must fail at any cut.
 */
#include "platform/encoding/Utf8.h"
#include "platform/encoding/Utf8StreamDecoder.h"

#include <gtest/gtest.h>

namespace {

struct Decoded {
    bool ok = false;
    bool marked = false;
    QString text;
};

// Feeds bytes in blocks of `block` bytes, as a file read in blocks gives them.
Decoded decodeInBlocks(const QByteArray &bytes, qsizetype block, qsizetype pieceUnits = 7) {
    Decoded result;
    Utf8StreamDecoder decoder(pieceUnits, [&](QStringView piece) {
        EXPECT_FALSE(piece.isEmpty());
        EXPECT_LE(piece.size(), pieceUnits);
        result.text += piece;
    });
    bool ok = true;
    // The last block is cut to what is left, so 2 bytes in blocks of 5 make one feed of 2. Empty
    // input is never fed, and finish() alone decides. A failed feed ends the loop and, through the
    // && below, skips finish().
    for (qsizetype start = 0; ok && start < bytes.size(); start += block)
        ok = decoder.feed(bytes.constData() + start, std::min(block, bytes.size() - start));
    result.ok = ok && decoder.finish();
    result.marked = decoder.hasMark();
    return result;
}

TEST(Utf8StreamDecoder, AnyCutOfTheBytesGivesTheWholeDecode) {
    // Characters of one to four bytes, so every block size cuts some of them.
    const QString text = QStringLiteral("aé€😀 日本語 ok\r\n").repeated(5);
    const struct {
        const char *name;
        QByteArray bytes;
        bool marked;
    } cases[] = {
        {"unmarked", text.toUtf8(), false},
        {"marked", "\xEF\xBB\xBF" + text.toUtf8(), true},
        {"mark only", "\xEF\xBB\xBF", true},
        {"two bytes", "ab", false},
        {"empty", "", false},
    };
    for (const auto &c : cases) {
        for (const qsizetype block : {1, 2, 3, 4, 5, 64, 1 << 20}) {
            SCOPED_TRACE(testing::Message() << c.name << " in blocks of " << block);
            const Decoded decoded = decodeInBlocks(c.bytes, block);
            EXPECT_TRUE(decoded.ok);
            EXPECT_EQ(decoded.marked, c.marked);
            // The three bytes of the mark are left out of the expected text, so a mark that leaked
            // into the pieces would show here.
            EXPECT_EQ(decoded.text, QString::fromUtf8(c.bytes.mid(c.marked ? 3 : 0)));
        }
    }
}

TEST(Utf8StreamDecoder, FailsWhereTheWholeDecodeFails) {
    const QByteArray valid = QStringLiteral("日本語😀é").repeated(3).toUtf8();
    for (int i = 0; i < valid.size(); ++i) {
        QByteArray damaged = valid;
        damaged.remove(i, 1);
        // Shows first that the whole decode rejects these bytes. 44 bytes give at most 44 UTF-16
        // units, so 100 are room enough.
        ASSERT_LT(Utf8::decodeInto(damaged.constData(), damaged.size(), std::vector<char16_t>(100).data()), 0);
        for (const qsizetype block : {1, 2, 3, 5, 1 << 20}) {
            SCOPED_TRACE(testing::Message() << "byte " << i << " missing, blocks of " << block);
            EXPECT_FALSE(decodeInBlocks(damaged, block).ok);
        }
    }
    // A character its last block leaves unfinished, and a stray continuation byte at the start.
    EXPECT_FALSE(decodeInBlocks("ab\xE6\x97", 2).ok);
    // The literal is split because \x takes every hex digit after it, and a, b and c are hex
    // digits.
    EXPECT_FALSE(decodeInBlocks("\x97" "abc", 1).ok);
}

} // namespace

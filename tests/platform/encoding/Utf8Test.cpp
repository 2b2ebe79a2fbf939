#include "platform/encoding/Utf8.h"

#include "platform/encoding/IcuConverter.h"

#include <gtest/gtest.h>
#include <random>

namespace {

struct Sequence {
    const char *name;
    QByteArray bytes;
    bool valid;
};

// Each sequence is tried at every offset from 0 to 40 after ASCII text and before more of it, so
// it lands in the vector path, at its edges and in the scalar tail.
const Sequence sequences[] = {
    {"U+007F", "\x7F", true},
    {"U+0080", "\xC2\x80", true},
    {"U+07FF", "\xDF\xBF", true},
    {"U+0800", "\xE0\xA0\x80", true},
    {"U+D7FF", "\xED\x9F\xBF", true},
    {"U+E000", "\xEE\x80\x80", true},
    {"U+FFFF", "\xEF\xBF\xBF", true},
    {"U+10000", "\xF0\x90\x80\x80", true},
    {"U+10FFFF", "\xF4\x8F\xBF\xBF", true},
    {"stray continuation", "\x80", false},
    {"overlong two bytes C0", "\xC0\xAF", false},
    {"overlong two bytes C1", "\xC1\xBF", false},
    {"overlong three bytes", "\xE0\x9F\xBF", false},
    {"overlong four bytes", "\xF0\x8F\xBF\xBF", false},
    {"surrogate D800", "\xED\xA0\x80", false},
    {"surrogate DFFF", "\xED\xBF\xBF", false},
    {"above U+10FFFF", "\xF4\x90\x80\x80", false},
    {"lead F5", "\xF5\x80\x80\x80", false},
    {"lead FF", "\xFF", false},
    {"truncated two bytes", "\xC3", false},
    {"truncated three bytes", "\xE2\x82", false},
    {"truncated four bytes", "\xF0\x9F\x98", false},
    {"bad second byte", "\xC3\x28", false},
    {"bad third byte", "\xE2\x82\x28", false},
    {"bad fourth byte", "\xF0\x9F\x98\x28", false},
};

TEST(Utf8, DecodesWellFormedAndRejectsEveryMalformedSequenceAtAnyOffset) {
    for (const Sequence &sequence : sequences) {
        for (int offset = 0; offset <= 40; ++offset) {
            for (const QByteArray &after : {QByteArray(), QByteArray(37, 'z')}) {
                SCOPED_TRACE(testing::Message()
                             << sequence.name << " at " << offset << " followed by " << after.size());
                const QByteArray bytes = QByteArray(offset, 'a') + sequence.bytes + after;
                const std::optional<QString> text = Utf8::decode(bytes.constData(), bytes.size());
                ASSERT_EQ(text.has_value(), sequence.valid);
                if (sequence.valid) {
                    EXPECT_EQ(*text, QString::fromUtf8(bytes));
                }
            }
        }
    }
}

// Long runs without ASCII go through the block decoder; every damage inside them must be caught
// wherever it falls in a block.
TEST(Utf8, RejectsDamageInsideLongRunsOfMultiByteText) {
    const QString runs[] = {
        QStringLiteral("съешьжеещёэтихмягкихфранцузскихбулокдавыпейчаю"),
        QStringLiteral("我能吞下玻璃而不伤身体这是一段用来检验编码识别是否正确"),
        QStringLiteral("ωβγδεζηθ日本語ÿþ한국어üïöéàß€₽"),
    };
    for (const QString &run : runs) {
        // Long enough for every kind of damage to fall on each place of a block.
        const QByteArray bytes = run.repeated(3).toUtf8();
        SCOPED_TRACE(bytes.constData());
        ASSERT_EQ(Utf8::decode(bytes.constData(), bytes.size()), run.repeated(3));
        for (int i = 0; i < bytes.size(); ++i) {
            SCOPED_TRACE(i);
            // Without any one byte, a text of multi-byte characters only is never well formed.
            QByteArray damaged = bytes;
            damaged.remove(i, 1);
            EXPECT_EQ(Utf8::decode(damaged.constData(), damaged.size()), std::nullopt);
            if ((quint8(bytes[i]) & 0xC0) == 0x80)
                continue;
            for (const Sequence &sequence : sequences) {
                if (sequence.valid)
                    continue;
                damaged = bytes;
                damaged.insert(i, sequence.bytes);
                EXPECT_EQ(Utf8::decode(damaged.constData(), damaged.size()), std::nullopt) << sequence.name;
            }
        }
    }
}

// Random text over every length class, checked against Qt's converter, which agrees on valid input.
TEST(Utf8, RoundTripsRandomTextOfMixedWidths) {
    std::mt19937 random(7);
    const char32_t ranges[][2] = {
        {0x20, 0x7E}, {0x80, 0x7FF}, {0x800, 0xD7FF}, {0xE000, 0xFFFF}, {0x10000, 0x10FFFF}};
    for (int round = 0; round < 200; ++round) {
        QString text;
        const int length = int(random() % 300);
        for (int i = 0; i < length; ++i) {
            // ASCII runs of varying length so the fast path starts and stops anywhere.
            const auto &range = ranges[random() % 3 == 0 ? random() % 5 : 0];
            const char32_t c = range[0] + random() % (range[1] - range[0] + 1);
            text += QString::fromUcs4(&c, 1);
        }
        SCOPED_TRACE(round);
        const std::optional<QByteArray> bytes = Utf8::encode(text);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(*bytes, text.toUtf8());
        EXPECT_EQ(Utf8::decode(bytes->constData(), bytes->size()), text);
    }
}

// Valid characters with stray bytes sprinkled in, judged against ICU's strict UTF-8 converter.
TEST(Utf8, AgreesWithIcuOnRandomDamagedText) {
    std::mt19937 random(11);
    const QByteArray pieces[] = {"a", "  ", "\xD0\xB6", "\xE6\x97\xA5", "\xF0\x9F\x98\x80", "\xC3\xA9"};
    IcuConverter icu("UTF-8");
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        const int length = int(random() % 120);
        for (int i = 0; i < length; ++i) {
            if (random() % 40 == 0)
                bytes += char(random() & 0xFF);
            else
                bytes += pieces[random() % std::size(pieces)];
        }
        SCOPED_TRACE(bytes.toHex().constData());
        EXPECT_EQ(Utf8::decode(bytes.constData(), bytes.size()),
                  icu.toUnicode(bytes.constData(), bytes.size()));
    }
}

TEST(Utf8, EncodingRejectsUnpairedSurrogates) {
    const struct {
        const char *name;
        std::u16string units;
    } cases[] = {
        {"lone high at end", u"abc\xD83D"},
        {"lone high before text", u"\xD83D"
                                  u"abc"},
        {"lone low", u"a\xDE00"},
        {"reversed pair", u"\xDE00\xD83D"},
        {"lone high after a long ASCII run", std::u16string(40, u'x') + u"\xD800" + std::u16string(20, u'y')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf16(c.units.data(), int(c.units.size()));
        EXPECT_EQ(Utf8::encode(text), std::nullopt);
    }
}

TEST(Utf8, AsciiPrefixLengthFindsTheFirstHighByte) {
    for (int position = 0; position < 50; ++position) {
        SCOPED_TRACE(position);
        const QByteArray bytes = QByteArray(position, 'a') + "\xC3\xA9" + QByteArray(20, 'b');
        EXPECT_EQ(Utf8::asciiPrefixLength(bytes.constData(), bytes.size()), position);
    }
    const QByteArray ascii(45, 'q');
    EXPECT_EQ(Utf8::asciiPrefixLength(ascii.constData(), ascii.size()), 45);
}

} // namespace

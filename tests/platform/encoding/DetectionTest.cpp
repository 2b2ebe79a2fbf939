#include "platform/encoding/DetectingReader.h"
#include "platform/encoding/EncodingDetector.h"
#include "platform/encoding/EncodingGuesser.h"
#include "platform/encoding/StrictCodec.h"

#include <gtest/gtest.h>
#include <random>
#include <unicode/ucnv.h>

namespace {

using namespace Encodings;

const QString russian = QStringLiteral(
    "Съешь же ещё этих мягких французских булок, да выпей чаю. В чащах юга жил бы цитрус? Да, но "
    "фальшивый экземпляр! Широкая электрификация южных губерний даст мощный толчок подъёму сельского "
    "хозяйства.\n");
const QString japanese = QStringLiteral(
    "いろはにほへと ちりぬるを わかよたれそ つねならむ うゐのおくやま けふこえて あさきゆめみし ゑひもせす。"
    "日本語の文章を正しく判定できるかどうかを確かめるための例文です。\n");
const QString korean = QStringLiteral(
    "다람쥐 헌 쳇바퀴에 타고파. 키스의 고유조건은 입술끼리 만나야 하고 특별한 기술은 필요치 않다. "
    "한국어 문장을 올바르게 판별하는지 확인하기 위한 예문입니다.\n");
const QString chinese = QStringLiteral(
    "我能吞下玻璃而不伤身体。这是一段用来检验编码识别是否正确的中文文字，其中包含常见的汉字和标点符号。"
    "天地玄黄，宇宙洪荒。日月盈昃，辰宿列张。\n");
const QString french =
    QStringLiteral("Voilà l'été à Paris : café, crème brûlée et déjà vu. Garçon, où est la forêt ? "
                   "Le cœur a ses raisons que la raison ne connaît point.\n")
        .replace(QStringLiteral("œ"), QStringLiteral("oe"));
const QString hello = QStringLiteral("hello world");

// Fixture bytes come from ICU directly, not from the code under test.
QByteArray icuEncode(const QString &text, const char *converterName) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(converterName, &status);
    QByteArray bytes(text.size() * 4 + 16, '\0');
    const int length = ucnv_fromUChars(converter, bytes.data(), bytes.size(),
                                       reinterpret_cast<const UChar *>(text.utf16()), text.size(), &status);
    ucnv_close(converter);
    EXPECT_TRUE(U_SUCCESS(status)) << converterName;
    bytes.resize(length);
    return bytes;
}

QString icuDecode(const QByteArray &bytes, const char *converterName) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(converterName, &status);
    QString text(bytes.size() + 16, QChar());
    const int length = ucnv_toUChars(converter, reinterpret_cast<UChar *>(text.data()), text.size(),
                                     bytes.constData(), bytes.size(), &status);
    ucnv_close(converter);
    EXPECT_TRUE(U_SUCCESS(status)) << converterName;
    text.resize(length);
    return text;
}

QByteArray randomBytes() {
    std::mt19937 random(42);
    QByteArray bytes(4096, '\0');
    for (char &byte : bytes)
        byte = char(random() & 0xFF);
    return bytes;
}

// The detectors with a caller that keeps the text in a string.
struct Detected {
    Encoding encoding = none;
    std::optional<QString> text;
    bool lossy = false;
};

DecodeAttempt decodingInto(const QByteArray &bytes, std::optional<QString> &text) {
    return [&bytes, &text](Encoding encoding) {
        text = StrictCodec::decode(bytes, encoding);
        return text.has_value();
    };
}

Detected detect(const QByteArray &bytes, const EncodingDetector::Options &options) {
    std::optional<QString> text;
    const EncodingDetector::Result result =
        EncodingDetector::detect(bytes, options, decodingInto(bytes, text));
    return {result.encoding, result.lossy ? std::nullopt : text, result.lossy};
}

std::optional<Detected> readFirmly(const QByteArray &bytes, const QByteArray &attribute = {}) {
    std::optional<QString> text;
    const Encoding encoding = DetectingReader::read(bytes, attribute, decodingInto(bytes, text));
    if (encoding == none)
        return std::nullopt;
    return Detected{encoding, text};
}

struct Fixture {
    const char *name;
    QByteArray bytes;
    Encoding encoding;
    QString text;
    // Whether the detecting reader, which needs firm evidence, finds it alone.
    bool firm;
};

std::vector<Fixture> fixtures() {
    const QString mixed = russian + chinese;
    return {
        {"UTF-8", mixed.toUtf8(), utf8, mixed, true},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + mixed.toUtf8(), utf8, mixed, true},
        {"UTF-16LE with mark", icuEncode(mixed, "UTF-16LE").prepend("\xFF\xFE"), utf16, mixed, true},
        {"UTF-16BE with mark", icuEncode(QChar(0xFEFF) + mixed, "UTF-16BE"), utf16BigEndian,
         QChar(0xFEFF) + mixed, true},
        {"UTF-16LE without mark", icuEncode(french, "UTF-16LE"), utf16LittleEndian, french, false},
        // ASCII in UTF-16 is valid UTF-8 too, full of NULs.
        {"ASCII in UTF-16LE without mark", icuEncode(hello, "UTF-16LE"), utf16LittleEndian, hello, false},
        {"ASCII in UTF-16BE without mark", icuEncode(hello, "UTF-16BE"), utf16BigEndian, hello, false},
        {"Windows-1251", icuEncode(russian, "windows-1251"), windowsCP1251, russian, false},
        {"Latin 1, invalid as UTF-8", icuEncode(french, "ISO-8859-1"), isoLatin1, french, false},
        {"Shift_JIS", icuEncode(japanese, "ibm-943_P15A-2003"), shiftJIS, japanese, false},
        // uchardet names the superset, which reads both.
        {"EUC-KR", icuEncode(korean, "EUC-KR"), fromCoreFoundation(0x0422), korean, false},
        {"GB18030", icuEncode(chinese, "GB18030"), fromCoreFoundation(0x0632), chinese, false},
        {"empty", QByteArray(), utf8, QString(), true},
        {"random binary", randomBytes(), windowsCP1252, icuDecode(randomBytes(), "windows-1252"), false},
    };
}

TEST(EncodingDetection, FindsTheEncodingAndTextOfEveryFixtureAndSavesItBackUnchanged) {
    for (const Fixture &fixture : fixtures()) {
        SCOPED_TRACE(fixture.name);
        const Detected result = detect(fixture.bytes, {});
        EXPECT_EQ(result.encoding, fixture.encoding);
        EXPECT_EQ(result.text, fixture.text);
        EXPECT_FALSE(result.lossy);

        const std::optional<Detected> read = readFirmly(fixture.bytes);
        ASSERT_EQ(read.has_value(), fixture.firm);
        if (read) {
            EXPECT_EQ(read->encoding, fixture.encoding);
            EXPECT_EQ(read->text, fixture.text);
        }

        // A UTF-8 mark is not part of the text; writing one is the saver's choice.
        QByteArray expected = fixture.bytes;
        if (fixture.encoding == utf8 && expected.startsWith("\xEF\xBB\xBF"))
            expected.remove(0, 3);
        EXPECT_EQ(StrictCodec::encode(fixture.text, fixture.encoding), expected);
    }
}

TEST(EncodingDetection, SuggestedEncodingsComeFirstAndLossIsReportedWithoutText) {
    const QByteArray utf8Bytes = QStringLiteral("déjà").toUtf8();
    const Detected latin = detect(utf8Bytes, {{isoLatin1}, false});
    EXPECT_EQ(latin.encoding, isoLatin1);
    EXPECT_EQ(latin.text, QString::fromLatin1(utf8Bytes));

    const QByteArray latinBytes("d\xE9j\xE0");
    const Detected onlyFailing = detect(latinBytes, {{ascii, utf8}, true});
    EXPECT_EQ(onlyFailing.encoding, ascii);
    EXPECT_EQ(onlyFailing.text, std::nullopt);
    EXPECT_TRUE(onlyFailing.lossy);

    // Unknown suggestions are skipped, not tried.
    const Detected unknown = detect(latinBytes, {{31, isoLatin1}, true});
    EXPECT_EQ(unknown.encoding, isoLatin1);
    EXPECT_EQ(unknown.text, QStringLiteral("déjà"));
}

TEST(DetectingReader, TrustsTheEncodingAttributeOnlyWhenItIsValidAndTheBytesDecode) {
    const QByteArray cyrillic = icuEncode(russian, "windows-1251");
    const struct {
        const char *name;
        QByteArray bytes;
        QByteArray attribute;
        std::optional<Encoding> encoding;
    } cases[] = {
        {"attribute names the encoding", cyrillic, "windows-1251;1282", windowsCP1251},
        {"attribute by name only", cyrillic, "windows-1251", windowsCP1251},
        {"attribute unknown", cyrillic, "no-such;77777", std::nullopt},
        {"bytes invalid in the attribute's encoding", "\x93 ", "cp932;1056", std::nullopt},
        {"invalid attribute falls back to UTF-8", "plain", "garbage", utf8},
        {"mark wins over the attribute", "\xEF\xBB\xBFplain", "windows-1251;1282", utf8},
        // Another program rewrote the file as UTF-8 and left the attribute: valid UTF-8 that is
        // not plain ASCII wins over a single-byte encoding, and only then.
        {"stale single-byte attribute", russian.toUtf8(), "windows-1251;1282", utf8},
        {"plain ASCII keeps the attribute", "plain", "windows-1251;1282", windowsCP1251},
        {"multi-byte attribute still wins", QStringLiteral("日本").toUtf8(), "gb18030;1586",
         fromCoreFoundation(0x0632)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Detected> read = readFirmly(c.bytes, c.attribute);
        ASSERT_EQ(read.has_value(), c.encoding.has_value());
        if (read) {
            EXPECT_EQ(read->encoding, *c.encoding);
        }
    }
}

TEST(EncodingGuesser, MapsDetectorNamesToOurNumbers) {
    const struct {
        const char *name;
        Encoding encoding;
    } cases[] = {
        {"ASCII", utf8},
        {"UTF-8", utf8},
        {"UTF-16LE", utf16LittleEndian},
        {"ISO-8859-1", isoLatin1},
        {"WINDOWS-1252", windowsCP1252},
        {"WINDOWS-1251", windowsCP1251},
        {"IBM866", fromCoreFoundation(0x041B)},
        {"KOI8-R", fromCoreFoundation(0x0A02)},
        {"MAC-CYRILLIC", fromCoreFoundation(7)},
        {"MAC-CENTRALEUROPE", fromCoreFoundation(29)},
        {"SHIFT_JIS", shiftJIS},
        {"EUC-JP", japaneseEUC},
        {"ISO-2022-JP", iso2022JP},
        {"EUC-KR", fromCoreFoundation(0x0940)},
        {"UHC", fromCoreFoundation(0x0422)},
        {"GB18030", fromCoreFoundation(0x0632)},
        {"BIG5", fromCoreFoundation(0x0A03)},
        {"TIS-620", fromCoreFoundation(0x041D)},
        {"", none},
        {"EUC-TW", none},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodingGuesser::fromDetectorName(c.name), c.encoding);
    }
}

TEST(EncodingGuesser, TellsUtf16AndIso2022OnlyFromRealSignals) {
    const struct {
        const char *name;
        QByteArray bytes;
        Encoding guess;
    } cases[] = {
        {"a stray NUL in short UTF-8", QByteArray("\xC3\xA9\0\xC3\xBC\n", 6), none},
        {"a stray NUL in ASCII", QByteArray("ab\0\n", 4), none},
        {"UTF-16LE of Latin text", icuEncode(french, "UTF-16LE"), utf16LittleEndian},
        {"UTF-16BE of a short word", icuEncode(QStringLiteral("word"), "UTF-16BE"), utf16BigEndian},
        {"NULs in three units of eight", QByteArray("a\0b\0c\0defghijklm", 16), none},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodingGuesser::utf16ByZeroBytes(c.bytes), c.guess);
    }
    const QByteArray jis = icuEncode(japanese, "ISO-2022-JP");
    EXPECT_EQ(EncodingGuesser::iso2022ByEscapes(jis), iso2022JP);
    EXPECT_EQ(EncodingGuesser::guess(jis), iso2022JP);
    // An escape back to ASCII alone, or escapes among 8-bit bytes, are no sign of it.
    EXPECT_EQ(EncodingGuesser::iso2022ByEscapes("ab\x1B(Bcd"), none);
    EXPECT_EQ(EncodingGuesser::iso2022ByEscapes("\xE9\x1B$B"), none);
    const std::optional<Detected> read = readFirmly(jis);
    EXPECT_EQ(read, std::nullopt);
    const Detected detected = detect(jis, {});
    EXPECT_EQ(detected.encoding, iso2022JP);
    EXPECT_EQ(detected.text, japanese);
}

TEST(EncodingGuesser, LooksPastALongAsciiStart) {
    // The only non-ASCII text sits far beyond the first megabyte.
    const QByteArray bytes = QByteArray(3 << 20, 'a') + icuEncode(russian + russian, "windows-1251");
    EXPECT_EQ(EncodingGuesser::guess(bytes), windowsCP1251);
    EXPECT_EQ(EncodingGuesser::guess(QByteArray(100, 'a')), utf8);
}

} // namespace

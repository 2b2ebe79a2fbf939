/*
 * Checks how raw bytes become an encoding and a text, from the sample ByteSampler takes, through
 * the guesses EncodingGuesser makes, to the results of EncodingDetector and of DetectingReader,
 * which declines without firm evidence. The helpers detect and readFirmly hand over a sample and a
 * callback from decodingInto; the callback decodes with StrictCodec and leaves text and form with
 * the helper, which packs them into a Detected. One table of fixtures goes through both paths and
 * back through StrictCodec::encode, and the expected bytes and texts come from ICU or Qt.
 */
#include "platform/encoding/ByteSampler.h"
#include "platform/encoding/DetectingReader.h"
#include "platform/encoding/EncodingDetector.h"
#include "platform/encoding/EncodingGuesser.h"
#include "platform/encoding/EncodingTable.h"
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
// The ligature is spelled out because ISO 8859-1 has no such character. ICU would put a substitute
// in its place, and the bytes would no longer decode to this text.
const QString french =
    QStringLiteral("Voilà l'été à Paris : café, crème brûlée et déjà vu. Garçon, où est la forêt ? "
                   "Le cœur a ses raisons que la raison ne connaît point.\n")
        .replace(QStringLiteral("œ"), QStringLiteral("oe"));
const QString hello = QStringLiteral("hello world");

// Fixture bytes come from ICU directly, not from the code under test.
QByteArray icuEncode(const QString &text, const char *converterName) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(converterName, &status);
    // Room for four bytes per UTF-16 unit, and 16 more for escape sequences at the ends. If that
    // were too little, ICU would report an overflow, which counts as a failure in the check below.
    // The result is then cut to the length ICU returns.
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
    // The seed is fixed and the standard defines this generator's output, so each call yields the
    // same bytes. The fixture table relies on that: it calls this function once for the bytes and
    // once more for the expected text.
    std::mt19937 random(42);
    QByteArray bytes(4096, '\0');
    for (char &byte : bytes)
        byte = char(random() & 0xFF);
    return bytes;
}

// The detectors with a caller that keeps the text in a string.
struct Detected {
    Encoding encoding = none;
    // No text and an empty text are different results: an empty file decodes to an empty string,
    // while a lossy detection has no value here.
    std::optional<QString> text;
    bool lossy = false;
    // Holds what the encoding alone doesn't tell. Both UTF-16 fixtures with a mark are reported as
    // utf16, yet each has to be written back in its own byte order.
    StrictCodec::Form form;
    bool operator==(const Detected &) const = default;
};

// Builds the callback through which the code under test tries an encoding. It captures all three
// arguments by reference, so they have to outlive it. Each attempt overwrites text, so after the
// search text holds the outcome of the last attempt, or no value if that one failed.
DecodeAttempt decodingInto(const QByteArray &bytes, std::optional<QString> &text, StrictCodec::Form &form) {
    return [&bytes, &text, &form](Encoding encoding) {
        text = StrictCodec::decode(bytes, encoding, &form);
        return text.has_value();
    };
}

Detected detect(const QByteArray &bytes, const EncodingDetector::Options &options) {
    std::optional<QString> text;
    StrictCodec::Form form;
    const EncodingDetector::Result result =
        EncodingDetector::detect(ByteSample::of(bytes), options, decodingInto(bytes, text, form));
    // For a lossy result the text is dropped, whatever the last attempt left behind.
    return {result.encoding, result.lossy ? std::nullopt : text, result.lossy, form};
}

std::optional<Detected> readFirmly(const QByteArray &bytes, const QByteArray &attribute = {}) {
    std::optional<QString> text;
    StrictCodec::Form form;
    const Encoding encoding =
        DetectingReader::read(ByteSample::of(bytes), attribute, decodingInto(bytes, text, form));
    // The reader declines by returning none; turning that into an empty optional lets the tests
    // compare a refusal directly.
    if (encoding == none)
        return std::nullopt;
    return Detected{encoding, text, false, form};
}

// One row ties three things together: bytes must be detected as encoding, decode to text, and come
// out again when text is encoded in the form that was found.
struct Fixture {
    const char *name;
    QByteArray bytes;
    Encoding encoding;
    QString text;
    // Whether the detecting reader, which needs firm evidence, finds it alone.
    bool firm;
};

std::vector<Fixture> fixtures() {
    // Joining the two texts puts characters of one, two and three UTF-8 bytes into the Unicode
    // rows.
    const QString mixed = russian + chinese;
    // ICU's converters with a named byte order write no mark, so the rows with a mark add it
    // themselves, either as bytes in front or as U+FEFF encoded with the text. The Korean row
    // expects 0x0422, the number that the name UHC maps to further down, and not 0x0940, which
    // belongs to EUC-KR. Random bytes end up as Windows-1252.
    return {
        {"UTF-8", mixed.toUtf8(), utf8, mixed, true},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + mixed.toUtf8(), utf8, mixed, true},
        {"UTF-16LE with mark", icuEncode(mixed, "UTF-16LE").prepend("\xFF\xFE"), utf16, mixed, true},
        // Either mark is followed and kept out of the text.
        {"UTF-16BE with mark", icuEncode(QChar(0xFEFF) + mixed, "UTF-16BE"), utf16, mixed, true},
        {"UTF-32BE with mark", icuEncode(QChar(0xFEFF) + mixed, "UTF-32BE"), utf32, mixed, true},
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
        // No suggestions are given, so the bytes alone decide. The reader below gets no attribute
        // either.
        const Detected result = detect(fixture.bytes, {});
        EXPECT_EQ(result.encoding, fixture.encoding);
        EXPECT_EQ(result.text, fixture.text);
        EXPECT_FALSE(result.lossy);

        const std::optional<Detected> read = readFirmly(fixture.bytes);
        // The reader must find exactly the rows marked firm. A Windows-1251 text, which the
        // detector does recognise, has to be declined here, since single-byte text carries no
        // proof of its encoding.
        ASSERT_EQ(read.has_value(), fixture.firm);
        if (read) {
            EXPECT_EQ(read->encoding, fixture.encoding);
            EXPECT_EQ(read->text, fixture.text);
        }

        // Saved in the form it was read in, the text gives back the same bytes.
        EXPECT_EQ(StrictCodec::encode(fixture.text, fixture.encoding, &result.form), fixture.bytes);
    }
}

TEST(EncodingDetection, SuggestedEncodingsComeFirstAndLossIsReportedWithoutText) {
    const QByteArray utf8Bytes = QStringLiteral("déjà").toUtf8();
    const Detected latin = detect(utf8Bytes, {{isoLatin1}, false});
    EXPECT_EQ(latin.encoding, isoLatin1);
    // The suggestion wins even over valid UTF-8: the four characters take six bytes, and Latin 1
    // turns those into six characters.
    EXPECT_EQ(latin.text, QString::fromLatin1(utf8Bytes));

    const QByteArray latinBytes("d\xE9j\xE0");
    // Both suggestions must fail: E9 is beyond ASCII, and in UTF-8 it would need continuation
    // bytes where a "j" follows. With the flag set the search does not go beyond the list, so the
    // first suggestion is reported as lossy even though Latin 1 would read the bytes.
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
    // An empty encoding means that the reader must decline. The attribute holds a name, a number,
    // or both with a semicolon between them. In the Shift_JIS row, 93 starts a two-byte character
    // that a space can't finish, and UTF-8 does not allow it as a first byte either, so nothing is
    // left to try. The two characters in the GB 18030 row take six UTF-8 bytes, which also form
    // three valid GB 18030 pairs; a successful decode is therefore not enough to keep the
    // attribute.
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
        // not plain ASCII wins over whatever encoding the attribute names, and only then.
        {"stale single-byte attribute", russian.toUtf8(), "windows-1251;1282", utf8},
        {"stale Shift_JIS attribute", japanese.toUtf8(), "cp932;1056", utf8},
        {"stale UTF-16LE attribute", french.toUtf8(), "utf-16le;335544576", utf8},
        {"stale GB 18030 attribute", QStringLiteral("日本").toUtf8(), "gb18030;1586", utf8},
        {"plain ASCII keeps the attribute", "plain", "windows-1251;1282", windowsCP1251},
        {"bytes that are not UTF-8 keep the attribute", icuEncode(japanese, "ibm-943_P15A-2003"),
         "cp932;1056", shiftJIS},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Detected> read = readFirmly(c.bytes, c.attribute);
        // Has to be an assertion that ends the test: it guarantees that c.encoding holds a value
        // when it is dereferenced below.
        ASSERT_EQ(read.has_value(), c.encoding.has_value());
        if (read) {
            EXPECT_EQ(read->encoding, *c.encoding);
        }
    }
}

TEST(EncodingGuesser, MapsDetectorNamesToOurNumbers) {
    // ASCII maps to utf8 because the bytes are the same in both. EUC-KR and UHC keep separate
    // numbers, though one extends the other.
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
        {"IBM852", fromCoreFoundation(0x0412)},
        {"IBM855", fromCoreFoundation(0x0413)},
        {"ISO-8859-3", fromCoreFoundation(0x0203)},
        {"ISO-8859-10", fromCoreFoundation(0x020A)},
        {"EUC-TW", fromCoreFoundation(0x0931)},
        {"ISO-2022-KR", fromCoreFoundation(0x0840)},
        {"HZ-GB-2312", fromCoreFoundation(0x0A05)},
        // Names ICU has no converter for fall through to the next guess.
        {"ISO-8859-16", none},
        {"VISCII", none},
        {"", none},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodingGuesser::fromDetectorName(c.name), c.encoding);
    }
}

TEST(EncodingGuesser, TellsUtf16AndIso2022OnlyFromRealSignals) {
    // In Latin text as UTF-16 the high byte of each unit is zero: at odd offsets in little-endian
    // order, at even offsets in big-endian order. "word" in big-endian order has four zeros in
    // four units. One zero in two units, or three in eight, must not be taken for UTF-16. Arrays
    // with a NUL inside are given their length, since a plain literal would end at the NUL.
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
        EXPECT_EQ(EncodingGuesser::utf16ByZeroBytes(ByteSample::of(c.bytes)), c.guess);
    }
    // The 7-bit encodings that shift into other character sets are told by their shifts; all
    // their bytes are valid UTF-8 too, so the detecting reader takes none of them.
    const struct {
        // ICU picks the variant of ISO 2022 from the locale in the converter name, so the Korean
        // and Chinese rows differ from each other there.
        const char *name;
        QString text;
        const char *converter;
        Encoding encoding;
    } shifting[] = {
        {"ISO-2022-JP", japanese, "ISO-2022-JP", iso2022JP},
        {"ISO-2022-KR", korean, "ISO_2022,locale=ko,version=0", fromCoreFoundation(0x0840)},
        {"ISO-2022-CN", chinese, "ISO_2022,locale=zh,version=0", fromCoreFoundation(0x0830)},
        {"HZ", chinese, "HZ", fromCoreFoundation(0x0A05)},
    };
    for (const auto &c : shifting) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = icuEncode(c.text, c.converter);
        // The same bytes go through each stage: the shift check and the full guess name the
        // encoding, the reader declines, and the detector returns the encoding together with the
        // text.
        EXPECT_EQ(EncodingGuesser::sevenBitByShifts(ByteSample::of(bytes)), c.encoding);
        EXPECT_EQ(EncodingGuesser::guess(bytes), c.encoding);
        EXPECT_EQ(readFirmly(bytes), std::nullopt);
        const Detected detected = detect(bytes, {});
        EXPECT_EQ(detected.encoding, c.encoding);
        EXPECT_EQ(detected.text, c.text);
    }
    // An escape back to ASCII alone, a "~{" in code, or escapes among 8-bit bytes are no sign.
    for (const QByteArray &bytes :
         {QByteArray("ab\x1B(Bcd"), QByteArray("if (x) {~{ y; }\n"), QByteArray("\xE9\x1B$B")})
        EXPECT_EQ(EncodingGuesser::sevenBitByShifts(ByteSample::of(bytes)), none) << bytes.toStdString();
}

TEST(EncodingGuesser, LooksPastALongAsciiStart) {
    // The only non-ASCII text sits far beyond the first megabyte.
    const QByteArray bytes = QByteArray(3 << 20, 'a') + icuEncode(russian + russian, "windows-1251");
    // A guess made from the first megabyte alone would see nothing but the letter a and answer
    // utf8, as the next line does for a text that really is all ASCII.
    EXPECT_EQ(EncodingGuesser::guess(bytes), windowsCP1251);
    EXPECT_EQ(EncodingGuesser::guess(QByteArray(100, 'a')), utf8);
}

} // namespace

namespace {

// The detector sees the bytes as they are: short texts are not cut to their first non-ASCII byte,
// which changed its answer, and stray bytes that look like a mark there are no reason for UTF-16.
TEST(EncodingGuesser, GivesTheDetectorTheBytesAsTheyAre) {
    // FF and FE don't occur in valid UTF-8, so the texts with stray bytes can't be passed off as
    // UTF-8 either; they are expected as Windows-1252.
    const struct {
        const char *name;
        QByteArray bytes;
        Encoding guess;
    } cases[] = {
        {"a short Latin 1 text", "na\xEFve caf\xE9", isoLatin1},
        {"two stray bytes like a little-endian mark",
         "This is a plain ASCII file with two stray \xFF\xFE bytes in it.\n", windowsCP1252},
        {"two stray bytes like a big-endian mark", "Another plain file, \xFE\xFF and more text here.\n",
         windowsCP1252},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodingGuesser::guess(c.bytes), c.guess);
        const Detected detected = detect(c.bytes, {});
        EXPECT_NE(detected.encoding, utf16);
        // The expected text is decoded by ICU with whichever encoding was detected, so this checks
        // that the text belongs to the reported encoding without naming that encoding.
        EXPECT_EQ(detected.text, icuDecode(c.bytes, EncodingTable::find(detected.encoding)->icuName));
    }
}

// A sample built from blocks of any size is the sample of the whole.
TEST(ByteSampler, BlocksOfAnySizeGiveTheSampleOfTheWhole) {
    // The newline is at offset 102400, so the line with the non-ASCII byte starts at 102401, where
    // the window must begin. The 71680 letters at the end are more than the window's 65536 bytes,
    // so the window has to stop inside them.
    const QByteArray far =
        QByteArray(100 << 10, 'a') + "\nfirst line with \xE9 in it\n" + QByteArray(70 << 10, 'b');
    // The window is expected to be empty where the bytes hold neither a non-ASCII byte nor a
    // shift. Plain ASCII and shifts don't exclude each other: an escape sequence in 7-bit bytes
    // sets both.
    const struct {
        const char *name;
        QByteArray bytes;
        QByteArray window;
        bool plainAscii;
        bool shifts;
    } cases[] = {
        {"a signal near the start: the window is the start", "plain \xE9 text", "plain \xE9 text", false,
         false},
        {"a signal far in: from its line", far, far.mid((100 << 10) + 1, 64 << 10), false, false},
        {"plain ASCII", "plain text\n", {}, true, false},
        {"an escape in 7-bit bytes", "ab\x1B$)Ccd", "ab\x1B$)Ccd", true, true},
        {"a tilde before a brace", "x ~{ y", "x ~{ y", true, true},
        {"a tilde and a brace apart", "x ~ { y", {}, true, false},
    };
    for (const auto &c : cases) {
        // The small sizes cut through the signals. Blocks of 1 part the tilde from its brace, and
        // blocks of 5 end just before the last byte of the escape sequence, so the sampler has to
        // remember what the previous block ended with. The largest size passes each case in one
        // piece.
        for (const qsizetype block : {1, 2, 5, 4096, 1 << 20}) {
            SCOPED_TRACE(testing::Message() << c.name << " in blocks of " << block);
            // The full size is given in advance because feeding may stop early, while the sample
            // must still report the size of the whole.
            ByteSampler sampler(c.bytes.size());
            // When feed returns false the sampler needs no more bytes, and the loop stops there.
            // The last block is shortened to what is left.
            for (qsizetype start = 0; start < c.bytes.size(); start += block)
                if (!sampler.feed(c.bytes.constData() + start, std::min(block, c.bytes.size() - start)))
                    break;
            const ByteSample sample = sampler.take();
            // Bytes shorter than headSize are expected whole, since left() returns everything when
            // asked for more than there is.
            EXPECT_EQ(sample.head, c.bytes.left(int(ByteSample::headSize)));
            EXPECT_EQ(sample.window, c.window);
            EXPECT_EQ(sample.size, c.bytes.size());
            EXPECT_EQ(sample.plainAscii, c.plainAscii);
            EXPECT_EQ(sample.sevenBitShifts, c.shifts);
        }
    }
}

} // namespace

/*
 * Pins the encoding table with literal cases and with loops that hold each entry of
 * EncodingTable::all() to the same rules. The loops push text through StrictCodec::encode and back
 * through decode, so an entry passes only if its number, names and converter work together. The
 * attribute tests build on the same entries: they fix the "name;number" text written for an
 * encoding and the order in which its two halves are tried when it is read. The tests share no
 * data, but the locale test changes process-wide state and sets it back at its end.
 */
#include "platform/encoding/EncodingTable.h"

#include "platform/encoding/EncodingAttribute.h"
#include "platform/encoding/StrictCodec.h"

#include <algorithm>
#include <clocale>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unicode/ucnv.h>

namespace {

// Looks each number up in both directions. Encoding 31 has no entry, and 0x0BFF shows that
// fromCoreFoundation gives an Encoding value even for a number the table does not hold, so only
// cfNumber tells whether the entry exists.
TEST(EncodingTable, MapsPlatformNumbersToCoreFoundationNumbers) {
    const struct {
        Encoding encoding;
        std::optional<quint32> cfNumber;
    } cases[] = {
        {Encodings::utf8, 134217984},
        {Encodings::isoLatin1, 513},
        {Encodings::macOSRoman, 0},
        {Encodings::windowsCP1252, 1280},
        {Encodings::utf16, 256},
        {Encodings::shiftJIS, 1056},
        {Encodings::fromCoreFoundation(0x0632), 0x0632},
        {Encodings::none, std::nullopt},
        {31, std::nullopt},
        {Encodings::fromCoreFoundation(0x0BFF), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.encoding);
        EXPECT_EQ(EncodingTable::cfNumber(c.encoding), c.cfNumber);
        // Tests for presence, not for a nonzero number: macOSRoman has the number 0 and still goes
        // through the reverse lookup.
        if (c.cfNumber) {
            EXPECT_EQ(EncodingTable::fromCFNumber(*c.cfNumber), c.encoding);
        }
    }
}

// Every entry must be usable: its own number, CF number and converter, and text that survives ICU.
TEST(EncodingTable, EveryEntryIsDistinctAndRoundTripsThroughItsConverter) {
    // A set's insert reports false in second when the value is already there, which is how the
    // three sets catch two entries sharing a number or a converter.
    std::set<Encoding> numbers;
    std::set<quint32> cfNumbers;
    std::set<std::string> converters;
    // Stays within ASCII so that each encoding in the table can hold it, including the ASCII entry
    // itself.
    const QString sample = QStringLiteral("Tervane 1.0: plain text,\nsaved & read back!");
    for (const EncodingInfo &info : EncodingTable::all()) {
        SCOPED_TRACE(info.displayName);
        EXPECT_TRUE(numbers.insert(info.encoding).second);
        ASSERT_TRUE(info.cfNumber.has_value());
        EXPECT_TRUE(cfNumbers.insert(*info.cfNumber).second);
        UErrorCode status = U_ZERO_ERROR;
        // Alias 0 is ICU's canonical name for the converter, so two entries that spell the same
        // converter differently still collide in the set. An unknown name gives null, which must
        // be ruled out before a std::string is built from it.
        const char *canonical = ucnv_getAlias(info.icuName, 0, &status);
        ASSERT_TRUE(U_SUCCESS(status) && canonical);
        EXPECT_TRUE(converters.insert(canonical).second);
        EXPECT_EQ(EncodingTable::fromCharsetName(info.ianaName), info.encoding);
        // Names are stored in lower case because the attribute writes them as they stand, as in
        // "utf-8;134217984"; lookup accepts other cases.
        EXPECT_EQ(QByteArray(info.ianaName), QByteArray(info.ianaName).toLower());

        const std::optional<QByteArray> bytes = StrictCodec::encode(sample, info.encoding);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(StrictCodec::decode(*bytes, info.encoding), sample);
    }
    // The order of all() is part of what callers see: UTF-8 comes first.
    EXPECT_EQ(EncodingTable::all().front().encoding, Encodings::utf8);
}

// Each encoding carries the script its name promises, both ways, not only ASCII.
TEST(EncodingTable, EveryEntryRoundTripsTheScriptItIsNamedFor) {
    // Rows are found by the entry's group, so each text must fit all encodings of that group, and
    // a new group needs a row here. The Vietnamese word uses ê followed by the combining U+0323
    // and must come back in just that form, since the comparison goes unit by unit.
    const struct {
        const char *group;
        const char16_t *text;
    } scripts[] = {
        {"Unicode", u"caf\u00E9 \u041F\u0440\u0438\u0432\u0435\u0442 \u65E5\u672C \U0001F600"},
        {"Western", u"caf\u00E9 d\u00E9j\u00E0 \u00FC"},
        {"Central European", u"\u0141\u00F3d\u017A \u010Desk\u00FD"},
        {"South European", u"\u0109\u0125\u0135 \u0127\u017C\u0121"},
        {"Nordic", u"\u00E6\u00F8\u00E5 \u00C6\u00D8\u00C5"},
        {"Baltic", u"\u0105\u010D\u0119\u0117\u012F\u0161\u0173\u016B\u017E"},
        {"Celtic", u"\u0175\u0177 \u1E03\u1E0B"},
        {"Cyrillic", u"\u041F\u0440\u0438\u0432\u0435\u0442"},
        {"Greek", u"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1"},
        {"Turkish", u"\u0130stanbul \u011F\u015F"},
        {"Hebrew", u"\u05E9\u05DC\u05D5\u05DD"},
        // The DOS code page holds the letters only in their presentation forms.
        {"Arabic", u"\u060C \u061B \u061F"},
        {"Vietnamese", u"Vi\u00EA\u0323t"},
        {"Thai", u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35"},
        {"Japanese", u"\u65E5\u672C\u8A9E\u304B\u306A\u30AB\u30CA"},
        {"Simplified Chinese", u"\u4E2D\u6587\u6C49\u5B57"},
        {"Traditional Chinese", u"\u4E2D\u6587\u7E41\u9AD4"},
        {"Korean", u"\uD55C\uAD6D\uC5B4"},
    };
    // ASCII holds only itself.
    const std::u16string asciiText = u"plain text";
    for (const EncodingInfo &info : EncodingTable::all()) {
        SCOPED_TRACE(info.displayName);
        const auto script = std::find_if(std::begin(scripts), std::end(scripts),
                                         [&](const auto &s) { return qstrcmp(info.group, s.group) == 0; });
        // Comes before script is dereferenced. The ASCII entry needs a known group too, although
        // its row's text is not used.
        ASSERT_NE(script, std::end(scripts));
        const QString text =
            QString::fromUtf16(info.encoding == Encodings::ascii ? asciiText.c_str() : script->text);
        const std::optional<QByteArray> bytes = StrictCodec::encode(text, info.encoding);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(StrictCodec::decode(*bytes, info.encoding), text);
    }
}

// Case does not matter, and several names may lead to one encoding: "SHIFT_JIS" and "windows-31j"
// both give shiftJIS. An unknown or empty name gives none instead of a default.
TEST(EncodingTable, FindsEncodingsByCharsetNameAndAlias) {
    const struct {
        const char *name;
        Encoding encoding;
    } cases[] = {
        {"UTF-8", Encodings::utf8},
        {"utf8", Encodings::utf8},
        {"ISO-8859-1", Encodings::isoLatin1},
        {"latin1", Encodings::isoLatin1},
        {"macintosh", Encodings::macOSRoman},
        {"WINDOWS-1251", Encodings::windowsCP1251},
        {"cp1252", Encodings::windowsCP1252},
        {"SHIFT_JIS", Encodings::shiftJIS},
        {"windows-31j", Encodings::shiftJIS},
        {"EUC-KR", Encodings::fromCoreFoundation(0x0940)},
        {"GB18030", Encodings::fromCoreFoundation(0x0632)},
        {"koi8-r", Encodings::fromCoreFoundation(0x0A02)},
        {"no-such-charset", Encodings::none},
        {"", Encodings::none},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodingTable::fromCharsetName(c.name), c.encoding);
    }
}

TEST(EncodingTable, DefaultCStringEncodingFollowsTheLocale) {
    // Copied into a string because a later setlocale call may overwrite the buffer that the
    // returned pointer refers to.
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    // Needs the C.UTF-8 locale on the machine; setlocale returns null where it is missing, and the
    // test stops there.
    ASSERT_TRUE(std::setlocale(LC_CTYPE, "C.UTF-8"));
    EXPECT_EQ(EncodingTable::defaultCStringEncoding(), Encodings::utf8);
    ASSERT_TRUE(std::setlocale(LC_CTYPE, "C"));
    EXPECT_EQ(EncodingTable::defaultCStringEncoding(), Encodings::ascii);
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(EncodingAttribute, WritesNameAndNumberAndReadsThemBack) {
    EXPECT_EQ(EncodingAttribute::value(Encodings::utf8), QByteArray("utf-8;134217984"));
    EXPECT_EQ(EncodingAttribute::value(Encodings::isoLatin1), QByteArray("iso-8859-1;513"));
    EXPECT_EQ(EncodingAttribute::value(Encodings::macOSRoman), QByteArray("macintosh;0"));
    EXPECT_EQ(EncodingAttribute::value(Encodings::windowsCP1252), QByteArray("windows-1252;1280"));
    // An encoding without an entry yields an empty value, while macOSRoman's number 0 is written
    // out like any other.
    EXPECT_EQ(EncodingAttribute::value(31), QByteArray());
    for (const EncodingInfo &info : EncodingTable::all()) {
        SCOPED_TRACE(info.displayName);
        EXPECT_EQ(EncodingAttribute::parse(EncodingAttribute::value(info.encoding)), info.encoding);
    }
}

// The number is tried first and the name is the fallback: "iso-8859-1;999999" has an unknown
// number, so the name decides, and ";1280" needs no name at all. 4294967295 is the largest
// quint32, which parses as a number but matches no entry.
TEST(EncodingAttribute, ParsesOutsideValuesConservatively) {
    const struct {
        const char *value;
        Encoding encoding;
    } cases[] = {
        {"windows-1251;1282", Encodings::windowsCP1251},
        {"UTF-8;134217984", Encodings::utf8},
        // The number decides when the two disagree.
        {"utf-8;513", Encodings::isoLatin1},
        {"iso-8859-1;999999", Encodings::isoLatin1},
        {"iso-8859-1", Encodings::isoLatin1},
        {"iso-8859-1;", Encodings::isoLatin1},
        {";1280", Encodings::windowsCP1252},
        {"nonsense;nonsense", Encodings::none},
        {"nonsense;4294967295", Encodings::none},
        {"", Encodings::none},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(EncodingAttribute::parse(c.value), c.encoding);
    }
}

} // namespace

/*
 * Holds the fixed list of encodings and answers lookups by platform number, CoreFoundation number
 * or charset name, scanning from the top so that the first match wins. The table is constant, so
 * lookups share no changing state here. Lookups by number read the table alone, while unfamiliar
 * names and character widths are put to ICU, and those answers depend on the converters the
 * installed ICU carries. The locale's encoding is found by passing its codeset name through the
 * same name lookup.
 */
#include "platform/encoding/EncodingTable.h"

#include <array>
#include <langinfo.h>
#include <unicode/ucnv.h>

namespace {

using namespace Encodings;

// Each entry gives the platform number, the CoreFoundation number, the IANA name, the ICU
// converter, the display name and the menu group. Where the platform number is made by
// fromCoreFoundation(), both numbers must agree: 0x020F goes with 0x8000020F. The platform's own
// small numbers follow no such rule, as 12 goes with 0x0500 for Windows Latin 1. A platform or
// CoreFoundation number must not occur twice, or the later entry could not be found by it. Moving
// an entry changes the order all() hands out and which of two entries sharing a converter a name
// finds.
constexpr std::array table{
    EncodingInfo{utf8, 0x08000100, "utf-8", "UTF-8", "Unicode (UTF-8)", "Unicode"},
    EncodingInfo{utf16, 0x0100, "utf-16", "UTF-16", "Unicode (UTF-16)", "Unicode"},
    EncodingInfo{utf16BigEndian, 0x10000100, "utf-16be", "UTF-16BE", "Unicode (UTF-16BE)", "Unicode"},
    EncodingInfo{utf16LittleEndian, 0x14000100, "utf-16le", "UTF-16LE", "Unicode (UTF-16LE)", "Unicode"},
    EncodingInfo{utf32, 0x0c000100, "utf-32", "UTF-32", "Unicode (UTF-32)", "Unicode"},
    EncodingInfo{utf32BigEndian, 0x18000100, "utf-32be", "UTF-32BE", "Unicode (UTF-32BE)", "Unicode"},
    EncodingInfo{utf32LittleEndian, 0x1c000100, "utf-32le", "UTF-32LE", "Unicode (UTF-32LE)", "Unicode"},
    EncodingInfo{isoLatin1, 0x0201, "iso-8859-1", "ISO-8859-1", "Western (ISO Latin 1)", "Western"},
    EncodingInfo{fromCoreFoundation(0x020F), 0x020F, "iso-8859-15", "ISO-8859-15", "Western (ISO Latin 9)",
                 "Western"},
    EncodingInfo{windowsCP1252, 0x0500, "windows-1252", "windows-1252", "Western (Windows Latin 1)",
                 "Western"},
    EncodingInfo{macOSRoman, 0, "macintosh", "macos-0_2-10.2", "Western (Mac OS Roman)", "Western"},
    EncodingInfo{fromCoreFoundation(0x0410), 0x0410, "ibm850", "ibm-850", "Western (DOS Latin 1)", "Western"},
    EncodingInfo{fromCoreFoundation(0x0400), 0x0400, "ibm437", "ibm-437", "Western (DOS Latin US)",
                 "Western"},
    EncodingInfo{fromCoreFoundation(0x0415), 0x0415, "ibm860", "ibm-860", "Portuguese (DOS)", "Western"},
    EncodingInfo{fromCoreFoundation(0x0418), 0x0418, "ibm863", "ibm-863", "Canadian French (DOS)", "Western"},
    EncodingInfo{ascii, 0x0600, "us-ascii", "US-ASCII", "Western (ASCII)", "Western"},
    EncodingInfo{isoLatin2, 0x0202, "iso-8859-2", "ISO-8859-2", "Central European (ISO Latin 2)",
                 "Central European"},
    EncodingInfo{windowsCP1250, 0x0501, "windows-1250", "windows-1250", "Central European (Windows Latin 2)",
                 "Central European"},
    EncodingInfo{fromCoreFoundation(29), 29, "x-mac-ce", "macos-29-10.2", "Central European (Mac OS)",
                 "Central European"},
    EncodingInfo{fromCoreFoundation(0x0412), 0x0412, "ibm852", "ibm-852", "Central European (DOS Latin 2)",
                 "Central European"},
    EncodingInfo{fromCoreFoundation(0x0203), 0x0203, "iso-8859-3", "ISO-8859-3",
                 "South European (ISO Latin 3)", "South European"},
    EncodingInfo{fromCoreFoundation(0x020A), 0x020A, "iso-8859-10", "ISO-8859-10", "Nordic (ISO Latin 6)",
                 "Nordic"},
    EncodingInfo{fromCoreFoundation(0x041A), 0x041A, "ibm865", "ibm-865", "Nordic (DOS)", "Nordic"},
    EncodingInfo{fromCoreFoundation(0x0416), 0x0416, "ibm861", "ibm-861", "Icelandic (DOS)", "Nordic"},
    EncodingInfo{fromCoreFoundation(0x020D), 0x020D, "iso-8859-13", "ISO-8859-13", "Baltic (ISO Latin 7)",
                 "Baltic"},
    EncodingInfo{fromCoreFoundation(0x0204), 0x0204, "iso-8859-4", "ISO-8859-4", "Baltic (ISO Latin 4)",
                 "Baltic"},
    EncodingInfo{fromCoreFoundation(0x0507), 0x0507, "windows-1257", "windows-1257", "Baltic (Windows)",
                 "Baltic"},
    EncodingInfo{fromCoreFoundation(0x0406), 0x0406, "ibm775", "ibm-775", "Baltic (DOS)", "Baltic"},
    EncodingInfo{fromCoreFoundation(0x020E), 0x020E, "iso-8859-14", "ISO-8859-14", "Celtic (ISO Latin 8)",
                 "Celtic"},
    EncodingInfo{windowsCP1251, 0x0502, "windows-1251", "windows-1251", "Cyrillic (Windows)", "Cyrillic"},
    EncodingInfo{fromCoreFoundation(0x0A02), 0x0A02, "koi8-r", "KOI8-R", "Cyrillic (KOI8-R)", "Cyrillic"},
    EncodingInfo{fromCoreFoundation(0x0A08), 0x0A08, "koi8-u", "KOI8-U", "Ukrainian (KOI8-U)", "Cyrillic"},
    EncodingInfo{fromCoreFoundation(0x0205), 0x0205, "iso-8859-5", "ISO-8859-5", "Cyrillic (ISO 8859-5)",
                 "Cyrillic"},
    EncodingInfo{fromCoreFoundation(7), 7, "x-mac-cyrillic", "macos-7_3-10.2", "Cyrillic (Mac OS)",
                 "Cyrillic"},
    EncodingInfo{fromCoreFoundation(0x041B), 0x041B, "cp866", "ibm-866", "Cyrillic (DOS)", "Cyrillic"},
    EncodingInfo{fromCoreFoundation(0x0413), 0x0413, "ibm855", "ibm-855", "Cyrillic (DOS 855)", "Cyrillic"},
    EncodingInfo{fromCoreFoundation(0x0207), 0x0207, "iso-8859-7", "ISO-8859-7", "Greek (ISO 8859-7)",
                 "Greek"},
    EncodingInfo{windowsCP1253, 0x0503, "windows-1253", "windows-1253", "Greek (Windows)", "Greek"},
    EncodingInfo{fromCoreFoundation(6), 6, "x-mac-greek", "macos-6_2-10.4", "Greek (Mac OS)", "Greek"},
    EncodingInfo{fromCoreFoundation(0x0405), 0x0405, "ibm737", "ibm-737", "Greek (DOS)", "Greek"},
    EncodingInfo{fromCoreFoundation(0x041C), 0x041C, "ibm869", "ibm-869", "Greek (DOS Greek 2)", "Greek"},
    EncodingInfo{fromCoreFoundation(0x0209), 0x0209, "iso-8859-9", "ISO-8859-9", "Turkish (ISO Latin 5)",
                 "Turkish"},
    EncodingInfo{windowsCP1254, 0x0504, "windows-1254", "windows-1254", "Turkish (Windows Latin 5)",
                 "Turkish"},
    EncodingInfo{fromCoreFoundation(35), 35, "x-mac-turkish", "macos-35-10.2", "Turkish (Mac OS)", "Turkish"},
    EncodingInfo{fromCoreFoundation(0x0414), 0x0414, "ibm857", "ibm-857", "Turkish (DOS)", "Turkish"},
    EncodingInfo{fromCoreFoundation(0x0208), 0x0208, "iso-8859-8", "ISO-8859-8", "Hebrew (ISO 8859-8)",
                 "Hebrew"},
    EncodingInfo{fromCoreFoundation(0x0505), 0x0505, "windows-1255", "windows-1255", "Hebrew (Windows)",
                 "Hebrew"},
    EncodingInfo{fromCoreFoundation(0x0417), 0x0417, "ibm862", "ibm-862", "Hebrew (DOS)", "Hebrew"},
    EncodingInfo{fromCoreFoundation(0x0206), 0x0206, "iso-8859-6", "ISO-8859-6", "Arabic (ISO 8859-6)",
                 "Arabic"},
    EncodingInfo{fromCoreFoundation(0x0506), 0x0506, "windows-1256", "windows-1256", "Arabic (Windows)",
                 "Arabic"},
    EncodingInfo{fromCoreFoundation(0x0419), 0x0419, "ibm864", "ibm-864", "Arabic (DOS)", "Arabic"},
    EncodingInfo{fromCoreFoundation(0x020B), 0x020B, "iso-8859-11", "ISO-8859-11", "Thai (ISO 8859-11)",
                 "Thai"},
    EncodingInfo{fromCoreFoundation(0x041D), 0x041D, "cp874", "windows-874-2000", "Thai (Windows, DOS)",
                 "Thai"},
    EncodingInfo{fromCoreFoundation(0x0508), 0x0508, "windows-1258", "windows-1258", "Vietnamese (Windows)",
                 "Vietnamese"},
    EncodingInfo{shiftJIS, 0x0420, "cp932", "ibm-943_P15A-2003", "Japanese (Shift JIS)", "Japanese"},
    EncodingInfo{japaneseEUC, 0x0920, "euc-jp", "EUC-JP", "Japanese (EUC)", "Japanese"},
    EncodingInfo{iso2022JP, 0x0820, "iso-2022-jp", "ISO-2022-JP", "Japanese (ISO 2022-JP)", "Japanese"},
    EncodingInfo{fromCoreFoundation(0x0632), 0x0632, "gb18030", "GB18030", "Chinese (GB 18030)",
                 "Simplified Chinese"},
    EncodingInfo{fromCoreFoundation(0x0631), 0x0631, "gbk", "windows-936-2000", "Chinese (GBK)",
                 "Simplified Chinese"},
    EncodingInfo{fromCoreFoundation(0x0930), 0x0930, "gb2312", "ibm-1383_P110-1999", "Chinese (EUC)",
                 "Simplified Chinese"},
    EncodingInfo{fromCoreFoundation(0x0A05), 0x0A05, "hz-gb-2312", "HZ", "Chinese (HZ GB 2312)",
                 "Simplified Chinese"},
    EncodingInfo{fromCoreFoundation(0x0830), 0x0830, "iso-2022-cn", "ISO_2022,locale=zh,version=0",
                 "Chinese (ISO 2022-CN)", "Simplified Chinese"},
    EncodingInfo{fromCoreFoundation(0x0A03), 0x0A03, "big5", "windows-950-2000",
                 "Traditional Chinese (Big 5)", "Traditional Chinese"},
    EncodingInfo{fromCoreFoundation(0x0A06), 0x0A06, "big5-hkscs", "ibm-1375_P100-2008",
                 "Traditional Chinese (Big 5 HKSCS)", "Traditional Chinese"},
    EncodingInfo{fromCoreFoundation(0x0931), 0x0931, "euc-tw", "euc-tw-2014", "Traditional Chinese (EUC)",
                 "Traditional Chinese"},
    EncodingInfo{fromCoreFoundation(0x0940), 0x0940, "euc-kr", "EUC-KR", "Korean (EUC)", "Korean"},
    EncodingInfo{fromCoreFoundation(0x0422), 0x0422, "cp949", "windows-949-2000", "Korean (Windows, DOS)",
                 "Korean"},
    EncodingInfo{fromCoreFoundation(0x0840), 0x0840, "iso-2022-kr", "ISO_2022,locale=ko,version=0",
                 "Korean (ISO 2022-KR)", "Korean"},
};

// ICU's canonical converter name of an alias, or null when ICU does not know it.
const char *canonicalConverterName(const char *alias) {
    // Alias 0 of a converter is its canonical name, so two spellings of one converter give the
    // same string here. The string belongs to ICU and must not be freed. Callers have to test for
    // null, since an ICU build may lack a converter the table lists.
    UErrorCode status = U_ZERO_ERROR;
    const char *name = ucnv_getAlias(alias, 0, &status);
    return U_SUCCESS(status) ? name : nullptr;
}

} // namespace

using namespace Encodings;

// The span views the static table, so it stays valid for the whole run and copies nothing.
std::span<const EncodingInfo> EncodingTable::all() noexcept {
    return table;
}

// The pointer leads into the static table: it stays valid for the whole run, and the caller must
// not delete it. Encodings::none has no entry and gives null, so callers need no separate test for
// it.
const EncodingInfo *EncodingTable::find(Encoding encoding) noexcept {
    for (const EncodingInfo &info : table) {
        if (info.encoding == encoding)
            return &info;
    }
    return nullptr;
}

// The result must be tested for presence, not for being non-zero, because 0 is the number of Mac
// OS Roman.
std::optional<quint32> EncodingTable::cfNumber(Encoding encoding) noexcept {
    const EncodingInfo *info = find(encoding);
    return info ? info->cfNumber : std::nullopt;
}

// An optional without a value equals no number, so an entry lacking a CoreFoundation number can't
// be found by accident, not even by 0. The argument is the bare number: 0x0500 finds Windows Latin
// 1, while 0x80000500 finds nothing.
Encoding EncodingTable::fromCFNumber(quint32 cfNumber) noexcept {
    for (const EncodingInfo &info : table) {
        if (info.cfNumber == cfNumber)
            return info.encoding;
    }
    return Encodings::none;
}

// The list is kept by hand, apart from the table's "Unicode" group, so a new Unicode form has to
// be added in both places. EncodingGuesser::guess() relies on it to turn down the detector's
// UTF-16 and UTF-32 names.
bool EncodingTable::isUnicode(Encoding encoding) noexcept {
    switch (encoding) {
    case utf8:
    case utf16:
    case utf16BigEndian:
    case utf16LittleEndian:
    case utf32:
    case utf32BigEndian:
    case utf32LittleEndian:
        return true;
    default:
        return false;
    }
}

// ICU is asked instead of the table, which records no widths. Each call opens and closes a
// converter, so a caller asking about many encodings pays for that each time. An encoding whose
// converter ICU can't open counts as not single-byte.
bool EncodingTable::isSingleByte(Encoding encoding) {
    const EncodingInfo *info = find(encoding);
    if (!info)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(info->icuName, &status);
    // The status is tested first because a failed open leaves no converter to ask. ISO Latin 1 has
    // a maximum of 1 and passes, while Shift JIS needs 2 bytes for some characters and does not.
    // The close below runs in both cases, as ucnv_close() accepts null.
    const bool single = U_SUCCESS(status) && ucnv_getMaxCharSize(converter) == 1;
    ucnv_close(converter);
    return single;
}

// The table's own names are tried before ICU's aliases, so a name written by
// EncodingAttribute::value() is read back to the same entry whatever ICU makes of it. A name such
// as "latin1" matches no IANA name here, but ICU resolves it to ISO-8859-1, which the second pass
// finds.
Encoding EncodingTable::fromCharsetName(const QByteArray &name) {
    if (name.isEmpty())
        return Encodings::none;
    for (const EncodingInfo &info : table) {
        if (name.compare(info.ianaName, Qt::CaseInsensitive) == 0)
            return info.encoding;
    }
    const char *canonical = canonicalConverterName(name.constData());
    if (!canonical)
        return Encodings::none;
    for (const EncodingInfo &info : table) {
        // The entry's name goes through ICU as well, because it may itself be an alias: "ibm-850"
        // stands for a longer canonical name, and comparing it directly would miss. An entry whose
        // converter ICU lacks gives null and is passed over.
        const char *entry = canonicalConverterName(info.icuName);
        if (entry && qstrcmp(entry, canonical) == 0)
            return info.encoding;
    }
    return Encodings::none;
}

// The C library answers for the locale in force at the time of the call, so before the program has
// called setlocale() this is the "C" locale and not the user's. Nothing is cached, and a later
// change of locale shows in the next call. The name is copied into a QByteArray because
// nl_langinfo() may reuse its buffer.
Encoding EncodingTable::defaultCStringEncoding() {
    const Encoding encoding = fromCharsetName(QByteArray(nl_langinfo(CODESET)));
    return encoding == Encodings::none ? Encodings::utf8 : encoding;
}

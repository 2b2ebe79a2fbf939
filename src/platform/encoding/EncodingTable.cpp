#include "platform/encoding/EncodingTable.h"

#include <array>
#include <langinfo.h>
#include <unicode/ucnv.h>

namespace {

using namespace Encodings;

constexpr std::array table{
    EncodingInfo{utf8, 0x08000100, "utf-8", "UTF-8", "Unicode (UTF-8)"},
    EncodingInfo{utf16, 0x0100, "utf-16", "UTF-16", "Unicode (UTF-16)"},
    EncodingInfo{utf16BigEndian, 0x10000100, "utf-16be", "UTF-16BE", "Unicode (UTF-16BE)"},
    EncodingInfo{utf16LittleEndian, 0x14000100, "utf-16le", "UTF-16LE", "Unicode (UTF-16LE)"},
    EncodingInfo{utf32, 0x0c000100, "utf-32", "UTF-32", "Unicode (UTF-32)"},
    EncodingInfo{utf32BigEndian, 0x18000100, "utf-32be", "UTF-32BE", "Unicode (UTF-32BE)"},
    EncodingInfo{utf32LittleEndian, 0x1c000100, "utf-32le", "UTF-32LE", "Unicode (UTF-32LE)"},
    EncodingInfo{isoLatin1, 0x0201, "iso-8859-1", "ISO-8859-1", "Western (ISO Latin 1)"},
    EncodingInfo{fromCoreFoundation(0x020F), 0x020F, "iso-8859-15", "ISO-8859-15", "Western (ISO Latin 9)"},
    EncodingInfo{windowsCP1252, 0x0500, "windows-1252", "windows-1252", "Western (Windows Latin 1)"},
    EncodingInfo{macOSRoman, 0, "macintosh", "macos-0_2-10.2", "Western (Mac OS Roman)"},
    EncodingInfo{ascii, 0x0600, "us-ascii", "US-ASCII", "Western (ASCII)"},
    EncodingInfo{isoLatin2, 0x0202, "iso-8859-2", "ISO-8859-2", "Central European (ISO Latin 2)"},
    EncodingInfo{windowsCP1250, 0x0501, "windows-1250", "windows-1250", "Central European (Windows Latin 2)"},
    EncodingInfo{fromCoreFoundation(29), 29, "x-mac-ce", "macos-29-10.2", "Central European (Mac OS)"},
    EncodingInfo{windowsCP1251, 0x0502, "windows-1251", "windows-1251", "Cyrillic (Windows)"},
    EncodingInfo{fromCoreFoundation(0x0A02), 0x0A02, "koi8-r", "KOI8-R", "Cyrillic (KOI8-R)"},
    EncodingInfo{fromCoreFoundation(0x0A08), 0x0A08, "koi8-u", "KOI8-U", "Ukrainian (KOI8-U)"},
    EncodingInfo{fromCoreFoundation(0x0205), 0x0205, "iso-8859-5", "ISO-8859-5", "Cyrillic (ISO 8859-5)"},
    EncodingInfo{fromCoreFoundation(7), 7, "x-mac-cyrillic", "macos-7_3-10.2", "Cyrillic (Mac OS)"},
    EncodingInfo{fromCoreFoundation(0x041B), 0x041B, "cp866", "ibm-866", "Cyrillic (DOS)"},
    EncodingInfo{fromCoreFoundation(0x0207), 0x0207, "iso-8859-7", "ISO-8859-7", "Greek (ISO 8859-7)"},
    EncodingInfo{windowsCP1253, 0x0503, "windows-1253", "windows-1253", "Greek (Windows)"},
    EncodingInfo{fromCoreFoundation(0x0209), 0x0209, "iso-8859-9", "ISO-8859-9", "Turkish (ISO Latin 5)"},
    EncodingInfo{windowsCP1254, 0x0504, "windows-1254", "windows-1254", "Turkish (Windows Latin 5)"},
    EncodingInfo{fromCoreFoundation(0x0208), 0x0208, "iso-8859-8", "ISO-8859-8", "Hebrew (ISO 8859-8)"},
    EncodingInfo{fromCoreFoundation(0x0505), 0x0505, "windows-1255", "windows-1255", "Hebrew (Windows)"},
    EncodingInfo{fromCoreFoundation(0x0206), 0x0206, "iso-8859-6", "ISO-8859-6", "Arabic (ISO 8859-6)"},
    EncodingInfo{fromCoreFoundation(0x0506), 0x0506, "windows-1256", "windows-1256", "Arabic (Windows)"},
    EncodingInfo{fromCoreFoundation(0x020D), 0x020D, "iso-8859-13", "ISO-8859-13", "Baltic (ISO Latin 7)"},
    EncodingInfo{fromCoreFoundation(0x0204), 0x0204, "iso-8859-4", "ISO-8859-4", "Baltic (ISO Latin 4)"},
    EncodingInfo{fromCoreFoundation(0x0507), 0x0507, "windows-1257", "windows-1257", "Baltic (Windows)"},
    EncodingInfo{fromCoreFoundation(0x0508), 0x0508, "windows-1258", "windows-1258", "Vietnamese (Windows)"},
    EncodingInfo{fromCoreFoundation(0x020B), 0x020B, "iso-8859-11", "ISO-8859-11", "Thai (ISO 8859-11)"},
    EncodingInfo{fromCoreFoundation(0x041D), 0x041D, "cp874", "windows-874-2000", "Thai (Windows, DOS)"},
    EncodingInfo{shiftJIS, 0x0420, "cp932", "ibm-943_P15A-2003", "Japanese (Shift JIS)"},
    EncodingInfo{japaneseEUC, 0x0920, "euc-jp", "EUC-JP", "Japanese (EUC)"},
    EncodingInfo{iso2022JP, 0x0820, "iso-2022-jp", "ISO-2022-JP", "Japanese (ISO 2022-JP)"},
    EncodingInfo{fromCoreFoundation(0x0632), 0x0632, "gb18030", "GB18030", "Chinese (GB 18030)"},
    EncodingInfo{fromCoreFoundation(0x0631), 0x0631, "gbk", "windows-936-2000", "Chinese (GBK)"},
    EncodingInfo{fromCoreFoundation(0x0930), 0x0930, "gb2312", "ibm-1383_P110-1999", "Chinese (EUC)"},
    EncodingInfo{fromCoreFoundation(0x0A03), 0x0A03, "big5", "windows-950-2000",
                 "Traditional Chinese (Big 5)"},
    EncodingInfo{fromCoreFoundation(0x0A06), 0x0A06, "big5-hkscs", "ibm-1375_P100-2008",
                 "Traditional Chinese (Big 5 HKSCS)"},
    EncodingInfo{fromCoreFoundation(0x0940), 0x0940, "euc-kr", "EUC-KR", "Korean (EUC)"},
    EncodingInfo{fromCoreFoundation(0x0422), 0x0422, "cp949", "windows-949-2000", "Korean (Windows, DOS)"},
};

// ICU's canonical converter name of an alias, or null when ICU does not know it.
const char *canonicalConverterName(const char *alias) {
    UErrorCode status = U_ZERO_ERROR;
    const char *name = ucnv_getAlias(alias, 0, &status);
    return U_SUCCESS(status) ? name : nullptr;
}

} // namespace

std::span<const EncodingInfo> EncodingTable::all() noexcept {
    return table;
}

const EncodingInfo *EncodingTable::find(Encoding encoding) noexcept {
    for (const EncodingInfo &info : table) {
        if (info.encoding == encoding)
            return &info;
    }
    return nullptr;
}

std::optional<quint32> EncodingTable::cfNumber(Encoding encoding) noexcept {
    const EncodingInfo *info = find(encoding);
    return info ? info->cfNumber : std::nullopt;
}

Encoding EncodingTable::fromCFNumber(quint32 cfNumber) noexcept {
    for (const EncodingInfo &info : table) {
        if (info.cfNumber == cfNumber)
            return info.encoding;
    }
    return Encodings::none;
}

bool EncodingTable::isSingleByte(Encoding encoding) {
    const EncodingInfo *info = find(encoding);
    if (!info)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(info->icuName, &status);
    const bool single = U_SUCCESS(status) && ucnv_getMaxCharSize(converter) == 1;
    ucnv_close(converter);
    return single;
}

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
        const char *entry = canonicalConverterName(info.icuName);
        if (entry && qstrcmp(entry, canonical) == 0)
            return info.encoding;
    }
    return Encodings::none;
}

Encoding EncodingTable::defaultCStringEncoding() {
    const Encoding encoding = fromCharsetName(QByteArray(nl_langinfo(CODESET)));
    return encoding == Encodings::none ? Encodings::utf8 : encoding;
}

#pragma once

#include <QtGlobal>

// A string encoding as the platform numbers it: the value that settings, menu tags and documents
// store. Numbers below 0x80000000 are the platform's own; the others are 0x80000000 plus the
// encoding's CoreFoundation number. 0 is no encoding.
using Encoding = quint32;

namespace Encodings {

inline constexpr Encoding none = 0;
inline constexpr Encoding ascii = 1;
inline constexpr Encoding japaneseEUC = 3;
inline constexpr Encoding utf8 = 4;
inline constexpr Encoding isoLatin1 = 5;
inline constexpr Encoding shiftJIS = 8;
inline constexpr Encoding isoLatin2 = 9;
// UTF-16 whose byte order is given by its mark; big-endian without one.
inline constexpr Encoding utf16 = 10;
inline constexpr Encoding windowsCP1251 = 11;
inline constexpr Encoding windowsCP1252 = 12;
inline constexpr Encoding windowsCP1253 = 13;
inline constexpr Encoding windowsCP1254 = 14;
inline constexpr Encoding windowsCP1250 = 15;
inline constexpr Encoding iso2022JP = 21;
inline constexpr Encoding macOSRoman = 30;
inline constexpr Encoding utf16BigEndian = 0x90000100;
inline constexpr Encoding utf16LittleEndian = 0x94000100;
// UTF-32 whose byte order is given by its mark; big-endian without one.
inline constexpr Encoding utf32 = 0x8c000100;
inline constexpr Encoding utf32BigEndian = 0x98000100;
inline constexpr Encoding utf32LittleEndian = 0x9c000100;

// The number of an encoding known only by its CoreFoundation number.
constexpr Encoding fromCoreFoundation(quint32 cfNumber) noexcept {
    return 0x80000000u | cfNumber;
}

} // namespace Encodings

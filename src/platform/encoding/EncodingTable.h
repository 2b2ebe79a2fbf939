#pragma once

#include "platform/encoding/EncodingInfo.h"

#include <QByteArray>
#include <span>

// The encodings the platform reads and writes: every one ICU converts that the detector can name,
// and the other code pages of the same regions. In the order a menu lists them, by group: Unicode
// forms first, then Western, Central European, South European, Nordic, Baltic, Celtic, Cyrillic,
// Greek, Turkish, Hebrew, Arabic, Thai, Vietnamese, Japanese, Chinese and Korean; the entries of
// a group are adjacent. Lookups are linear over some seventy entries.
class EncodingTable {
public:
    static std::span<const EncodingInfo> all() noexcept;
    // The entry of `encoding`, or null for a number the platform does not know.
    static const EncodingInfo *find(Encoding encoding) noexcept;
    // None for an unknown encoding or one without a CoreFoundation number.
    static std::optional<quint32> cfNumber(Encoding encoding) noexcept;
    // Encodings::none when no entry has the number.
    static Encoding fromCFNumber(quint32 cfNumber) noexcept;
    // Whether the encoding is one of the forms of Unicode (UTF-8, -16, -32), which decode one to one.
    static bool isUnicode(Encoding encoding) noexcept;
    // Whether every character of the encoding is one byte (false for an unknown encoding).
    static bool isSingleByte(Encoding encoding);
    // Looks up an IANA name or any alias ICU knows, ignoring case; Encodings::none when unknown.
    static Encoding fromCharsetName(const QByteArray &name);
    // The encoding of the C library's current locale; UTF-8 when it names none of ours.
    static Encoding defaultCStringEncoding();
};

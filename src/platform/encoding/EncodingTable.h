#pragma once

#include "platform/encoding/EncodingInfo.h"

#include <QByteArray>
#include <span>

// The encodings the platform reads and writes, in the order a menu lists them: Unicode forms
// first, then Western, Central European, Cyrillic, Greek, Turkish, Hebrew, Arabic, Baltic,
// Vietnamese, Thai, Japanese, Chinese and Korean. Lookups are linear over a few dozen entries.
class EncodingTable {
public:
    static std::span<const EncodingInfo> all() noexcept;
    // The entry of `encoding`, or null for a number the platform does not know.
    static const EncodingInfo *find(Encoding encoding) noexcept;
    // None for an unknown encoding or one without a CoreFoundation number.
    static std::optional<quint32> cfNumber(Encoding encoding) noexcept;
    // Encodings::none when no entry has the number.
    static Encoding fromCFNumber(quint32 cfNumber) noexcept;
    // Whether every character of the encoding is one byte (false for an unknown encoding).
    static bool isSingleByte(Encoding encoding);
    // Looks up an IANA name or any alias ICU knows, ignoring case; Encodings::none when unknown.
    static Encoding fromCharsetName(const QByteArray &name);
    // The encoding of the C library's current locale; UTF-8 when it names none of ours.
    static Encoding defaultCStringEncoding();
};

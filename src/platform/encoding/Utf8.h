#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

// Strict UTF-8 with an ASCII fast path. Decoding rejects overlong forms, surrogates, code points
// above U+10FFFF, stray continuation bytes and truncated sequences; encoding rejects unpaired
// surrogates. Neither reads nor writes a byte-order mark.
class Utf8 {
public:
    static std::optional<QString> decode(const char *data, qsizetype size);
    // Decodes into `out`, which has room for `size` units; the number of units written, or -1.
    static qsizetype decodeInto(const char *data, qsizetype size, char16_t *out) noexcept;
    static std::optional<QByteArray> encode(QStringView text);
    // Encodes into `out`, which has room for three bytes a unit, in one pass; the number of bytes
    // written, or -1 at a lone surrogate.
    static qsizetype encodeInto(QStringView text, char *out) noexcept;
    // Number of leading bytes that are whole valid characters: where a decode of them fails.
    static qsizetype validPrefixLength(const char *data, qsizetype size) noexcept;
    // Number of leading bytes below 0x80.
    static qsizetype asciiPrefixLength(const char *data, qsizetype size) noexcept;
};

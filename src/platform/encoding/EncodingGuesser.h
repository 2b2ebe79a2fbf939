#pragma once

#include "platform/encoding/Encoding.h"

#include <QByteArray>

// A best guess at the encoding of some bytes, without decoding them: a byte-order mark, then the
// zero bytes of UTF-16 without a mark, then the escapes of ISO-2022-JP in 7-bit bytes, then plain
// ASCII (taken as UTF-8), then uchardet on the 64 KiB from the first non-ASCII byte on, so large
// files cost little more than a scan.
class EncodingGuesser {
public:
    // Encodings::none when there is no guess.
    static Encoding guess(const QByteArray &bytes);
    // UTF-16 of mostly Latin text without a mark, told by its zero bytes (one byte of most units
    // of a sample of some length, always at the same parity): the endianness, Encodings::none
    // without the pattern. Such bytes are also valid UTF-8 when the text is ASCII. A guess only:
    // the bytes must still decode.
    static Encoding utf16ByZeroBytes(const QByteArray &bytes);
    // How many leading bytes utf16ByZeroBytes looks at.
    static constexpr qsizetype utf16PatternSample = qsizetype(64) << 10;
    // ISO-2022-JP, told by its escapes into a Japanese character set in bytes that are all 7-bit
    // (and so valid UTF-8 too); Encodings::none without them.
    static Encoding iso2022ByEscapes(const QByteArray &bytes);
    // The encoding a name of uchardet's stands for, Encodings::none when we have none for it.
    static Encoding fromDetectorName(const QByteArray &name);
};

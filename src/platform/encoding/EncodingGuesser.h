#pragma once

#include "platform/encoding/Encoding.h"

#include <QByteArray>

// A best guess at the encoding of some bytes, without decoding them: a byte-order mark, then the
// zero bytes of UTF-16 without a mark, then plain ASCII (taken as UTF-8), then uchardet on the
// 64 KiB from the first non-ASCII byte on, so large files cost little more than a scan.
class EncodingGuesser {
public:
    // Encodings::none when there is no guess.
    static Encoding guess(const QByteArray &bytes);
    // UTF-16 of mostly Latin text without a mark, told by its zero bytes (one byte of nearly every
    // unit, always at the same parity): the endianness, Encodings::none without the pattern.
    // Such bytes are also valid UTF-8 when the text is ASCII.
    static Encoding utf16ByZeroBytes(const QByteArray &bytes);
    // The encoding a name of uchardet's stands for, Encodings::none when we have none for it.
    static Encoding fromDetectorName(const QByteArray &name);
};

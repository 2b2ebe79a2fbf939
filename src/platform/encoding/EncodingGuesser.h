#pragma once

#include "platform/encoding/ByteSample.h"
#include "platform/encoding/Encoding.h"

#include <QByteArray>

// A best guess at the encoding of some bytes, without decoding them, from their sample: a
// byte-order mark, then the zero bytes of UTF-16 without a mark, then for 7-bit bytes the shifts
// of ISO 2022 and HZ (else ASCII, taken as UTF-8), then uchardet on the sample's window. The
// detector's names for Unicode forms are not taken: those need a mark or the zero-byte pattern,
// which were looked for first.
class EncodingGuesser {
public:
    // Encodings::none when there is no guess.
    static Encoding guess(const ByteSample &sample);
    static Encoding guess(const QByteArray &bytes) { return guess(ByteSample::of(bytes)); }
    // UTF-16 of mostly Latin text without a mark, told by its zero bytes (one byte of most units
    // of the sample's head, always at the same parity): the endianness, Encodings::none without
    // the pattern. Such bytes are also valid UTF-8 when the text is ASCII. A guess only: the bytes
    // must still decode.
    static Encoding utf16ByZeroBytes(const ByteSample &sample);
    // ISO-2022-JP, -KR or -CN, or HZ, told by their shifts in bytes that are all 7-bit (and so
    // valid UTF-8 too) and confirmed by the detector; Encodings::none without them.
    static Encoding sevenBitByShifts(const ByteSample &sample);
    // The encoding a name of uchardet's stands for, Encodings::none (and a line in the log) when we
    // have none for it, so that the next guess decides.
    static Encoding fromDetectorName(const QByteArray &name);
};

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
    // The encoding a name of uchardet's stands for, Encodings::none when we have none for it.
    static Encoding fromDetectorName(const QByteArray &name);
};

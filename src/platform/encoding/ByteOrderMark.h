#pragma once

#include "platform/encoding/Encoding.h"

#include <QByteArray>

// Byte-order marks at the start of a file. A little-endian mark names the marked forms UTF-16 and
// UTF-32, which drop the mark when decoding and write it back when encoding. A big-endian mark
// names the explicit big-endian forms, which keep it in the text as U+FEFF; either way the bytes
// come back unchanged when the text is encoded again.
class ByteOrderMark {
public:
    // What a Unicode file leaves to its writer, as read: whether it starts with a mark and, for
    // the marked forms UTF-16 and UTF-32, its byte order. A file saved with its own form comes
    // back byte for byte.
    struct Form {
        bool marked = false;
        bool bigEndian = false;
        bool operator==(const Form &) const = default;
    };

    // The encoding the mark at the start of `bytes` names, or Encodings::none without a mark.
    static Encoding encodingOf(const QByteArray &bytes) noexcept;
    static bool hasUtf8Mark(const char *data, qsizetype size) noexcept;
};

#pragma once

#include "platform/encoding/Encoding.h"

#include <QByteArray>

// Byte-order marks at the start of a file. Either mark names the marked forms UTF-16 and UTF-32,
// which follow it, drop it when decoding and write it back, in the same byte order, when encoding;
// so the text never holds the mark and the bytes come back unchanged.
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
    // The mark of UTF-16 (`unitSize` 2) or UTF-32 (4) in a byte order, and the ICU converter of
    // that form and order without a mark.
    static QByteArray mark(int unitSize, bool bigEndian);
    static const char *converterName(int unitSize, bool bigEndian) noexcept;
};

#pragma once

#include "platform/encoding/Encoding.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

// Decoding and encoding that never substitute: a byte sequence that is invalid in the encoding,
// or a character it cannot represent, makes the whole conversion fail. A decode also fails when
// encoding its text again would not give back the same bytes, so a text that decodes can always
// be saved unchanged. UTF-8 decoding drops a leading byte-order mark; UTF-16 and UTF-32 (the
// marked forms) follow their mark and read big-endian without one, and encode with a
// little-endian mark. Safe to call from any thread.
class StrictCodec {
public:
    static std::optional<QString> decode(const QByteArray &bytes, Encoding encoding);
    static std::optional<QString> decode(const char *data, qsizetype size, Encoding encoding);
    static std::optional<QByteArray> encode(QStringView text, Encoding encoding);
    static bool canBeConverted(QStringView text, Encoding encoding);
    // Decodes in pieces of at most `chunkUnits` units (4 at least), cut between characters, and
    // hands each piece to `sink` in order, so a large file can go into a text buffer without one
    // text of its whole size; UTF-8 and ISO Latin 1 hold one piece at a time, the other
    // encodings are decoded whole first. False when the bytes are not valid in `encoding`: what
    // `sink` received until then is to be dropped.
    static bool decodeInChunks(const QByteArray &bytes, Encoding encoding, qsizetype chunkUnits,
                               const std::function<void(QStringView)> &sink);
};

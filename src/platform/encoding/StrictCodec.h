#pragma once

#include "platform/encoding/ByteOrderMark.h"
#include "platform/encoding/Encoding.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

// Decoding and encoding that never substitute: a byte sequence that is invalid in the encoding,
// or a character it cannot represent, makes the whole conversion fail. A decode also fails when
// encoding its text again (in the form it reports) would not give back the same bytes, so a text
// that decodes can always be saved unchanged. UTF-8 decoding drops a leading byte-order mark;
// UTF-16 and UTF-32 (the marked forms) follow their mark and read big-endian without one. Each
// decode can report that form (ByteOrderMark::Form), and an encode given it writes the same mark
// and byte order again; without one, UTF-8 gets no mark and the marked forms a little-endian
// mark. Safe to call from any thread.
class StrictCodec {
public:
    using Form = ByteOrderMark::Form;

    static std::optional<QString> decode(const QByteArray &bytes, Encoding encoding, Form *form = nullptr);
    static std::optional<QString> decode(const char *data, qsizetype size, Encoding encoding,
                                         Form *form = nullptr);
    static std::optional<QByteArray> encode(QStringView text, Encoding encoding, const Form *form = nullptr);
    static bool canBeConverted(QStringView text, Encoding encoding);
    // Decodes in pieces of at most `chunkUnits` units (4 at least), cut between characters, and
    // hands each piece to `sink` in order, so a text of any size can go into a text buffer
    // without one string of its whole size. False when the bytes are not valid in `encoding`:
    // what `sink` received until then is to be dropped.
    static bool decodeInChunks(const QByteArray &bytes, Encoding encoding, qsizetype chunkUnits,
                               const std::function<void(QStringView)> &sink, Form *form = nullptr);
};

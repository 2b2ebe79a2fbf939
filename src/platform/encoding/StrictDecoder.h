#pragma once

#include "platform/encoding/ByteOrderMark.h"
#include "platform/encoding/Encoding.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>
#include <memory>
#include <optional>

class IcuStreamDecoder;
class SingleByteTable;
class Utf8StreamDecoder;

// Strict decoding, as StrictCodec's, of bytes that come in blocks, so that a file is decoded as it
// is read and never held whole: UTF-8 by its own decoder, single-byte encodings by a table look-up
// per byte, the others through ICU in a stream. The marked forms UTF-16 and UTF-32 follow a mark
// at the start and read big-endian without one. The text goes to the sink in pieces of at most
// `pieceUnits` units (4 at least), never cutting a surrogate pair. Once the bytes are invalid the
// decoder stays failed; what the sink received until then is to be dropped.
class StrictDecoder {
public:
    using Form = ByteOrderMark::Form;
    using Sink = std::function<void(QStringView)>;

    StrictDecoder(Encoding encoding, qsizetype pieceUnits, Sink sink);
    ~StrictDecoder();
    StrictDecoder(const StrictDecoder &) = delete;
    StrictDecoder &operator=(const StrictDecoder &) = delete;

    // False when the bytes so far are not valid in the encoding.
    bool feed(const char *data, qsizetype size);
    // After the last block; false when the bytes end inside a character or were invalid before.
    bool finish();

    // The mark and byte order read, once decoding has started.
    Form form() const noexcept { return m_form; }
    // After a failure, the offset of the first byte that does not decode; -1 before, and for an
    // encoding the table does not know.
    qint64 failureOffset() const noexcept { return m_failureOffset; }

private:
    bool startMarked(const char *data, qsizetype size);
    bool feedTable(const char *data, qsizetype size);
    bool failed(qint64 offset);
    qint64 decoderFailureOffset() const noexcept;

    Encoding m_encoding;
    qsizetype m_pieceUnits;
    Sink m_sink;
    std::unique_ptr<Utf8StreamDecoder> m_utf8;
    const SingleByteTable *m_table = nullptr;
    std::unique_ptr<IcuStreamDecoder> m_icu;
    QString m_piece;
    // The unit size of a marked form whose mark is not read yet, and its first bytes until then.
    int m_markUnit = 0;
    QByteArray m_head;
    Form m_form;
    qint64 m_fed = 0;
    qint64 m_failureOffset = -1;
    bool m_failed = false;
};

#pragma once

#include "platform/encoding/IcuConverter.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>

// Strict decoding through one ICU converter of bytes that come in blocks: the converter's state
// carries a character cut by a block's end over to the next, and the text goes to the sink in
// pieces of at most `pieceUnits` units (2 at least) that never cut a surrogate pair. With
// `checkRoundTrip`, each piece is encoded again as it is made and must give back exactly the bytes
// read, so that text that decodes is saved unchanged (some tables map several byte sequences to
// one character). Once failed, it stays failed; what the sink received is then to be dropped.
class IcuStreamDecoder {
public:
    using Sink = std::function<void(QStringView)>;

    IcuStreamDecoder(const char *converterName, bool checkRoundTrip, qsizetype pieceUnits, Sink sink);

    // `offset` is where the block starts among all the bytes, for failureOffset.
    bool feed(const char *data, qsizetype size, qint64 offset);
    // After the last block, which ended at `end`.
    bool finish(qint64 end);
    // After a failure, the offset of the first byte that did not decode; -1 before.
    qint64 failureOffset() const noexcept { return m_failureOffset; }

private:
    bool convert(const char *data, qsizetype size, qint64 offset, bool flush);
    bool emit(QStringView piece);
    // Compares bytes the encoder made with the bytes read at m_matched.
    bool matches(const char *again, qsizetype length);
    bool fail(qint64 offset);

    IcuConverter m_decoder;
    IcuConverter m_encoder;
    bool m_checkRoundTrip;
    qsizetype m_pieceUnits;
    Sink m_sink;
    QString m_piece;
    // A high surrogate that ended a piece and waits for its partner.
    bool m_carried = false;
    // The bytes read and not yet matched by the encoder, from m_matched on; the current block's
    // are looked at in place.
    QByteArray m_unmatched;
    const char *m_block = nullptr;
    qsizetype m_blockSize = 0;
    qint64 m_blockOffset = 0;
    qint64 m_matched = 0;
    qint64 m_failureOffset = -1;
    bool m_failed = false;
};

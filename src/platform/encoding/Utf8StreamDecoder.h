#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>

// Strict UTF-8 (as Utf8::decodeInto) of bytes that come in blocks: the text goes to the sink in
// pieces of at most `pieceUnits` units (4 at least), cut between characters, and a character cut
// by a block's end is completed by the next. A leading byte-order mark is dropped and noted. Once
// the bytes are invalid the decoder stays failed and hands on nothing more; what the sink
// received until then is to be dropped.
class Utf8StreamDecoder {
public:
    using Sink = std::function<void(QStringView)>;

    Utf8StreamDecoder(qsizetype pieceUnits, Sink sink);

    // False when the bytes so far are not valid UTF-8.
    bool feed(const char *data, qsizetype size);
    // After the last block; false when the bytes end inside a character or were invalid before.
    bool finish();

    bool hasMark() const noexcept { return m_marked; }
    // After a failure, the offset of the first byte that is not part of a valid character; -1
    // before.
    qint64 failureOffset() const noexcept { return m_failureOffset; }

private:
    // Bytes after the mark; `offset` is where they start among all bytes fed.
    bool feedText(const char *data, qsizetype size, qint64 offset);
    // Decodes bytes [0, end) of data, which end between characters and start at `offset`.
    bool decode(const char *data, qsizetype end, qint64 offset);
    bool fail(qint64 offset);
    // Where a decode of data may stop before its end: before a character its bytes do not finish.
    static qsizetype completeLength(const char *data, qsizetype size) noexcept;

    qsizetype m_pieceUnits;
    Sink m_sink;
    QString m_piece;
    // The first bytes while fewer than a mark's have come.
    QByteArray m_head;
    // The bytes of a character the last block cut.
    QByteArray m_carry;
    qint64 m_fed = 0;
    qint64 m_failureOffset = -1;
    bool m_started = false;
    bool m_marked = false;
    bool m_failed = false;
};

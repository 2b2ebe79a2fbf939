/*
 * Picks one decoding route per encoding and feeds it the blocks of a byte stream. The constructor
 * sets up a UTF-8 decoder, a shared single-byte table or an ICU stream; for UTF-16 and UTF-32 the
 * ICU stream is created later, in startMarked(), once the byte order is known. m_fed counts the
 * bytes received, and block and failure offsets are derived from it. Call feed() for the blocks in
 * order, then finish() once.
 */
#include "platform/encoding/StrictDecoder.h"

#include "platform/encoding/EncodingTable.h"
#include "platform/encoding/IcuStreamDecoder.h"
#include "platform/encoding/SingleByteTable.h"
#include "platform/encoding/Utf8StreamDecoder.h"

#include <algorithm>

using namespace Encodings;

StrictDecoder::StrictDecoder(Encoding encoding, qsizetype pieceUnits, Sink sink)
    : m_encoding(encoding)
    , m_pieceUnits(std::max<qsizetype>(pieceUnits, 4))
    , m_sink(std::move(sink)) {
    const EncodingInfo *info = EncodingTable::find(encoding);
    if (encoding == utf8) {
        m_utf8 = std::make_unique<Utf8StreamDecoder>(m_pieceUnits, m_sink);
    } else if (encoding == utf16 || encoding == utf32) {
        m_markUnit = encoding == utf16 ? 2 : 4;
    } else if (!info) {
        m_failed = true;
    } else if ((m_table = SingleByteTable::of(encoding)) == nullptr) {
        // The round-trip check is left out for Unicode encodings. This branch also serves
        // single-byte encodings for which no table could be built.
        m_icu = std::make_unique<IcuStreamDecoder>(info->icuName, !EncodingTable::isUnicode(encoding),
                                                   m_pieceUnits, m_sink);
    }
}

// Defined here, where the decoder types held by unique_ptr are complete; the header only declares
// them.
StrictDecoder::~StrictDecoder() = default;

bool StrictDecoder::failed(qint64 offset) {
    m_failed = true;
    m_failureOffset = offset;
    return false;
}

qint64 StrictDecoder::decoderFailureOffset() const noexcept {
    return m_utf8 ? m_utf8->failureOffset() : m_icu ? m_icu->failureOffset() : -1;
}

bool StrictDecoder::startMarked(const char *data, qsizetype size) {
    // Until a whole mark may have come, the first bytes wait.
    if (m_head.size() + size < m_markUnit && data) {
        m_head.append(data, int(size));
        return true;
    }
    const QByteArray head = std::exchange(m_head, QByteArray()) + QByteArray(data, int(size));
    // Setting m_markUnit to 0 sends later blocks straight to m_icu.
    const int unit = std::exchange(m_markUnit, 0);
    m_form = {false, true};
    qsizetype markSize = 0;
    for (const bool bigEndian : {false, true}) {
        // For UTF-16 arriving as FE, then FF, the first byte waits in m_head; the second completes
        // the big-endian mark, and decoding starts after 2 bytes.
        if (head.size() >= unit && head.startsWith(ByteOrderMark::mark(unit, bigEndian))) {
            m_form = {true, bigEndian};
            markSize = unit;
        }
    }
    m_icu = std::make_unique<IcuStreamDecoder>(ByteOrderMark::converterName(unit, m_form.bigEndian), false,
                                               m_pieceUnits, m_sink);
    // m_fed already includes this block and `head` holds all bytes so far, so this is 0.
    const qint64 offset = m_fed - head.size();
    return m_icu->feed(head.constData() + markSize, head.size() - markSize, offset + markSize) ||
           failed(m_icu->failureOffset());
}

// A byte is one unit whatever surrounds it, so a block may end anywhere and nothing is carried
// over.
bool StrictDecoder::feedTable(const char *data, qsizetype size) {
    if (m_piece.isEmpty())
        m_piece = QString(int(m_pieceUnits), Qt::Uninitialized);
    auto *const out = reinterpret_cast<char16_t *>(m_piece.data());
    const qint64 offset = m_fed - size;
    for (qsizetype start = 0; start < size;) {
        const qsizetype length = std::min(size - start, m_pieceUnits);
        const qsizetype decoded = m_table->decode(data + start, length, out);
        // With m_fed 300 and a block of 100, the block starts at 200; a stop after 3 bytes of the
        // part at 64 reports 267.
        if (decoded < length)
            return failed(offset + start + decoded);
        // The view points into m_piece, which the next round overwrites, so the sink must copy
        // what it keeps.
        m_sink(QStringView(out, length));
        start += length;
    }
    return true;
}

bool StrictDecoder::feed(const char *data, qsizetype size) {
    if (m_failed)
        return false;
    // Counted before decoding, so the routes below find the block's start at m_fed - size.
    m_fed += size;
    if (m_markUnit)
        return startMarked(data, size);
    if (m_table)
        return feedTable(data, size);
    const bool fed = m_utf8 ? m_utf8->feed(data, size) : m_icu->feed(data, size, m_fed - size);
    return fed || failed(decoderFailureOffset());
}

bool StrictDecoder::finish() {
    if (m_failed)
        return false;
    // Input shorter than a mark is still waiting in m_head; this decodes it and creates m_icu,
    // which is then finished below.
    if (m_markUnit && !startMarked(nullptr, 0))
        return false;
    if (m_utf8) {
        m_form = {m_utf8->hasMark(), false};
        return m_utf8->finish() || failed(decoderFailureOffset());
    }
    if (m_icu)
        return m_icu->finish(m_fed) || failed(decoderFailureOffset());
    // Only the table route ends here, and it has no unfinished character to check.
    return true;
}

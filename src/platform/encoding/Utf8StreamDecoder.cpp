#include "platform/encoding/Utf8StreamDecoder.h"

#include "platform/encoding/ByteOrderMark.h"
#include "platform/encoding/Utf8.h"

#include <algorithm>

Utf8StreamDecoder::Utf8StreamDecoder(qsizetype pieceUnits, Sink sink)
    : m_pieceUnits(std::max<qsizetype>(pieceUnits, 4))
    , m_sink(std::move(sink)) {}

qsizetype Utf8StreamDecoder::completeLength(const char *data, qsizetype size) noexcept {
    // The last byte that is not a continuation byte, within the longest character.
    for (qsizetype start = size - 1; start >= 0 && start >= size - 4; --start) {
        const quint8 byte = quint8(data[start]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const qsizetype length = byte < 0xC0 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        return start + length > size ? start : size;
    }
    // Only continuation bytes: invalid wherever the cut goes.
    return size;
}

bool Utf8StreamDecoder::fail(qint64 offset) {
    m_failed = true;
    m_failureOffset = offset;
    return false;
}

bool Utf8StreamDecoder::decode(const char *data, qsizetype end, qint64 offset) {
    // One byte makes at most one unit, so a piece of m_pieceUnits bytes fits.
    if (m_piece.isEmpty())
        m_piece = QString(int(m_pieceUnits), Qt::Uninitialized);
    auto *const out = reinterpret_cast<char16_t *>(m_piece.data());
    for (qsizetype start = 0; start < end;) {
        qsizetype stop = std::min(end, start + m_pieceUnits);
        // Cut before a byte that starts a character; a longer run of continuation bytes is
        // invalid and fails in either piece.
        for (int back = 0; back < 3 && stop < end && (quint8(data[stop]) & 0xC0) == 0x80; ++back)
            --stop;
        const qsizetype length = Utf8::decodeInto(data + start, stop - start, out);
        if (length < 0)
            return fail(offset + start + Utf8::validPrefixLength(data + start, stop - start));
        m_sink(QStringView(out, length));
        start = stop;
    }
    return true;
}

bool Utf8StreamDecoder::feed(const char *data, qsizetype size) {
    if (m_failed)
        return false;
    const qint64 offset = m_fed;
    m_fed += size;
    if (!m_started) {
        if (m_head.size() + size < 3) {
            m_head.append(data, int(size));
            return true;
        }
        m_started = true;
        if (!m_head.isEmpty()) {
            // A start in blocks of one or two bytes: its first three bytes joined.
            const qsizetype take = 3 - m_head.size();
            m_head.append(data, int(take));
            data += take;
            size -= take;
            const QByteArray head = std::exchange(m_head, QByteArray());
            m_marked = ByteOrderMark::hasUtf8Mark(head.constData(), head.size());
            if (!m_marked && !feedText(head.constData(), head.size(), 0))
                return false;
            return feedText(data, size, 3);
        }
        if (ByteOrderMark::hasUtf8Mark(data, size)) {
            m_marked = true;
            return feedText(data + 3, size - 3, 3);
        }
    }
    return feedText(data, size, offset);
}

bool Utf8StreamDecoder::feedText(const char *data, qsizetype size, qint64 offset) {
    if (!m_carry.isEmpty()) {
        // The cut character's lead byte says how many bytes it has.
        const quint8 lead = quint8(m_carry[0]);
        const qsizetype need = (lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4) - m_carry.size();
        const qsizetype take = std::min(size, need);
        const qint64 carryOffset = offset - m_carry.size();
        m_carry.append(data, int(take));
        data += take;
        size -= take;
        offset += take;
        if (take < need)
            return true;
        const QByteArray character = std::exchange(m_carry, QByteArray());
        if (!decode(character.constData(), character.size(), carryOffset))
            return false;
    }
    const qsizetype complete = completeLength(data, size);
    m_carry = QByteArray(data + complete, int(size - complete));
    return decode(data, complete, offset);
}

bool Utf8StreamDecoder::finish() {
    if (m_failed)
        return false;
    if (!m_started) {
        m_started = true;
        const QByteArray head = std::exchange(m_head, QByteArray());
        if (!feedText(head.constData(), head.size(), 0))
            return false;
    }
    // A character still cut has lost its end.
    if (!m_carry.isEmpty())
        return fail(m_fed - m_carry.size());
    return true;
}

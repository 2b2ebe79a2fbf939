/*
 * Turns blocks of bytes into text pieces with one ICU converter and, on request, proves with a
 * second one that the text encodes back to the same bytes. convert() fills a reusable buffer,
 * emit() passes it to the sink and the encoder, and matches() compares the result with what was
 * read. Positions are absolute: m_matched is the first byte not yet confirmed, and m_unmatched
 * keeps such bytes once their block is gone. Blocks must come in order without gaps, then
 * finish().
 */
#include "platform/encoding/IcuStreamDecoder.h"

#include <algorithm>
#include <cstring>
#include <unicode/ucnv.h>

// Two units at least: a carried high surrogate takes the first slot and its partner needs another,
// or convert() could not advance.
IcuStreamDecoder::IcuStreamDecoder(const char *converterName, bool checkRoundTrip, qsizetype pieceUnits,
                                   Sink sink)
    : m_decoder(converterName)
    , m_encoder(converterName)
    , m_checkRoundTrip(checkRoundTrip)
    , m_pieceUnits(std::max<qsizetype>(pieceUnits, 2))
    , m_sink(std::move(sink)) {
    m_failed = !m_decoder.isValid() || !m_encoder.isValid();
}

bool IcuStreamDecoder::fail(qint64 offset) {
    m_failed = true;
    m_failureOffset = offset;
    return false;
}

bool IcuStreamDecoder::matches(const char *again, qsizetype length) {
    // First against the bytes of earlier blocks, then against the current block in place.
    const qsizetype fromEarlier = std::min<qsizetype>(length, m_unmatched.size());
    for (qsizetype i = 0; i < fromEarlier; ++i)
        if (again[i] != m_unmatched[int(i)])
            return fail(m_matched + i);
    m_unmatched.remove(0, int(fromEarlier));
    m_matched += fromEarlier;
    again += fromEarlier;
    length -= fromEarlier;
    // If length is still above 0, m_unmatched is used up, so `at` is not negative: with m_matched
    // 108 and a block at 100, comparing resumes at index 8.
    const qsizetype at = m_matched - m_blockOffset;
    if (length > m_blockSize - at)
        return fail(m_matched);
    for (qsizetype i = 0; i < length; ++i)
        if (again[i] != m_block[at + i])
            return fail(m_matched + i);
    m_matched += length;
    return true;
}

// The sink gets the piece before the check, so it may already hold text that then fails to match.
bool IcuStreamDecoder::emit(QStringView piece) {
    m_sink(piece);
    return !m_checkRoundTrip ||
           m_encoder.fromUnicodePiece(
               piece, false, [this](const char *again, qsizetype length) { return matches(again, length); });
}

bool IcuStreamDecoder::convert(const char *data, qsizetype size, qint64 offset, bool flush) {
    if (m_failed)
        return false;
    UConverter *const converter = m_decoder.handle();
    if (m_piece.isEmpty())
        m_piece = QString(int(m_pieceUnits + 1), Qt::Uninitialized);
    auto *const buffer = reinterpret_cast<UChar *>(m_piece.data());
    m_block = data;
    m_blockSize = size;
    m_blockOffset = offset;
    const char *source = data;
    const char *const sourceEnd = data + size;
    for (;;) {
        UChar *target = buffer + (m_carried ? 1 : 0);
        UErrorCode status = U_ZERO_ERROR;
        // An overflow is no failure: ICU keeps the units that did not fit and writes them first on
        // the next call.
        ucnv_toUnicode(converter, &target, buffer + m_pieceUnits, &source, sourceEnd, nullptr, flush,
                       &status);
        if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR) {
            char invalid[32];
            int8_t invalidLength = sizeof invalid;
            UErrorCode ignored = U_ZERO_ERROR;
            ucnv_getInvalidChars(converter, invalid, &invalidLength, &ignored);
            // ICU has already consumed the invalid bytes, so they are subtracted; the result may
            // lie in an earlier block, as 100 + 1 - 2 = 99.
            return fail(offset + (source - data) - (U_SUCCESS(ignored) ? invalidLength : 0));
        }
        const bool full = status == U_BUFFER_OVERFLOW_ERROR;
        qsizetype length = target - buffer;
        // A high surrogate at a piece's end waits for its partner at the start of the next one.
        m_carried = length > 0 && QChar::isHighSurrogate(buffer[length - 1]) && !(flush && !full);
        length -= m_carried ? 1 : 0;
        if (length > 0 && !emit(QStringView(reinterpret_cast<const QChar *>(buffer), length)))
            return false;
        // Only after emit(), because this overwrites the first unit of the piece just handed out.
        if (m_carried)
            buffer[0] = buffer[length];
        if (!full)
            break;
    }
    // What the encoder has not matched yet of this block waits for the next one.
    if (m_checkRoundTrip)
        m_unmatched.append(data + (m_matched - offset > 0 ? m_matched - offset : 0),
                           int(std::max<qint64>(0, offset + size - std::max(m_matched, offset))));
    m_block = nullptr;
    m_blockSize = 0;
    m_blockOffset = offset + size;
    return true;
}

bool IcuStreamDecoder::feed(const char *data, qsizetype size, qint64 offset) {
    return convert(data, size, offset, false);
}

bool IcuStreamDecoder::finish(qint64 end) {
    if (!convert(nullptr, 0, end, true))
        return false;
    if (m_carried)
        return fail(end);
    if (!m_checkRoundTrip)
        return true;
    m_block = nullptr;
    m_blockSize = 0;
    m_blockOffset = end;
    // Ending the text can make a stateful encoder write closing bytes, and these must match the
    // input too.
    if (!m_encoder.fromUnicodePiece(
            {}, true, [this](const char *again, qsizetype length) { return matches(again, length); }))
        return false;
    // Input bytes that gave no text, such as a redundant escape sequence, leave m_matched short of
    // the end.
    return m_matched == end || fail(m_matched);
}

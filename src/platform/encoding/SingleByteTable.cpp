/*
 * Builds and caches a byte-to-character table per encoding, and decodes with it. of() asks ICU
 * about each byte in both directions and keeps the outcome, null included, so the work is done
 * once per encoding. decode() then needs neither ICU nor the lock, since a finished table is not
 * changed.
 */
#include "platform/encoding/SingleByteTable.h"

#include "platform/encoding/EncodingTable.h"
#include "platform/encoding/IcuConverter.h"

#include <QHash>
#include <QMutex>
#include <memory>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

const SingleByteTable *SingleByteTable::of(Encoding encoding) {
    static QMutex mutex;
    static QHash<Encoding, std::shared_ptr<const SingleByteTable>> tables;
    const QMutexLocker locker(&mutex);
    // Entries are not removed here, so the raw pointer handed out stays good; a rehash moves the
    // shared_ptr, not the table.
    if (const auto found = tables.constFind(encoding); found != tables.constEnd())
        return found->get();
    std::shared_ptr<SingleByteTable> table;
    const EncodingInfo *info = EncodingTable::find(encoding);
    if (info && EncodingTable::isSingleByte(encoding)) {
        IcuConverter decoder(info->icuName);
        IcuConverter encoder(info->icuName);
        table.reset(new SingleByteTable);
        bool usable = decoder.isValid() && encoder.isValid();
        for (int byte = 0; byte < 256 && usable; ++byte) {
            const char c = char(byte);
            const std::optional<QString> unit = decoder.toUnicode(&c, 1);
            table->m_units[size_t(byte)] = invalid;
            if (!unit)
                continue;
            // A unit equal to `invalid` could not be told from a byte that does not decode, so it
            // rules the table out just as several units do.
            if (unit->size() != 1 || unit->at(0).unicode() == invalid) {
                usable = false;
                break;
            }
            // If 0x41 and 0xC1 both decoded to "A" and "A" encoded to 0x41, entry 0xC1 would stay
            // `invalid`.
            const std::optional<QByteArray> again = encoder.fromUnicode(unit->constData(), 1);
            if (again && *again == QByteArray(1, c))
                table->m_units[size_t(byte)] = unit->at(0).unicode();
        }
        if (!usable)
            table.reset();
    }
    if (table) {
        table->m_asciiIsItself = true;
        // One low byte that is unassigned or maps elsewhere turns the fast path off, which is why
        // that path needs no check for `invalid`.
        for (int byte = 0; byte < 0x80; ++byte)
            table->m_asciiIsItself = table->m_asciiIsItself && table->m_units[size_t(byte)] == byte;
    }
    tables.insert(encoding, table);
    return table.get();
}

qsizetype SingleByteTable::decode(const char *data, qsizetype size, char16_t *out) const noexcept {
    const auto *bytes = reinterpret_cast<const quint8 *>(data);
    qsizetype i = 0;
    while (i < size) {
#if defined(__SSE2__)
        if (m_asciiIsItself) {
            // Runs of ASCII are widened 16 bytes at a time.
            const __m128i zero = _mm_setzero_si128();
            for (; size - i >= 16; i += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
                // The mask collects the top bit of each byte, so nonzero means a byte of 0x80 or
                // above. Otherwise interleaving with zeros widens 0x41 to 0x0041.
                if (_mm_movemask_epi8(v) != 0)
                    break;
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi8(v, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 8), _mm_unpackhi_epi8(v, zero));
            }
        }
#endif
        // Then byte by byte to the end of the next 16, where the fast path may resume.
        const qsizetype stop = std::min(size, i + 16);
        for (; i < stop; ++i) {
            const char16_t unit = m_units[bytes[i]];
            // The index returned is that of the failing byte; the units before it are already in
            // `out`.
            if (unit == invalid)
                return i;
            out[i] = unit;
        }
    }
    return size;
}

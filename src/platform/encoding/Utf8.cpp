#include "platform/encoding/Utf8.h"

#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Decodes the non-ASCII sequence at `s` into `dst`; false when it is not well formed. The valid
// second-byte ranges follow the Unicode table of well-formed UTF-8 byte sequences.
inline bool decodeSequence(const quint8 *&s, const quint8 *end, char16_t *&dst) noexcept {
    const quint8 b0 = s[0];
    const qsizetype left = end - s;
    if (b0 < 0xC2)
        return false; // a continuation byte, or the overlong leads C0 and C1
    if (b0 < 0xE0) {
        if (left < 2 || (s[1] & 0xC0) != 0x80)
            return false;
        *dst++ = char16_t(((b0 & 0x1F) << 6) | (s[1] & 0x3F));
        s += 2;
        return true;
    }
    if (b0 < 0xF0) {
        if (left < 3)
            return false;
        const quint8 low = b0 == 0xE0 ? 0xA0 : 0x80;  // E0 80..9F would be overlong
        const quint8 high = b0 == 0xED ? 0x9F : 0xBF; // ED A0..BF would be a surrogate
        if (s[1] < low || s[1] > high || (s[2] & 0xC0) != 0x80)
            return false;
        *dst++ = char16_t(((b0 & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F));
        s += 3;
        return true;
    }
    if (b0 < 0xF5) {
        if (left < 4)
            return false;
        const quint8 low = b0 == 0xF0 ? 0x90 : 0x80;  // F0 80..8F would be overlong
        const quint8 high = b0 == 0xF4 ? 0x8F : 0xBF; // F4 90.. would pass U+10FFFF
        if (s[1] < low || s[1] > high || (s[2] & 0xC0) != 0x80 || (s[3] & 0xC0) != 0x80)
            return false;
        const char32_t c = ((b0 & 0x07) << 18) | ((s[1] & 0x3F) << 12) | ((s[2] & 0x3F) << 6) | (s[3] & 0x3F);
        *dst++ = char16_t(0xD7C0 + (c >> 10));
        *dst++ = char16_t(0xDC00 | (c & 0x3FF));
        s += 4;
        return true;
    }
    return false;
}

constexpr bool isSurrogate(char16_t u) noexcept {
    return (u & 0xF800) == 0xD800;
}

} // namespace

qsizetype Utf8::asciiPrefixLength(const char *data, qsizetype size) noexcept {
    const auto *s = reinterpret_cast<const quint8 *>(data);
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= size; i += 16) {
        const int mask = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i)));
        if (mask != 0)
            return i + __builtin_ctz(unsigned(mask));
    }
#endif
    while (i < size && s[i] < 0x80)
        ++i;
    return i;
}

std::optional<QString> Utf8::decode(const char *data, qsizetype size) {
    // Never more UTF-16 units than bytes: every sequence of n bytes makes at most n units.
    if (size > std::numeric_limits<int>::max() - 64)
        return std::nullopt;
    QString text(int(size), Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(text.data());
    char16_t *dst = begin;
    const auto *s = reinterpret_cast<const quint8 *>(data);
    const quint8 *const end = s + size;
    while (s < end) {
#if defined(__SSE2__)
        // Widen 16 bytes at a time and keep the ASCII prefix. The stores stay inside the text
        // because the output index never passes the input index.
        const __m128i zero = _mm_setzero_si128();
        while (end - s >= 32) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 16));
            if (_mm_movemask_epi8(_mm_or_si128(a, b)) != 0)
                break;
            auto *out = reinterpret_cast<__m128i *>(dst);
            _mm_storeu_si128(out, _mm_unpacklo_epi8(a, zero));
            _mm_storeu_si128(out + 1, _mm_unpackhi_epi8(a, zero));
            _mm_storeu_si128(out + 2, _mm_unpacklo_epi8(b, zero));
            _mm_storeu_si128(out + 3, _mm_unpackhi_epi8(b, zero));
            s += 32;
            dst += 32;
        }
        if (end - s >= 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
            auto *out = reinterpret_cast<__m128i *>(dst);
            _mm_storeu_si128(out, _mm_unpacklo_epi8(a, zero));
            _mm_storeu_si128(out + 1, _mm_unpackhi_epi8(a, zero));
            const int mask = _mm_movemask_epi8(a);
            const int ascii = mask == 0 ? 16 : __builtin_ctz(unsigned(mask));
            s += ascii;
            dst += ascii;
            if (ascii == 16)
                continue;
        }
#endif
        while (s < end && *s < 0x80)
            *dst++ = *s++;
        // A run of non-ASCII characters stays on the scalar path until the next ASCII byte.
        while (s < end && *s >= 0x80) {
            if (!decodeSequence(s, end, dst))
                return std::nullopt;
        }
    }
    text.resize(int(dst - begin));
    return text;
}

std::optional<QByteArray> Utf8::encode(QStringView text) {
    const auto *const units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype size = text.size();
    // Exact length first, so the output is allocated once at its size; a surrogate half counts
    // two bytes, a pair four.
    qsizetype length = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = units[i];
        length += 1 + (u >= 0x80) + (u >= 0x800) - isSurrogate(u);
    }
    if (length > std::numeric_limits<int>::max() - 64)
        return std::nullopt;
    QByteArray bytes(int(length), Qt::Uninitialized);
    auto *dst = reinterpret_cast<quint8 *>(bytes.data());
    qsizetype i = 0;
    while (i < size) {
#if defined(__SSE2__)
        while (size - i >= 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i + 8));
            const __m128i packed = _mm_packus_epi16(a, b);
            // packus saturates 0x100..0x7FFF to 0xFF; the OR catches units whose sign bit is set.
            if (_mm_movemask_epi8(_mm_or_si128(packed, _mm_or_si128(a, b))) != 0)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), packed);
            i += 16;
            dst += 16;
        }
        if (i == size)
            break;
#endif
        const char16_t u = units[i++];
        if (u < 0x80) {
            *dst++ = quint8(u);
        } else if (u < 0x800) {
            *dst++ = quint8(0xC0 | (u >> 6));
            *dst++ = quint8(0x80 | (u & 0x3F));
        } else if (!isSurrogate(u)) {
            *dst++ = quint8(0xE0 | (u >> 12));
            *dst++ = quint8(0x80 | ((u >> 6) & 0x3F));
            *dst++ = quint8(0x80 | (u & 0x3F));
        } else {
            if (u >= 0xDC00 || i == size || (units[i] & 0xFC00) != 0xDC00)
                return std::nullopt;
            const char32_t c = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (units[i++] - 0xDC00);
            *dst++ = quint8(0xF0 | (c >> 18));
            *dst++ = quint8(0x80 | ((c >> 12) & 0x3F));
            *dst++ = quint8(0x80 | ((c >> 6) & 0x3F));
            *dst++ = quint8(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

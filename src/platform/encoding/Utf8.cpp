#include "platform/encoding/Utf8.h"

#include <algorithm>
#include <array>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#define TERVANE_UTF8_BLOCKS 1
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

#if defined(TERVANE_UTF8_BLOCKS)

// Shuffle controls that move the 16-bit lanes whose bit is set in the index to the front.
constexpr auto packTable = [] {
    std::array<std::array<quint8, 16>, 256> table{};
    for (int mask = 0; mask < 256; ++mask) {
        int out = 0;
        for (int lane = 0; lane < 8; ++lane) {
            if (mask & (1 << lane)) {
                table[mask][2 * out] = quint8(2 * lane);
                table[mask][2 * out + 1] = quint8(2 * lane + 1);
                ++out;
            }
        }
        for (; out < 8; ++out)
            table[mask][2 * out] = table[mask][2 * out + 1] = 0x80;
    }
    return table;
}();

// Byte lanes moved one or two places up across the whole register, zeros shifted in.
__attribute__((target("avx2"))) inline __m256i oneByteBack(__m256i v) noexcept {
    return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(v, v, 0x08), 15);
}

__attribute__((target("avx2"))) inline __m256i twoBytesBack(__m256i v) noexcept {
    return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(v, v, 0x08), 14);
}

__attribute__((target("avx2"))) inline __m256i notZero(__m256i v) noexcept {
    return _mm256_xor_si256(_mm256_cmpeq_epi8(v, _mm256_setzero_si256()), _mm256_set1_epi8(char(0xFF)));
}

// The character each of sixteen 16-bit lanes would start, given its byte and the next two.
// Lanes holding continuation bytes get garbage; the caller drops them.
__attribute__((target("avx2"))) inline __m256i characters(__m128i first, __m128i second,
                                                          __m128i third) noexcept {
    const __m256i b0 = _mm256_cvtepu8_epi16(first);
    const __m256i c1 = _mm256_and_si256(_mm256_cvtepu8_epi16(second), _mm256_set1_epi16(0x3F));
    const __m256i c2 = _mm256_and_si256(_mm256_cvtepu8_epi16(third), _mm256_set1_epi16(0x3F));
    const __m256i two =
        _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(b0, _mm256_set1_epi16(0x1F)), 6), c1);
    const __m256i three =
        _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(b0, 12), _mm256_slli_epi16(c1, 6)), c2);
    const __m256i ascii = _mm256_cmpgt_epi16(_mm256_set1_epi16(0x80), b0);
    const __m256i isThree = _mm256_cmpgt_epi16(b0, _mm256_set1_epi16(0xDF));
    return _mm256_blendv_epi8(_mm256_blendv_epi8(two, three, isThree), b0, ascii);
}

// Appends the lanes of `values` whose bit is set in `starts`.
__attribute__((target("avx2,popcnt"))) inline void pack(__m128i values, unsigned starts,
                                                        char16_t *&dst) noexcept {
    const auto *control = reinterpret_cast<const __m128i *>(packTable[starts].data());
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_shuffle_epi8(values, _mm_loadu_si128(control)));
    dst += __builtin_popcount(starts);
}

// Decodes the characters that start in the first 30 of the 32 bytes at `s` (which starts a
// character), validating all 32; `s` then points at the next character. Needs 64 readable
// bytes. Blocks with four-byte sequences go to the scalar decoder.
__attribute__((target("avx2,popcnt"))) bool decodeBlock(const quint8 *&s, const quint8 *end,
                                                        char16_t *&dst) noexcept {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(x, _mm256_set1_epi8(char(0xF0))), x)) != 0) {
        const quint8 *const stop = s + 32;
        while (s < stop) {
            if (*s < 0x80)
                *dst++ = *s++;
            else if (!decodeSequence(s, end, dst))
                return false;
        }
        return true;
    }
    const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + 1));
    const __m256i x2 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + 2));
    // Signed compares: 0x80..0xBF are the bytes below -64.
    const __m256i continuation = _mm256_cmpgt_epi8(_mm256_set1_epi8(char(0xC0)), x);
    const __m256i lead = notZero(_mm256_subs_epu8(x, _mm256_set1_epi8(char(0xBF))));
    const __m256i lead3 = notZero(_mm256_subs_epu8(x, _mm256_set1_epi8(char(0xDF))));
    // A byte must be a continuation exactly when a lead one or two bytes before asks for it.
    __m256i bad = _mm256_xor_si256(_mm256_or_si256(oneByteBack(lead), twoBytesBack(lead3)), continuation);
    bad = _mm256_or_si256(bad, _mm256_cmpeq_epi8(_mm256_and_si256(x, _mm256_set1_epi8(char(0xFE))),
                                                 _mm256_set1_epi8(char(0xC0))));
    bad = _mm256_or_si256(bad, _mm256_and_si256(_mm256_cmpeq_epi8(x, _mm256_set1_epi8(char(0xE0))),
                                                _mm256_cmpgt_epi8(_mm256_set1_epi8(char(0xA0)), x1)));
    bad = _mm256_or_si256(bad, _mm256_and_si256(_mm256_cmpeq_epi8(x, _mm256_set1_epi8(char(0xED))),
                                                _mm256_cmpgt_epi8(x1, _mm256_set1_epi8(char(0x9F)))));
    if (_mm256_movemask_epi8(bad) != 0)
        return false;

    const unsigned continuationBits = unsigned(_mm256_movemask_epi8(continuation));
    const unsigned starts = ~continuationBits & 0x3FFFFFFF;
    // Each store writes eight units; they stay inside the text because the output index never
    // passes the input index and 32 more bytes follow.
    const __m256i low =
        characters(_mm256_castsi256_si128(x), _mm256_castsi256_si128(x1), _mm256_castsi256_si128(x2));
    pack(_mm256_castsi256_si128(low), starts & 0xFF, dst);
    pack(_mm256_extracti128_si256(low, 1), (starts >> 8) & 0xFF, dst);
    const __m256i high = characters(_mm256_extracti128_si256(x, 1), _mm256_extracti128_si256(x1, 1),
                                    _mm256_extracti128_si256(x2, 1));
    pack(_mm256_castsi256_si128(high), (starts >> 16) & 0xFF, dst);
    pack(_mm256_extracti128_si256(high, 1), starts >> 24, dst);
    s += (continuationBits & (1u << 30)) == 0 ? 30 : (continuationBits & (1u << 31)) == 0 ? 31 : 32;
    return true;
}

bool hasBlockDecoder() noexcept {
    static const bool supported = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return supported;
}

#endif

constexpr bool isSurrogate(char16_t u) noexcept {
    return (u & 0xF800) == 0xD800;
}

// UTF-8 length of UTF-16 units: three bytes each, one less below U+0800, one less again below
// U+0080, and one less for a surrogate half (a pair makes four).
qsizetype encodedLength(const char16_t *units, qsizetype size) noexcept {
    qsizetype length = 3 * size;
    qsizetype i = 0;
#if defined(__SSE2__)
    // The compares give -1 per lane; 16-bit sums are flushed before they can overflow.
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi16(1);
    while (size - i >= 8) {
        __m128i sums = zero;
        const qsizetype stop = std::min<qsizetype>(size - (size - i) % 8, i + 8 * 8192);
        for (; i < stop; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
            const __m128i high = _mm_and_si128(v, _mm_set1_epi16(short(0xF800)));
            sums =
                _mm_add_epi16(sums, _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFF80))), zero));
            sums = _mm_add_epi16(sums, _mm_cmpeq_epi16(high, zero));
            sums = _mm_add_epi16(sums, _mm_cmpeq_epi16(high, _mm_set1_epi16(short(0xD800))));
        }
        alignas(16) qint32 parts[4];
        _mm_store_si128(reinterpret_cast<__m128i *>(parts), _mm_madd_epi16(sums, ones));
        length += qsizetype(parts[0]) + parts[1] + parts[2] + parts[3];
    }
#endif
    for (; i < size; ++i) {
        const char16_t u = units[i];
        length -= (u < 0x80) + (u < 0x800) + isSurrogate(u);
    }
    return length;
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

qsizetype Utf8::validPrefixLength(const char *data, qsizetype size) noexcept {
    const auto *s = reinterpret_cast<const quint8 *>(data);
    const quint8 *const end = s + size;
    char16_t units[2];
    while (s < end) {
        char16_t *dst = units;
        if (*s < 0x80)
            ++s;
        else if (!decodeSequence(s, end, dst))
            break;
    }
    return s - reinterpret_cast<const quint8 *>(data);
}

std::optional<QString> Utf8::decode(const char *data, qsizetype size) {
    // Never more UTF-16 units than bytes: every sequence of n bytes makes at most n units.
    if (size > std::numeric_limits<int>::max() - 64)
        return std::nullopt;
    QString text(int(size), Qt::Uninitialized);
    const qsizetype length = decodeInto(data, size, reinterpret_cast<char16_t *>(text.data()));
    if (length < 0)
        return std::nullopt;
    text.resize(int(length));
    return text;
}

qsizetype Utf8::decodeInto(const char *data, qsizetype size, char16_t *out) noexcept {
    char16_t *dst = out;
    const auto *s = reinterpret_cast<const quint8 *>(data);
    const quint8 *const end = s + size;
#if defined(TERVANE_UTF8_BLOCKS)
    const bool blocks = hasBlockDecoder();
#endif
    while (s < end) {
#if defined(__SSE2__)
        // Widen 16 bytes at a time and keep the ASCII prefix. The stores stay inside the text
        // because the output index never passes the input index.
        const __m128i zero = _mm_setzero_si128();
        while (end - s >= 32) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 16));
            if (_mm_movemask_epi8(_mm_or_si128(a, b)) != 0) {
#if defined(TERVANE_UTF8_BLOCKS)
                if (blocks && end - s >= 64) {
                    if (!decodeBlock(s, end, dst))
                        return -1;
                    continue;
                }
#endif
                break;
            }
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
                return -1;
        }
    }
    return dst - out;
}

namespace {

// Copies the ASCII units from `i` on. Packs 16 units at a time; the store stays inside the output
// because those 16 units need at least 16 bytes.
inline void encodeAscii(const char16_t *units, qsizetype size, qsizetype &i, quint8 *&dst) noexcept {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    while (size - i >= 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i + 8));
        const __m128i ascii = _mm_packs_epi16(_mm_cmpeq_epi16(_mm_and_si128(a, high), zero),
                                              _mm_cmpeq_epi16(_mm_and_si128(b, high), zero));
        const unsigned other = ~unsigned(_mm_movemask_epi8(ascii)) & 0xFFFF;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_packus_epi16(a, b));
        const int count = other == 0 ? 16 : __builtin_ctz(other);
        i += count;
        dst += count;
        if (count < 16)
            break;
    }
#endif
    while (i < size && units[i] < 0x80)
        *dst++ = quint8(units[i++]);
}

// Encodes from `i` on until two ASCII units in a row: single spaces and punctuation between
// non-ASCII words would only make the block test fail. False at a lone surrogate.
inline bool encodeOthers(const char16_t *units, qsizetype size, qsizetype &i, quint8 *&dst) noexcept {
    while (i < size && (units[i] >= 0x80 || (i + 1 < size && units[i + 1] >= 0x80))) {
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
                return false;
            const char32_t c = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (units[i++] - 0xDC00);
            *dst++ = quint8(0xF0 | (c >> 18));
            *dst++ = quint8(0x80 | ((c >> 12) & 0x3F));
            *dst++ = quint8(0x80 | ((c >> 6) & 0x3F));
            *dst++ = quint8(0x80 | (c & 0x3F));
        }
    }
    return true;
}

} // namespace

std::optional<QByteArray> Utf8::encode(QStringView text) {
    const auto *const units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype size = text.size();
    constexpr qsizetype limit = std::numeric_limits<int>::max() - 64;
    if (size > limit)
        return std::nullopt;
    // One byte per unit is the exact size while the text is ASCII; at the first other unit the
    // rest is measured and the output grows once to its final size.
    QByteArray bytes(int(size), Qt::Uninitialized);
    auto *dst = reinterpret_cast<quint8 *>(bytes.data());
    bool sized = false;
    qsizetype i = 0;
    while (i < size) {
        encodeAscii(units, size, i, dst);
        if (i < size && !sized) {
            const qsizetype written = dst - reinterpret_cast<quint8 *>(bytes.data());
            const qsizetype length = written + encodedLength(units + i, size - i);
            if (length > limit)
                return std::nullopt;
            bytes.resize(int(length));
            dst = reinterpret_cast<quint8 *>(bytes.data()) + written;
            sized = true;
        }
        if (!encodeOthers(units, size, i, dst))
            return std::nullopt;
    }
    return bytes;
}

qsizetype Utf8::encodeInto(QStringView text, char *out) noexcept {
    const auto *const units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype size = text.size();
    auto *dst = reinterpret_cast<quint8 *>(out);
    qsizetype i = 0;
    while (i < size) {
        encodeAscii(units, size, i, dst);
        if (!encodeOthers(units, size, i, dst))
            return -1;
    }
    return dst - reinterpret_cast<quint8 *>(out);
}

#include "platform/encoding/StrictCodec.h"

#include "platform/encoding/ByteOrderMark.h"
#include "platform/encoding/EncodingTable.h"
#include "platform/encoding/IcuConverter.h"
#include "platform/encoding/Utf8.h"

#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using namespace Encodings;

bool isUnicodeForm(Encoding encoding) noexcept {
    switch (encoding) {
    case utf8:
    case utf16:
    case utf16BigEndian:
    case utf16LittleEndian:
    case utf32:
    case utf32BigEndian:
    case utf32LittleEndian:
        return true;
    default:
        return false;
    }
}

bool hasUnpairedSurrogate(QStringView text) noexcept {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = text[i].unicode();
        if ((u & 0xF800) != 0xD800)
            continue;
        if (u >= 0xDC00 || i + 1 == size || (text[i + 1].unicode() & 0xFC00) != 0xDC00)
            return true;
        ++i;
    }
    return false;
}

// Whole scan without an early exit, so it vectorises; failures are the rare case.
bool fitsLatin1(QStringView text) noexcept {
    char16_t bits = 0;
    for (const QChar c : text)
        bits |= c.unicode();
    return bits <= 0xFF;
}

// Checks and packs 16 units at a time; Qt's own packing writes "?" for what does not fit.
std::optional<QByteArray> encodeLatin1(QStringView text) {
    const auto *const units = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype size = text.size();
    QByteArray bytes(int(size), Qt::Uninitialized);
    char *const out = bytes.data();
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i high = _mm_set1_epi16(short(0xFF00));
    for (; size - i >= 16; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i + 8));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(a, b), high), zero)) != 0xFFFF)
            return std::nullopt;
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; i < size; ++i) {
        if (units[i] > 0xFF)
            return std::nullopt;
        out[i] = char(units[i]);
    }
    return bytes;
}

std::optional<QString> decodeWith(const char *converterName, const char *data, qsizetype size) {
    IcuConverter converter(converterName);
    return converter.toUnicode(data, size);
}

std::optional<QByteArray> encodeWith(const char *converterName, QStringView text) {
    IcuConverter converter(converterName);
    return converter.fromUnicode(text.data(), text.size());
}

// The marked forms: the mark picks the byte order and is not part of the text.
std::optional<QString> decodeMarked(const char *data, qsizetype size, int unitSize) {
    const char *littleMark = unitSize == 2 ? "\xFF\xFE" : "\xFF\xFE\x00\x00";
    const char *bigMark = unitSize == 2 ? "\xFE\xFF" : "\x00\x00\xFE\xFF";
    const char *little = unitSize == 2 ? "UTF-16LE" : "UTF-32LE";
    const char *big = unitSize == 2 ? "UTF-16BE" : "UTF-32BE";
    if (size >= unitSize && std::memcmp(data, littleMark, size_t(unitSize)) == 0)
        return decodeWith(little, data + unitSize, size - unitSize);
    if (size >= unitSize && std::memcmp(data, bigMark, size_t(unitSize)) == 0)
        return decodeWith(big, data + unitSize, size - unitSize);
    return decodeWith(big, data, size);
}

std::optional<QByteArray> encodeMarked(QStringView text, int unitSize) {
    std::optional<QByteArray> body = encodeWith(unitSize == 2 ? "UTF-16LE" : "UTF-32LE", text);
    if (body)
        body->prepend(unitSize == 2 ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFF\xFE\x00\x00", 4));
    return body;
}

} // namespace

std::optional<QString> StrictCodec::decode(const QByteArray &bytes, Encoding encoding) {
    return decode(bytes.constData(), bytes.size(), encoding);
}

std::optional<QString> StrictCodec::decode(const char *data, qsizetype size, Encoding encoding) {
    switch (encoding) {
    case utf8:
        if (ByteOrderMark::hasUtf8Mark(data, size))
            return Utf8::decode(data + 3, size - 3);
        return Utf8::decode(data, size);
    case isoLatin1:
        // Every byte is a character, so this cannot fail.
        if (size > std::numeric_limits<int>::max())
            return std::nullopt;
        return QString::fromLatin1(data, int(size));
    case utf16:
        return decodeMarked(data, size, 2);
    case utf32:
        return decodeMarked(data, size, 4);
    default:
        break;
    }
    const EncodingInfo *info = EncodingTable::find(encoding);
    if (!info)
        return std::nullopt;
    std::optional<QString> text = decodeWith(info->icuName, data, size);
    if (!text || isUnicodeForm(encoding))
        return text;
    // Some tables map several byte sequences to one character; such bytes would change on saving.
    const std::optional<QByteArray> again = encodeWith(info->icuName, *text);
    if (!again || again->size() != size || std::memcmp(again->constData(), data, size_t(size)) != 0)
        return std::nullopt;
    return text;
}

std::optional<QByteArray> StrictCodec::encode(QStringView text, Encoding encoding) {
    switch (encoding) {
    case utf8:
        return Utf8::encode(text);
    case isoLatin1:
        return encodeLatin1(text);
    case utf16:
        return encodeMarked(text, 2);
    case utf32:
        return encodeMarked(text, 4);
    default:
        break;
    }
    const EncodingInfo *info = EncodingTable::find(encoding);
    if (!info)
        return std::nullopt;
    return encodeWith(info->icuName, text);
}

bool StrictCodec::canBeConverted(QStringView text, Encoding encoding) {
    if (isUnicodeForm(encoding))
        return !hasUnpairedSurrogate(text);
    if (encoding == isoLatin1)
        return fitsLatin1(text);
    return encode(text, encoding).has_value();
}

bool StrictCodec::decodeInChunks(const QByteArray &bytes, Encoding encoding, qsizetype chunkUnits,
                                 const std::function<void(QStringView)> &sink) {
    chunkUnits = std::max<qsizetype>(chunkUnits, 4);
    if (encoding == utf8 || encoding == isoLatin1) {
        const char *data = bytes.constData();
        qsizetype size = bytes.size();
        if (encoding == utf8 && ByteOrderMark::hasUtf8Mark(data, size)) {
            data += 3;
            size -= 3;
        }
        // One byte makes at most one unit, so a piece of `chunkUnits` bytes fits.
        QString piece(int(std::min(size, chunkUnits)), Qt::Uninitialized);
        auto *const out = reinterpret_cast<char16_t *>(piece.data());
        for (qsizetype start = 0; start < size;) {
            qsizetype end = std::min(size, start + chunkUnits);
            qsizetype length = end - start;
            if (encoding == utf8) {
                // Cut before a byte that starts a character; a longer run of continuation bytes
                // is invalid and fails in either piece.
                for (int back = 0; back < 3 && end < size && (quint8(data[end]) & 0xC0) == 0x80; ++back)
                    --end;
                length = Utf8::decodeInto(data + start, end - start, out);
                if (length < 0)
                    return false;
            } else {
                std::transform(data + start, data + end, out, [](char c) { return char16_t(quint8(c)); });
            }
            sink(QStringView(out, length));
            start = end;
        }
        return true;
    }
    const std::optional<QString> text = decode(bytes, encoding);
    if (!text)
        return false;
    const qsizetype size = text->size();
    for (qsizetype start = 0; start < size;) {
        qsizetype end = std::min(size, start + chunkUnits);
        if (end < size && text->at(int(end)).isLowSurrogate())
            --end;
        sink(QStringView(*text).mid(start, end - start));
        start = end;
    }
    return true;
}

#include "platform/encoding/StrictCodec.h"

#include "platform/encoding/ByteOrderMark.h"
#include "platform/encoding/EncodingTable.h"
#include "platform/encoding/IcuConverter.h"
#include "platform/encoding/Utf8.h"
#include "platform/encoding/Utf8StreamDecoder.h"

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

// Where the text of a marked form starts and which converter reads it: the mark picks the byte
// order and is not part of the text; without one the order is big-endian.
struct MarkedLayout {
    const char *converterName;
    qsizetype markSize;
    ByteOrderMark::Form form;
};

const char *markOf(int unitSize, bool bigEndian) {
    if (unitSize == 2)
        return bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    return bigEndian ? "\x00\x00\xFE\xFF" : "\xFF\xFE\x00\x00";
}

const char *unicodeConverter(int unitSize, bool bigEndian) {
    if (unitSize == 2)
        return bigEndian ? "UTF-16BE" : "UTF-16LE";
    return bigEndian ? "UTF-32BE" : "UTF-32LE";
}

MarkedLayout markedLayout(const char *data, qsizetype size, int unitSize) {
    for (const bool bigEndian : {false, true})
        if (size >= unitSize && std::memcmp(data, markOf(unitSize, bigEndian), size_t(unitSize)) == 0)
            return {unicodeConverter(unitSize, bigEndian), unitSize, {true, bigEndian}};
    return {unicodeConverter(unitSize, true), 0, {false, true}};
}

int unitSizeOfMarkedForm(Encoding encoding) noexcept {
    return encoding == utf16 ? 2 : encoding == utf32 ? 4 : 0;
}

std::optional<QByteArray> encodeMarked(QStringView text, int unitSize, const ByteOrderMark::Form *form) {
    const bool bigEndian = form && form->bigEndian;
    std::optional<QByteArray> body = encodeWith(unicodeConverter(unitSize, bigEndian), text);
    if (body && (!form || form->marked))
        body->prepend(QByteArray(markOf(unitSize, bigEndian), unitSize));
    return body;
}

void report(ByteOrderMark::Form *form, ByteOrderMark::Form value) {
    if (form)
        *form = value;
}

} // namespace

std::optional<QString> StrictCodec::decode(const QByteArray &bytes, Encoding encoding, Form *form) {
    return decode(bytes.constData(), bytes.size(), encoding, form);
}

std::optional<QString> StrictCodec::decode(const char *data, qsizetype size, Encoding encoding, Form *form) {
    report(form, {});
    if (encoding == utf8) {
        const bool marked = ByteOrderMark::hasUtf8Mark(data, size);
        report(form, {marked, false});
        return marked ? Utf8::decode(data + 3, size - 3) : Utf8::decode(data, size);
    }
    if (encoding == isoLatin1) {
        // Every byte is a character, so this cannot fail.
        if (size > std::numeric_limits<int>::max())
            return std::nullopt;
        return QString::fromLatin1(data, int(size));
    }
    if (const int unitSize = unitSizeOfMarkedForm(encoding)) {
        const MarkedLayout layout = markedLayout(data, size, unitSize);
        report(form, layout.form);
        return decodeWith(layout.converterName, data + layout.markSize, size - layout.markSize);
    }
    const EncodingInfo *info = EncodingTable::find(encoding);
    if (!info)
        return std::nullopt;
    std::optional<QString> text = decodeWith(info->icuName, data, size);
    // Strict Unicode decoding is one to one: only the other tables need the check.
    if (!text || isUnicodeForm(encoding))
        return text;
    // Some tables map several byte sequences to one character; such bytes would change on saving.
    const std::optional<QByteArray> again = encodeWith(info->icuName, *text);
    if (!again || again->size() != size || std::memcmp(again->constData(), data, size_t(size)) != 0)
        return std::nullopt;
    return text;
}

std::optional<QByteArray> StrictCodec::encode(QStringView text, Encoding encoding, const Form *form) {
    if (encoding == utf8) {
        std::optional<QByteArray> bytes = Utf8::encode(text);
        if (bytes && form && form->marked)
            bytes->prepend("\xEF\xBB\xBF");
        return bytes;
    }
    if (encoding == isoLatin1)
        return encodeLatin1(text);
    if (const int unitSize = unitSizeOfMarkedForm(encoding))
        return encodeMarked(text, unitSize, form);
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
                                 const std::function<void(QStringView)> &sink, Form *form) {
    report(form, {});
    chunkUnits = std::max<qsizetype>(chunkUnits, 4);
    const char *data = bytes.constData();
    qsizetype size = bytes.size();
    if (encoding == utf8) {
        Utf8StreamDecoder decoder(chunkUnits, sink);
        const bool decoded = decoder.feed(data, size) && decoder.finish();
        report(form, {decoder.hasMark(), false});
        return decoded;
    }
    if (encoding == isoLatin1) {
        // One byte makes one unit, so a piece of `chunkUnits` bytes fits.
        QString piece(int(std::min(size, chunkUnits)), Qt::Uninitialized);
        auto *const out = reinterpret_cast<char16_t *>(piece.data());
        for (qsizetype start = 0; start < size;) {
            const qsizetype end = std::min(size, start + chunkUnits);
            std::transform(data + start, data + end, out, [](char c) { return char16_t(quint8(c)); });
            sink(QStringView(out, end - start));
            start = end;
        }
        return true;
    }
    const char *converterName = nullptr;
    if (const int unitSize = unitSizeOfMarkedForm(encoding)) {
        const MarkedLayout layout = markedLayout(data, size, unitSize);
        report(form, layout.form);
        converterName = layout.converterName;
        data += layout.markSize;
        size -= layout.markSize;
    } else if (const EncodingInfo *info = EncodingTable::find(encoding)) {
        converterName = info->icuName;
    } else {
        return false;
    }
    IcuConverter decoder(converterName);
    if (isUnicodeForm(encoding))
        return decoder.toUnicodeInPieces(data, size, chunkUnits, [&sink](QStringView piece) {
            sink(piece);
            return true;
        });
    // The same check as a whole decode, as the text streams by: encoding it again must give back
    // exactly the bytes read so far.
    IcuConverter encoder(converterName);
    qsizetype matched = 0;
    const auto matches = [&](const char *again, qsizetype length) {
        if (length > size - matched || std::memcmp(again, data + matched, size_t(length)) != 0)
            return false;
        matched += length;
        return true;
    };
    return decoder.toUnicodeInPieces(data, size, chunkUnits,
                                     [&](QStringView piece) {
                                         sink(piece);
                                         return encoder.fromUnicodePiece(piece, false, matches);
                                     }) &&
           encoder.fromUnicodePiece({}, true, matches) && matched == size;
}

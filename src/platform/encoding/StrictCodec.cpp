/*
 * Converts whole texts between bytes and UTF-16, failing where a character has no exact
 * counterpart. UTF-8 and Latin-1 take direct routes in decode() and encode(); other decoding runs
 * through StrictDecoder, and other encoding through an ICU converter opened for the call. The Form
 * a decode reports is meant to be passed back to encode(), which takes the mark and byte order
 * from it. No state is kept between calls.
 */
#include "platform/encoding/StrictCodec.h"

#include "platform/encoding/ByteOrderMark.h"
#include "platform/encoding/EncodingTable.h"
#include "platform/encoding/IcuConverter.h"
#include "platform/encoding/StrictDecoder.h"
#include "platform/encoding/Utf8.h"

#include <algorithm>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using namespace Encodings;

// Looks for the one thing a Unicode encoding cannot represent. D83D DE00 is a pair and is skipped
// whole; DE00 alone, D83D at the end, or D83D before an ordinary unit is unpaired.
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
    // OR keeps each bit that occurs in some unit: 0x41 | 0x100 is 0x141, above 0xFF, while units
    // up to 0xFF cannot add up to more.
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
        // ORing both halves tests 16 units at once: a single U+0100 leaves 0x01 in a high byte,
        // its lane differs from zero and the mask is not 0xFFFF. The test must come before
        // packing, which saturates and would silently store another character.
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

std::optional<QByteArray> encodeWith(const char *converterName, QStringView text) {
    IcuConverter converter(converterName);
    return converter.fromUnicode(text.data(), text.size());
}

// Zero means the encoding is not a marked form, which encode() uses as its condition.
int unitSizeOfMarkedForm(Encoding encoding) noexcept {
    return encoding == utf16 ? 2 : encoding == utf32 ? 4 : 0;
}

// A decode that found no mark reports {false, true}, and given that form the text is written
// big-endian with no mark, as it was read. The mark is added here, in the same byte order as the
// body.
std::optional<QByteArray> encodeMarked(QStringView text, int unitSize, const ByteOrderMark::Form *form) {
    const bool bigEndian = form && form->bigEndian;
    std::optional<QByteArray> body = encodeWith(ByteOrderMark::converterName(unitSize, bigEndian), text);
    if (body && (!form || form->marked))
        body->prepend(ByteOrderMark::mark(unitSize, bigEndian));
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
    // Cleared first, so that a caller's Form does not keep values from an earlier decode when this
    // one fails.
    report(form, {});
    if (encoding == utf8) {
        const bool marked = ByteOrderMark::hasUtf8Mark(data, size);
        report(form, {marked, false});
        // The UTF-8 mark is three bytes long, and decoding starts after it.
        return marked ? Utf8::decode(data + 3, size - 3) : Utf8::decode(data, size);
    }
    if (encoding == isoLatin1) {
        // Every byte is a character, so this cannot fail.
        if (size > std::numeric_limits<int>::max())
            return std::nullopt;
        return QString::fromLatin1(data, int(size));
    }
    // Everything else streams through the decoder a file read uses.
    if (size > std::numeric_limits<int>::max())
        return std::nullopt;
    // The string grows piece by piece, at most 65536 units each; on failure the partial text is
    // discarded with it.
    QString text;
    text.reserve(int(size));
    StrictDecoder decoder(encoding, qsizetype(1) << 16, [&text](QStringView piece) { text.append(piece); });
    if (!decoder.feed(data, size) || !decoder.finish())
        return std::nullopt;
    report(form, decoder.form());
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
    // UTF-16 and UTF-32 branch off before the table look-up, because their converter depends on
    // the byte order in `form`, not on the encoding alone.
    if (const int unitSize = unitSizeOfMarkedForm(encoding))
        return encodeMarked(text, unitSize, form);
    const EncodingInfo *info = EncodingTable::find(encoding);
    if (!info)
        return std::nullopt;
    // `form` has no effect from here on: no mark is written for the remaining encodings.
    return encodeWith(info->icuName, text);
}

bool StrictCodec::canBeConverted(QStringView text, Encoding encoding) {
    // The Unicode and Latin-1 answers need only a scan with no allocation; for the rest the text
    // is really encoded and the bytes thrown away.
    if (EncodingTable::isUnicode(encoding))
        return !hasUnpairedSurrogate(text);
    if (encoding == isoLatin1)
        return fitsLatin1(text);
    return encode(text, encoding).has_value();
}

bool StrictCodec::decodeInChunks(const QByteArray &bytes, Encoding encoding, qsizetype chunkUnits,
                                 const std::function<void(QStringView)> &sink, Form *form) {
    StrictDecoder decoder(encoding, chunkUnits, sink);
    const bool decoded = decoder.feed(bytes.constData(), bytes.size()) && decoder.finish();
    // Asked for after finish(), since the decoder sets the form of UTF-8 only there, and that of a
    // marked form too when the input is shorter than a mark.
    report(form, decoded ? decoder.form() : Form());
    return decoded;
}

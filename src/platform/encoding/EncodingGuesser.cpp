#include "platform/encoding/EncodingGuesser.h"

#include "platform/encoding/ByteOrderMark.h"
#include "platform/encoding/EncodingTable.h"
#include "platform/encoding/Utf8.h"

#include <algorithm>
#include <memory>
#include <uchardet/uchardet.h>

namespace {

// Enough text for uchardet to settle, and a bound on its cost for large files.
constexpr qsizetype windowSize = qsizetype(64) << 10;
constexpr qsizetype minimumPatternUnits = 4;

struct DetectorDeleter {
    void operator()(uchardet *detector) const noexcept { uchardet_delete(detector); }
};

QByteArray detectorName(const char *data, qsizetype size) {
    std::unique_ptr<uchardet, DetectorDeleter> detector(uchardet_new());
    if (!detector || uchardet_handle_data(detector.get(), data, size_t(size)) != 0)
        return {};
    uchardet_data_end(detector.get());
    return QByteArray(uchardet_get_charset(detector.get()));
}

} // namespace

Encoding EncodingGuesser::fromDetectorName(const QByteArray &name) {
    // uchardet's spellings that ICU does not know, or knows as something else.
    static constexpr struct {
        const char *name;
        Encoding encoding;
    } aliases[] = {
        {"ascii", Encodings::utf8},
        {"mac-centraleurope", Encodings::fromCoreFoundation(29)},
        {"mac-cyrillic", Encodings::fromCoreFoundation(7)},
        {"uhc", Encodings::fromCoreFoundation(0x0422)},
    };
    for (const auto &alias : aliases) {
        if (name.compare(alias.name, Qt::CaseInsensitive) == 0)
            return alias.encoding;
    }
    return EncodingTable::fromCharsetName(name);
}

Encoding EncodingGuesser::utf16ByZeroBytes(const QByteArray &bytes) {
    const qsizetype size = std::min<qsizetype>(bytes.size(), utf16PatternSample) & ~qsizetype(1);
    // A few units say nothing: "ab\0\n" is as likely a text with a stray NUL.
    if (size < 2 * minimumPatternUnits || bytes.size() % 2 != 0)
        return Encodings::none;
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i < size; i += 2) {
        evenZeros += bytes[int(i)] == 0;
        oddZeros += bytes[int(i + 1)] == 0;
    }
    const qsizetype units = size / 2;
    // Most units look like Latin text, and the other parity has almost none.
    if (evenZeros * 2 > units && oddZeros * 20 <= evenZeros)
        return Encodings::utf16BigEndian;
    if (oddZeros * 2 > units && evenZeros * 20 <= oddZeros)
        return Encodings::utf16LittleEndian;
    return Encodings::none;
}

Encoding EncodingGuesser::iso2022ByEscapes(const QByteArray &bytes) {
    // ESC $ @, ESC $ B and ESC $ ( D select JIS X 0208 and 0212, ESC ( J and ESC ( I the Roman
    // and katakana sets; ESC ( B alone only returns to ASCII.
    static const char *const escapes[] = {"\x1B$@", "\x1B$B", "\x1B$(D", "\x1B(J", "\x1B(I"};
    const qsizetype escape = bytes.indexOf('\x1B');
    if (escape < 0 || Utf8::asciiPrefixLength(bytes.constData(), bytes.size()) != bytes.size())
        return Encodings::none;
    for (const char *sequence : escapes)
        if (bytes.indexOf(sequence, int(escape)) >= 0)
            return Encodings::iso2022JP;
    return Encodings::none;
}

Encoding EncodingGuesser::guess(const QByteArray &bytes) {
    if (const Encoding marked = ByteOrderMark::encodingOf(bytes); marked != Encodings::none)
        return marked;
    // uchardet calls such bytes ASCII, so this looks first.
    if (const Encoding utf16 = utf16ByZeroBytes(bytes); utf16 != Encodings::none)
        return utf16;
    const qsizetype size = bytes.size();
    const qsizetype firstNonAscii = Utf8::asciiPrefixLength(bytes.constData(), size);
    if (firstNonAscii == size)
        return iso2022ByEscapes(bytes) != Encodings::none ? Encodings::iso2022JP : Encodings::utf8;
    // The ASCII before the first other byte tells uchardet nothing, and long runs of it can
    // drown the evidence.
    qsizetype end = std::min(size, firstNonAscii + windowSize);
    // End the window on an ASCII byte when one is near, so no multi-byte character is cut.
    for (qsizetype i = end; end < size && i > end - 16 && i > firstNonAscii; --i) {
        if (quint8(bytes[int(i - 1)]) < 0x80) {
            end = i;
            break;
        }
    }
    return fromDetectorName(detectorName(bytes.constData() + firstNonAscii, end - firstNonAscii));
}

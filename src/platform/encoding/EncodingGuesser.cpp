#include "platform/encoding/EncodingGuesser.h"

#include "platform/encoding/ByteOrderMark.h"
#include "platform/encoding/EncodingTable.h"

#include <QLoggingCategory>
#include <memory>
#include <uchardet/uchardet.h>

namespace {

Q_LOGGING_CATEGORY(encodingLog, "tervane.encoding")

constexpr qsizetype minimumPatternUnits = 4;

struct DetectorDeleter {
    void operator()(uchardet *detector) const noexcept { uchardet_delete(detector); }
};

// uchardet's name for the sample's window.
QByteArray detectorName(const ByteSample &sample) {
    const QByteArray &window = sample.window;
    qsizetype size = window.size();
    // A full window ends on an ASCII byte when one is near, so no multi-byte character is cut.
    for (qsizetype i = size; size == ByteSample::windowSize && i > size - 16 && i > 0; --i) {
        if (quint8(window[int(i - 1)]) < 0x80) {
            size = i;
            break;
        }
    }
    std::unique_ptr<uchardet, DetectorDeleter> detector(uchardet_new());
    if (!detector || uchardet_handle_data(detector.get(), window.constData(), size_t(size)) != 0)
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
    if (name.isEmpty())
        return Encodings::none;
    for (const auto &alias : aliases) {
        if (name.compare(alias.name, Qt::CaseInsensitive) == 0)
            return alias.encoding;
    }
    const Encoding encoding = EncodingTable::fromCharsetName(name);
    if (encoding == Encodings::none)
        qCInfo(encodingLog,
               "The detector named the encoding %s, which cannot be read here; trying the next guess",
               name.constData());
    return encoding;
}

Encoding EncodingGuesser::utf16ByZeroBytes(const ByteSample &sample) {
    const QByteArray &bytes = sample.head;
    const qsizetype size = bytes.size() & ~qsizetype(1);
    // A few units say nothing: "ab\0\n" is as likely a text with a stray NUL.
    if (size < 2 * minimumPatternUnits || sample.size % 2 != 0)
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

Encoding EncodingGuesser::sevenBitByShifts(const ByteSample &sample) {
    if (!sample.plainAscii || !sample.sevenBitShifts)
        return Encodings::none;
    // The escapes that designate a character set other than ASCII; ESC ( B alone only returns to
    // ASCII.
    static constexpr struct {
        const char *escape;
        Encoding encoding;
    } designations[] = {
        {"\x1B$@", Encodings::iso2022JP},
        {"\x1B$B", Encodings::iso2022JP},
        {"\x1B$(D", Encodings::iso2022JP},
        {"\x1B(J", Encodings::iso2022JP},
        {"\x1B(I", Encodings::iso2022JP},
        {"\x1B$)C", Encodings::fromCoreFoundation(0x0840)},
        {"\x1B$)A", Encodings::fromCoreFoundation(0x0830)},
        {"\x1B$)G", Encodings::fromCoreFoundation(0x0830)},
        {"\x1B$*H", Encodings::fromCoreFoundation(0x0830)},
    };
    for (const auto &designation : designations)
        if (sample.window.contains(designation.escape))
            return designation.encoding;
    // "~{" also opens a block in C or shell code: the detector's HZ prober decides.
    const Encoding hz = Encodings::fromCoreFoundation(0x0A05);
    if (sample.window.contains("~{") && fromDetectorName(detectorName(sample)) == hz)
        return hz;
    return Encodings::none;
}

Encoding EncodingGuesser::guess(const ByteSample &sample) {
    if (const Encoding marked = ByteOrderMark::encodingOf(sample.head); marked != Encodings::none)
        return marked;
    // uchardet calls such bytes ASCII, so this looks first.
    if (const Encoding utf16 = utf16ByZeroBytes(sample); utf16 != Encodings::none)
        return utf16;
    if (sample.plainAscii) {
        const Encoding shifted = sevenBitByShifts(sample);
        return shifted != Encodings::none ? shifted : Encodings::utf8;
    }
    const Encoding detected = fromDetectorName(detectorName(sample));
    // The detector names these for a window that merely starts with bytes like a mark.
    return EncodingTable::isUnicode(detected) && detected != Encodings::utf8 ? Encodings::none : detected;
}

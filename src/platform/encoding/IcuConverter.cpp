/*
 * Converts between bytes and UTF-16 through one ICU converter set to stop at the first unit it
 * can't convert, so a result is either complete or absent. Whole texts go through convertAll(),
 * which grows the output as needed. Long output can instead be sent piece by piece to a sink
 * through a fixed buffer. The converter keeps state between calls, so one object must not run two
 * conversions at once.
 */
#include "platform/encoding/IcuConverter.h"

#include <algorithm>
#include <limits>
#include <unicode/ucnv.h>

namespace {

// ICU counts some buffer sizes in int32_t, so no single call sees more than this.
constexpr qsizetype maxStep = qsizetype(1) << 28;

// Qt 5 strings and byte arrays hold at most this much.
constexpr qsizetype maxSize = std::numeric_limits<int>::max() - 64;

// The constant lets even an empty buffer grow: 0 becomes 64, and 100 becomes 214.
qsizetype grown(qsizetype size) {
    return size + size / 2 + 64;
}

// Runs one conversion over the whole input, growing `output` whenever the converter runs out of
// room; false at the first unit the converter stops at.
template <typename Target, typename Output, typename Source, typename Convert>
bool convertAll(Output &output, const Source *source, qsizetype size, Convert convert) {
    const Source *const sourceEnd = source + size;
    qsizetype written = 0;
    for (;;) {
        const Source *const sourceLimit = source + std::min<qsizetype>(sourceEnd - source, maxStep);
        // Only the last step may flush; an earlier flush would treat a character cut at the step's
        // end as truncated input.
        const bool flush = sourceLimit == sourceEnd;
        // The address is taken anew in each round, since a resize may move the buffer.
        Target *const begin = reinterpret_cast<Target *>(output.data());
        Target *target = begin + written;
        Target *const targetLimit = target + std::min<qsizetype>(output.size() - written, maxStep);
        UErrorCode status = U_ZERO_ERROR;
        convert(&target, targetLimit, &source, sourceLimit, flush, &status);
        written = target - begin;
        // ICU counts overflow as a failure, so it has to be handled before the general test. It
        // can also come from the maxStep limit with room left in the buffer, and then the loop
        // goes on without growing.
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            if (written == output.size()) {
                if (output.size() == maxSize)
                    return false;
                output.resize(int(std::min(grown(output.size()), maxSize)));
            }
            continue;
        }
        if (U_FAILURE(status))
            return false;
        if (flush && source == sourceEnd)
            break;
    }
    output.resize(int(written));
    return true;
}

} // namespace

void IcuConverter::Closer::operator()(UConverter *converter) const noexcept {
    ucnv_close(converter);
}

// If the converter can't be opened or set up, m_converter stays empty and each conversion reports
// failure.
IcuConverter::IcuConverter(const char *name) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(name, &status);
    if (U_FAILURE(status))
        return;
    m_converter.reset(converter);
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        m_converter.reset();
}

IcuConverter::~IcuConverter() = default;

std::optional<QString> IcuConverter::toUnicode(const char *data, qsizetype size) {
    if (!m_converter)
        return std::nullopt;
    UConverter *const converter = m_converter.get();
    // A conversion that stopped early leaves its state behind, which must not leak into this text.
    ucnv_resetToUnicode(converter);
    // No encoding in the table makes more UTF-16 units than bytes except in rare multi-character
    // mappings, which the growth covers.
    if (size > maxSize - 16)
        return std::nullopt;
    QString text(int(size + 16), Qt::Uninitialized);
    const bool done = convertAll<UChar>(
        text, data, size,
        [converter](UChar **target, const UChar *targetLimit, const char **source, const char *sourceLimit,
                    bool flush, UErrorCode *status) {
            ucnv_toUnicode(converter, target, targetLimit, source, sourceLimit, nullptr, flush, status);
        });
    return done ? std::optional(text) : std::nullopt;
}

std::optional<QByteArray> IcuConverter::fromUnicode(const QChar *data, qsizetype size) {
    if (!m_converter)
        return std::nullopt;
    UConverter *const converter = m_converter.get();
    ucnv_resetFromUnicode(converter);
    // This is only a first estimate, as convertAll() adds room when it falls short: 100 units at
    // one byte each start with 116 bytes.
    const qsizetype perUnit = std::min<qsizetype>(ucnv_getMaxCharSize(converter), 3);
    QByteArray bytes(int(std::min(size * perUnit + 16, maxSize)), Qt::Uninitialized);
    const bool done = convertAll<char>(
        bytes, reinterpret_cast<const UChar *>(data), size,
        [converter](char **target, const char *targetLimit, const UChar **source, const UChar *sourceLimit,
                    bool flush, UErrorCode *status) {
            ucnv_fromUnicode(converter, target, targetLimit, source, sourceLimit, nullptr, flush, status);
        });
    return done ? std::optional(bytes) : std::nullopt;
}

// The converter is not reset here, so a surrogate pair split between two pieces, or a shift state,
// carries over. The caller passes `flush` with the last piece, and must not call fromUnicode() in
// between, which resets that state.
bool IcuConverter::fromUnicodePiece(QStringView piece, bool flush,
                                    const std::function<bool(const char *, qsizetype)> &sink) {
    if (!m_converter)
        return false;
    UConverter *const converter = m_converter.get();
    char buffer[1 << 14];
    const auto *source = reinterpret_cast<const UChar *>(piece.utf16());
    const UChar *const sourceEnd = source + piece.size();
    for (;;) {
        const UChar *const sourceLimit = source + std::min<qsizetype>(sourceEnd - source, maxStep);
        const bool last = flush && sourceLimit == sourceEnd;
        char *target = buffer;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_fromUnicode(converter, &target, buffer + sizeof buffer, &source, sourceLimit, nullptr, last,
                         &status);
        if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR)
            return false;
        if (target > buffer && !sink(buffer, target - buffer))
            return false;
        // On overflow the converter may still hold bytes although the source is used up, so
        // another round has to fetch them.
        if (status != U_BUFFER_OVERFLOW_ERROR && source == sourceEnd)
            return true;
    }
}

#include "platform/encoding/IcuConverter.h"

#include <algorithm>
#include <unicode/ucnv.h>

namespace {

// ICU counts some buffer sizes in int32_t, so no single call sees more than this.
constexpr qsizetype maxStep = qsizetype(1) << 28;

qsizetype grown(qsizetype size) {
    return size + size / 2 + 64;
}

} // namespace

void IcuConverter::Closer::operator()(UConverter *converter) const noexcept {
    ucnv_close(converter);
}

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
    ucnv_resetToUnicode(m_converter.get());
    // No encoding in the table makes more UTF-16 units than bytes except in rare multi-character
    // mappings, which the growth below covers.
    QString text(int(size + 16), Qt::Uninitialized);
    const char *source = data;
    const char *const sourceEnd = data + size;
    qsizetype written = 0;
    for (;;) {
        const char *sourceLimit = source + std::min<qsizetype>(sourceEnd - source, maxStep);
        const bool flush = sourceLimit == sourceEnd;
        UChar *const begin = reinterpret_cast<UChar *>(text.data());
        UChar *target = begin + written;
        UChar *const targetLimit = target + std::min(qsizetype(text.size()) - written, maxStep);
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(m_converter.get(), &target, targetLimit, &source, sourceLimit, nullptr, flush,
                       &status);
        written = target - begin;
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            if (written == text.size())
                text.resize(int(grown(text.size())));
            continue;
        }
        if (U_FAILURE(status))
            return std::nullopt;
        if (flush && source == sourceEnd)
            break;
    }
    text.resize(int(written));
    return text;
}

std::optional<QByteArray> IcuConverter::fromUnicode(const QChar *data, qsizetype size) {
    if (!m_converter)
        return std::nullopt;
    ucnv_resetFromUnicode(m_converter.get());
    const qsizetype perUnit = std::min<qsizetype>(ucnv_getMaxCharSize(m_converter.get()), 3);
    QByteArray bytes(int(size * perUnit + 16), Qt::Uninitialized);
    const UChar *source = reinterpret_cast<const UChar *>(data);
    const UChar *const sourceEnd = source + size;
    qsizetype written = 0;
    for (;;) {
        const UChar *sourceLimit = source + std::min<qsizetype>(sourceEnd - source, maxStep);
        const bool flush = sourceLimit == sourceEnd;
        char *const begin = bytes.data();
        char *target = begin + written;
        char *const targetLimit = target + std::min(qsizetype(bytes.size()) - written, maxStep);
        UErrorCode status = U_ZERO_ERROR;
        ucnv_fromUnicode(m_converter.get(), &target, targetLimit, &source, sourceLimit, nullptr, flush,
                         &status);
        written = target - begin;
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            if (written == bytes.size())
                bytes.resize(int(grown(bytes.size())));
            continue;
        }
        if (U_FAILURE(status))
            return std::nullopt;
        if (flush && source == sourceEnd)
            break;
    }
    bytes.resize(int(written));
    return bytes;
}

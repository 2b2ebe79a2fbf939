/*
 * Counts words and characters by handing the whole string to a short-lived TextCounter, measures a
 * prefix by stepping an ICU character iterator, and words byte counts for display. The functions
 * share no state.
 */
#include "pavisk/TextCounts.h"

#include "pavisk/TextCounter.h"
#include "platform/core/Localized.h"

#include <memory>
#include <unicode/ubrk.h>

namespace TextCounts {

qint64 wordCount(QStringView text, const QLocale &locale) {
    return TextCounter(locale).count(text, true).words;
}

qint64 characterCount(QStringView text) {
    // With `false` no word breaking takes place, so the locale is fixed to C.
    return TextCounter(QLocale::c()).count(text, false).characters;
}

qsizetype lengthOfCharacters(QStringView text, qint64 characters) {
    if (characters <= 0)
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UBreakIterator, void (*)(UBreakIterator *)> breaker(
        ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar *>(text.data()), int32_t(text.size()),
                  &status),
        ubrk_close);
    // Without an iterator each character is taken as one UTF-16 unit, capped at the text's length.
    if (U_FAILURE(status))
        return std::min<qsizetype>(text.size(), characters);
    int32_t boundary = 0;
    // Each step moves to the end of the next cluster: for "e", a combining accent and "x", one
    // character gives 2.
    for (qint64 counted = 0; counted < characters; ++counted) {
        const int32_t next = ubrk_next(breaker.get());
        if (next == UBRK_DONE)
            return text.size();
        boundary = next;
    }
    return boundary;
}

QString fileByteCount(qint64 bytes) {
    const QLocale locale;
    if (bytes < 1000)
        return bytes == 1 ? LString(QStringLiteral("1 byte"))
                          : LFString(QStringLiteral("%@ bytes"), locale.toString(bytes));
    return locale.formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

} // namespace TextCounts

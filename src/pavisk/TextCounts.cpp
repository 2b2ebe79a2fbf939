#include "pavisk/TextCounts.h"

#include <memory>
#include <unicode/ubrk.h>

namespace TextCounts {

namespace {

struct BreakIteratorCloser {
    void operator()(UBreakIterator *iterator) const { ubrk_close(iterator); }
};
using BreakIterator = std::unique_ptr<UBreakIterator, BreakIteratorCloser>;

BreakIterator openBreakIterator(UBreakIteratorType type, const QLocale &locale, QStringView text) {
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray name = locale.name().toLatin1();
    BreakIterator iterator(ubrk_open(type, name.constData(), reinterpret_cast<const UChar *>(text.data()),
                                     int32_t(text.size()), &status));
    return U_SUCCESS(status) ? std::move(iterator) : BreakIterator();
}

} // namespace

qint64 wordCount(QStringView text, const QLocale &locale) {
    if (text.isEmpty())
        return 0;
    const BreakIterator iterator = openBreakIterator(UBRK_WORD, locale, text);
    if (!iterator)
        return 0;
    qint64 words = 0;
    while (ubrk_next(iterator.get()) != UBRK_DONE)
        if (ubrk_getRuleStatus(iterator.get()) >= UBRK_WORD_NONE_LIMIT)
            ++words;
    return words;
}

qint64 characterCount(QStringView text) {
    if (text.isEmpty())
        return 0;
    const BreakIterator iterator = openBreakIterator(UBRK_CHARACTER, QLocale::c(), text);
    if (!iterator)
        return text.size();
    qint64 characters = 0;
    while (ubrk_next(iterator.get()) != UBRK_DONE)
        ++characters;
    return characters;
}

} // namespace TextCounts

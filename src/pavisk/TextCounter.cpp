#include "pavisk/TextCounter.h"

#include "platform/text/TextSnapshot.h"

#include <array>
#include <map>
#include <mutex>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>

namespace {

// Characters below this limit may be scanned without ICU (when the table says so).
constexpr char16_t tableLimit = 0x0590;
// Snapshot pieces are at least this long (then run to the next line feed), so that copying them
// out of the rope costs little beside the scan.
constexpr qint64 pieceLength = 64 * 1024;

// What a character is to the scanner: the low three bits are the kind, two flags say whether a
// middle character joins letters and digits on both sides of it into one word.
enum Kind : quint8 { other, letter, digit, connector, middle, carriageReturn, lineFeed, slow };
constexpr quint8 kindMask = 7;
constexpr quint8 joinsLetters = 8;
constexpr quint8 joinsDigits = 16;

using Table = std::array<quint8, tableLimit>;

struct BreakIteratorCloser {
    void operator()(UBreakIterator *iterator) const { ubrk_close(iterator); }
};
using BreakIterator = std::unique_ptr<UBreakIterator, BreakIteratorCloser>;

BreakIterator openBreakIterator(UBreakIteratorType type, const QByteArray &locale) {
    UErrorCode status = U_ZERO_ERROR;
    BreakIterator iterator(ubrk_open(type, locale.constData(), nullptr, 0, &status));
    return U_SUCCESS(status) ? std::move(iterator) : BreakIterator();
}

// The table for a locale, built by asking its word breaker about every character below the limit
// (its tailoring may join or split punctuation differently), so that the scanner agrees with ICU.
Table buildTable(const QByteArray &locale) {
    Table table;
    table.fill(slow);
    const BreakIterator words = openBreakIterator(UBRK_WORD, locale);
    if (!words)
        return table;
    auto firstSegment = [&](std::initializer_list<char16_t> units, int32_t *status) {
        UErrorCode error = U_ZERO_ERROR;
        ubrk_setText(words.get(), reinterpret_cast<const UChar *>(std::data(units)), int32_t(units.size()),
                     &error);
        const int32_t boundary = ubrk_next(words.get());
        if (status)
            *status = ubrk_getRuleStatus(words.get());
        return U_SUCCESS(error) ? boundary : -1;
    };
    for (char16_t c = 0; c < tableLimit; ++c) {
        const auto cluster = UGraphemeClusterBreak(u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK));
        if (cluster != U_GCB_OTHER && cluster != U_GCB_CONTROL && cluster != U_GCB_CR && cluster != U_GCB_LF)
            continue;
        if (c == u'\r') {
            table[c] = carriageReturn;
            continue;
        }
        if (c == u'\n') {
            table[c] = lineFeed;
            continue;
        }
        int32_t alone = 0;
        if (firstSegment({c}, &alone) != 1)
            continue;
        switch (UWordBreakValues(u_getIntPropertyValue(c, UCHAR_WORD_BREAK))) {
        case U_WB_ALETTER:
            if (alone >= UBRK_WORD_LETTER && alone < UBRK_WORD_LETTER_LIMIT)
                table[c] = letter;
            break;
        case U_WB_NUMERIC:
            if (alone >= UBRK_WORD_NUMBER && alone < UBRK_WORD_NUMBER_LIMIT)
                table[c] = digit;
            break;
        case U_WB_EXTENDNUMLET:
            if (alone < UBRK_WORD_NONE_LIMIT)
                table[c] = connector;
            break;
        case U_WB_OTHER:
        case U_WB_WSEGSPACE:
        case U_WB_NEWLINE:
        case U_WB_MIDLETTER:
        case U_WB_MIDNUM:
        case U_WB_MIDNUMLET:
        case U_WB_SINGLE_QUOTE:
        case U_WB_DOUBLE_QUOTE: {
            if (alone >= UBRK_WORD_NONE_LIMIT)
                break;
            const bool letters = firstSegment({u'a', c, u'a'}, nullptr) == 3;
            const bool digits = firstSegment({u'1', c, u'1'}, nullptr) == 3;
            table[c] = letters || digits
                           ? quint8(middle | (letters ? joinsLetters : 0) | (digits ? joinsDigits : 0))
                           : quint8(other);
            break;
        }
        default:
            break;
        }
    }
    return table;
}

std::shared_ptr<const Table> tableFor(const QByteArray &locale) {
    static std::mutex mutex;
    static std::map<QByteArray, std::shared_ptr<const Table>> tables;
    const std::lock_guard lock(mutex);
    std::shared_ptr<const Table> &table = tables[locale];
    if (!table)
        table = std::make_shared<const Table>(buildTable(locale));
    return table;
}

quint8 kindOf(const Table &table, char16_t c) {
    return c < tableLimit ? table[c] & kindMask : slow;
}

} // namespace

class TextCounter::Private {
public:
    explicit Private(const QLocale &locale)
        : locale(locale.name().toLatin1())
        , table(tableFor(this->locale)) {}

    // A line (ending at its line feed or at the end of the text) without ICU, or none when it
    // holds a character the table cannot answer for.
    std::optional<Counts> scan(QStringView line) const;
    Counts countWithICU(QStringView line, bool words);
    Counts countLines(QStringView text, bool words);

    QByteArray locale;
    std::shared_ptr<const Table> table;
    BreakIterator characterBreaker;
    BreakIterator wordBreaker;
};

std::optional<TextCounter::Counts> TextCounter::Private::scan(QStringView line) const {
    const Table &kinds = *table;
    Counts counts;
    qint64 run = 0;
    bool runHasLetterOrDigit = false;
    quint8 last = other;
    // A run of word characters is a word when it holds a letter or digit; ICU also makes two or
    // more connectors ("__") a word, but not a single one.
    auto endRun = [&] {
        if (run > 0 && (runHasLetterOrDigit || run >= 2))
            ++counts.words;
        run = 0;
        runHasLetterOrDigit = false;
        last = other;
    };
    const qsizetype length = line.size();
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = line[i].unicode();
        if (c >= tableLimit)
            return std::nullopt;
        const quint8 entry = kinds[c];
        const quint8 kind = entry & kindMask;
        ++counts.characters;
        switch (kind) {
        case letter:
        case digit:
            runHasLetterOrDigit = true;
            [[fallthrough]];
        case connector:
            ++run;
            last = kind;
            break;
        case middle: {
            const quint8 next = i + 1 < length ? kindOf(kinds, line[i + 1].unicode()) : quint8(other);
            const bool joins =
                run > 0 && next == last &&
                ((last == letter && (entry & joinsLetters)) || (last == digit && (entry & joinsDigits)));
            if (joins)
                ++run;
            else
                endRun();
            break;
        }
        case carriageReturn:
            endRun();
            if (i + 1 < length && line[i + 1] == u'\n')
                ++i;
            break;
        case slow:
            return std::nullopt;
        default:
            endRun();
            break;
        }
    }
    endRun();
    return counts;
}

TextCounter::Counts TextCounter::Private::countWithICU(QStringView line, bool words) {
    Counts counts;
    auto walk = [&](BreakIterator &breaker, UBreakIteratorType type, bool onlyWords) -> qint64 {
        if (!breaker)
            breaker = openBreakIterator(type, type == UBRK_CHARACTER ? QByteArray() : locale);
        if (!breaker)
            return type == UBRK_CHARACTER ? line.size() : 0;
        UErrorCode status = U_ZERO_ERROR;
        ubrk_setText(breaker.get(), reinterpret_cast<const UChar *>(line.data()), int32_t(line.size()),
                     &status);
        if (U_FAILURE(status))
            return 0;
        qint64 segments = 0;
        while (ubrk_next(breaker.get()) != UBRK_DONE)
            if (!onlyWords || ubrk_getRuleStatus(breaker.get()) >= UBRK_WORD_NONE_LIMIT)
                ++segments;
        return segments;
    };
    counts.characters = walk(characterBreaker, UBRK_CHARACTER, false);
    if (words)
        counts.words = walk(wordBreaker, UBRK_WORD, true);
    return counts;
}

// A line feed ends a character and a word on both sides, so lines count on their own.
TextCounter::Counts TextCounter::Private::countLines(QStringView text, bool words) {
    Counts counts;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype feed = text.indexOf(u'\n', start);
        const qsizetype end = feed < 0 ? text.size() : feed + 1;
        const QStringView line = text.mid(start, end - start);
        const std::optional<Counts> scanned = scan(line);
        const Counts added = scanned ? *scanned : countWithICU(line, words);
        counts.characters += added.characters;
        counts.words += added.words;
        start = end;
    }
    if (!words)
        counts.words = 0;
    return counts;
}

TextCounter::TextCounter(const QLocale &locale)
    : d(std::make_unique<Private>(locale)) {}

TextCounter::~TextCounter() = default;

TextCounter::Counts TextCounter::count(QStringView text, bool words) {
    return d->countLines(text, words);
}

std::optional<TextCounter::Counts> TextCounter::count(const TextSnapshot &text, Range range, bool words,
                                                      const Cancelled &cancelled) {
    const qint64 start = std::clamp<qint64>(range.location, 0, text.length());
    const qint64 end = std::clamp<qint64>(range.end(), start, text.length());
    Counts counts;
    for (qint64 position = start; position < end;) {
        if (cancelled && cancelled())
            return std::nullopt;
        qint64 stop = end;
        if (end - position > pieceLength) {
            const qint64 feed =
                text.indexOf(u'\n', Range(position + pieceLength, end - position - pieceLength));
            if (feed != Range::notFound)
                stop = feed + 1;
        }
        const QString piece = text.substring(Range(position, stop - position));
        const Counts added = d->countLines(piece, words);
        counts.characters += added.characters;
        counts.words += added.words;
        position = stop;
    }
    return counts;
}

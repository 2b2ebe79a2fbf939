/*
 * Finds the partial word before a caret and the longer words nearby that begin with it.
 * completions() takes a range such as partialWordBefore() returns, copies a window of text around
 * it and scans that once from left to right. A hash keeps the smallest gap for each distinct word,
 * and sorting by gap gives the final order. Nothing is kept between calls.
 */
#include "platform/text/DocumentWords.h"

#include "platform/text/TextSnapshot.h"

#include <QHash>
#include <algorithm>
#include <vector>

bool DocumentWords::isWordCharacter(QChar c) {
    const ushort u = c.unicode();
    // ASCII is settled by plain comparisons, which also admit the underscore; isLetterOrNumber()
    // would refuse it.
    if (u < 0x80)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
    // Surrogates stand for letters beyond the first plane as often as not: keep pairs whole.
    return c.isLetterOrNumber() || c.isMark() || c.isSurrogate();
}

Range DocumentWords::partialWordBefore(const TextSnapshot &text, qint64 caret) {
    caret = std::clamp<qint64>(caret, 0, text.length());
    qint64 start = caret;
    // The walk may go one character past the limit, which is how a run that is too long shows: 256
    // characters are accepted, while a longer run stops at 257 and is refused below.
    while (start > 0 && caret - start <= longestPartialWord && isWordCharacter(QChar(text.at(start - 1))))
        --start;
    if (caret - start > longestPartialWord)
        return Range(caret, 0);
    return Range(start, caret - start);
}

QStringList DocumentWords::completions(const TextSnapshot &text, Range partial, qint64 reachEachSide) {
    // An empty partial word would be a prefix of every word, so it gets no completions.
    if (partial.length <= 0 || partial.end() > text.length())
        return {};
    const QString prefix = text.substring(partial);
    const qint64 from = std::max<qint64>(0, partial.location - reachEachSide);
    const qint64 to = std::min(text.length(), partial.end() + reachEachSide);
    const QString window = text.substring(Range(from, to - from));
    const QStringView units(window);
    const qint64 ownStart = partial.location - from;
    QHash<QString, qint64> nearest;
    qint64 i = 0;
    const qint64 size = units.size();
    while (i < size) {
        if (!isWordCharacter(units[i])) {
            ++i;
            continue;
        }
        const qint64 start = i;
        while (i < size && isWordCharacter(units[i]))
            ++i;
        // A word cut by the window's edge is no word of the text.
        const bool cut = (start == 0 && from > 0) || (i == size && to < text.length());
        const bool own = start <= ownStart && i >= ownStart + partial.length;
        // The prefix is compared with case, so "re" finds "return" but not "Return". Other
        // occurrences of the partial word itself fall out by their length.
        if (cut || own || i - start <= partial.length || !units.mid(start, prefix.size()).startsWith(prefix))
            continue;
        // Counts the units between the two words. For a partial word from 20 to 23, a word
        // starting at 30 has gap 7 and one ending at 16 has gap 4.
        const qint64 gap = start > ownStart ? start - (ownStart + partial.length) : ownStart - i;
        const QString word = units.mid(start, i - start).toString();
        const auto found = nearest.find(word);
        if (found == nearest.end())
            nearest.insert(word, gap);
        else if (gap < *found)
            *found = gap;
    }
    std::vector<std::pair<qint64, QString>> ordered;
    ordered.reserve(size_t(nearest.size()));
    for (auto it = nearest.cbegin(); it != nearest.cend(); ++it)
        ordered.emplace_back(it.value(), it.key());
    // Pairs compare by gap, then by word, so ties have a fixed order although the hash iterates in
    // none.
    std::sort(ordered.begin(), ordered.end());
    QStringList words;
    words.reserve(qsizetype(ordered.size()));
    for (const auto &entry : ordered)
        words.append(entry.second);
    return words;
}

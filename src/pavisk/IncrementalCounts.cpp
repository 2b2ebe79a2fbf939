/*
 * Keeps character and word counts current by counting again only around what was edited. The base
 * is the last counted text with its counts, and noteEdit() widens one changed span since that base
 * and another since the latest request. request() hands out the base with its span, count() works
 * out the new counts from them, and finished() makes the result the next base.
 */
#include "pavisk/IncrementalCounts.h"

#include <algorithm>

namespace {

bool isSpace(char16_t unit) { return unit == u' ' || unit == u'\t'; }
bool isPrintableAscii(char16_t unit) { return unit >= 0x20 && unit < 0x7F; }

} // namespace

// The text before the change and after it stays as it was; an earlier change widens to both.
void IncrementalCounts::merge(std::optional<Change> &change, Range range, qint64 lengthAfter) {
    // `range` is the edited place in the text after the edit, so this is the number of untouched
    // units behind it: 4 to 7 in 20 units gives start 4 and suffix 13.
    const qint64 after = lengthAfter - range.end();
    if (!change) {
        change = Change{range.location, after};
        return;
    }
    // A second edit at 10 to 11 in what are now 21 units leaves 10 behind it, and the span becomes
    // start 4, suffix 10.
    change->start = std::min(change->start, range.location);
    change->suffix = std::min(change->suffix, after);
}

qint64 IncrementalCounts::Request::unitsToRead(qint64 length) const {
    if (!base)
        return length;
    if (!change)
        return 0;
    // The changed middle is read in both texts, once to add and once to subtract. The stretch out
    // to the split points is not included.
    return std::max<qint64>(0, length - change->suffix - change->start) +
           std::max<qint64>(0, base->length() - change->suffix - change->start);
}

void IncrementalCounts::noteEdit(Range range, qint64 lengthAfter) {
    merge(m_sinceBase, range, lengthAfter);
    merge(m_sinceRequest, range, lengthAfter);
}

void IncrementalCounts::reset() {
    m_base.reset();
    m_sinceBase.reset();
    m_sinceRequest.reset();
}

IncrementalCounts::Request IncrementalCounts::request(bool words) {
    Request request;
    request.words = words;
    // A base counted without words cannot answer a request for them, so that request counts the
    // whole text.
    if (m_base && (m_baseWords || !words)) {
        request.base = m_base;
        request.baseCounts = m_baseCounts;
        request.change = m_sinceBase;
    }
    // From here on this span collects the edits made while the count runs.
    m_sinceRequest.reset();
    return request;
}

void IncrementalCounts::finished(const TextSnapshot &text, TextCounter::Counts counts, bool words) {
    m_base = text;
    m_baseCounts = counts;
    m_baseWords = words;
    // The edits since the request are exactly what separates the new base from the current text.
    // This holds only when `text` is the one the latest request was made for.
    m_sinceBase = m_sinceRequest;
}

// A place at or before `position` where counting may split: the text's start, after a line feed,
// or between a space and a printable ASCII character that both lie before `position` (the units
// from `position` on may differ between the two texts).
qint64 IncrementalCounts::splitBefore(const TextSnapshot &text, qint64 position) {
    const qint64 limit = std::max<qint64>(0, position - splitWindow);
    for (qint64 at = position; at > limit; --at) {
        const char16_t left = text.unitAt(at - 1);
        // The ASCII test matters because a combining mark behind a space forms one character with
        // it, and a split there would count it twice.
        if (left == u'\n' || (at < position && isSpace(left) && isPrintableAscii(text.unitAt(at))))
            return at;
    }
    if (limit == 0)
        return 0;
    const qint64 feed = text.lastIndexOf(u'\n', Range(0, limit));
    return feed == Range::notFound ? 0 : feed + 1;
}

// The same at or after `position`, looking only at units from `position` on.
qint64 IncrementalCounts::splitAfter(const TextSnapshot &text, qint64 position) {
    const qint64 length = text.length();
    const qint64 limit = std::min(length, position + splitWindow);
    // Starts one further on, so that the unit left of the split also lies in the part both texts
    // share.
    for (qint64 at = position + 1; at <= limit; ++at) {
        if (at == length)
            return at;
        const char16_t left = text.unitAt(at - 1);
        if (left == u'\n' || (isSpace(left) && isPrintableAscii(text.unitAt(at))))
            return at;
    }
    if (limit == length)
        return length;
    const qint64 feed = text.indexOf(u'\n', Range(limit, length - limit));
    return feed == Range::notFound ? length : feed + 1;
}

std::optional<TextCounter::Counts> IncrementalCounts::count(TextCounter &counter, const Request &request,
                                                            const TextSnapshot &text,
                                                            const TextCounter::Cancelled &cancelled) {
    if (!request.base)
        return counter.count(text, Range(0, text.length()), request.words, cancelled);
    if (!request.change)
        return TextCounter::Counts{request.baseCounts.characters, request.words ? request.baseCounts.words : 0};
    const TextSnapshot &base = *request.base;
    const qint64 suffix = std::clamp<qint64>(request.change->suffix, 0, std::min(base.length(), text.length()));
    const qint64 newEnd = text.length() - suffix;
    const qint64 oldEnd = base.length() - suffix;
    const qint64 start = std::clamp<qint64>(request.change->start, 0, std::min(newEnd, oldEnd));
    const qint64 from = splitBefore(text, start);
    const qint64 newTo = splitAfter(text, newEnd);
    // The shared end is only shifted: with lengths 100 and 103 and suffix 57, oldEnd is 43 and
    // newEnd 46, so a split at 50 in the new text is 47 in the base.
    const qint64 oldTo = oldEnd + (newTo - newEnd);
    const std::optional<TextCounter::Counts> removed =
        counter.count(base, Range(from, oldTo - from), request.words, cancelled);
    if (!removed)
        return std::nullopt;
    const std::optional<TextCounter::Counts> added =
        counter.count(text, Range(from, newTo - from), request.words, cancelled);
    if (!added)
        return std::nullopt;
    TextCounter::Counts counts = request.baseCounts;
    counts.characters += added->characters - removed->characters;
    counts.words += added->words - removed->words;
    if (!request.words)
        counts.words = 0;
    return counts;
}

/*
 * Keeps the spans sorted and disjoint through edits, so a lookup can stop at its first match and
 * colouring consumes them from the front.
 */
#include "vintrel/PendingSpans_p.h"

#include <algorithm>

void PendingSpans::reset(int first, int end) {
    m_spans.clear();
    if (end > first)
        m_spans.push_back({first, end});
}

int PendingSpans::nextFrom(int index, int count) const {
    for (const Span &span : m_spans) {
        if (span.end > index)
            return std::max(span.start, index);
    }
    return count;
}

void PendingSpans::done(int index) {
    if (!contains(index))
        return;
    // Also drops this span's paragraphs before `index`, so callers must go in order.
    m_spans.front().start = index + 1;
    if (m_spans.front().start == m_spans.front().end)
        m_spans.erase(m_spans.begin());
}

void PendingSpans::replace(int first, int removed, int inserted) {
    const int delta = inserted - removed;
    std::vector<Span> pieces{{first, first + inserted}};
    for (const Span &span : m_spans) {
        // What survives of an old span before and after the replaced part; empty or reversed
        // pieces are skipped below.
        pieces.push_back({span.start, std::min(span.end, first)});
        pieces.push_back({std::max(span.start, first + removed) + delta, span.end + delta});
    }
    std::sort(pieces.begin(), pieces.end(), [](const Span &a, const Span &b) { return a.start < b.start; });
    m_spans.clear();
    for (const Span &span : pieces) {
        if (span.start >= span.end)
            continue;
        // Touching spans join too: [10, 20) after replace(12, 3, 1) becomes [10, 12), [12, 13),
        // [13, 18), merged to [10, 18).
        if (!m_spans.empty() && m_spans.back().end >= span.start)
            m_spans.back().end = std::max(m_spans.back().end, span.end);
        else
            m_spans.push_back(span);
    }
}

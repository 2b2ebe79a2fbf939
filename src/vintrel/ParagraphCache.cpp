#include "vintrel/ParagraphCache_p.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

// The states and run vectors are relocatable (the library and Qt declare them so): moving the gap
// over millions of entries, as an edit far from the previous one does, is one memmove.
static_assert(QTypeInfo<KSyntaxHighlighting::State>::isRelocatable && QTypeInfo<ColorRuns>::isRelocatable);

void ParagraphCache::replace(int first, int removed, int inserted) {
    moveGapTo(size_t(first));
    for (int i = 0; i < removed; ++i)
        m_items[m_gapEnd++] = ParagraphEntry();
    growGap(size_t(inserted));
    m_gapStart += size_t(inserted);
}

// Relocates count entries from `from` to `to` (the ranges may overlap) and makes the `vacated`
// slots, whose bits now belong to the relocated entries, empty entries again.
void ParagraphCache::relocate(size_t from, size_t to, size_t count, size_t vacated) {
    ParagraphEntry *items = m_items.data();
    std::memmove(static_cast<void *>(items + to), static_cast<const void *>(items + from),
                 count * sizeof(ParagraphEntry));
    for (size_t i = 0; i < std::min(count, gapLength()); ++i)
        new (items + vacated + i) ParagraphEntry();
}

void ParagraphCache::moveGapTo(size_t index) {
    if (index < m_gapStart) {
        const size_t count = m_gapStart - index;
        relocate(index, m_gapEnd - count, count, index);
        m_gapEnd -= count;
        m_gapStart = index;
    } else if (index > m_gapStart) {
        const size_t count = index - m_gapStart;
        relocate(m_gapEnd, m_gapStart, count, std::max(m_gapEnd, index));
        m_gapStart += count;
        m_gapEnd += count;
    }
}

void ParagraphCache::reserve(size_t count) {
    if (count > m_items.capacity() && m_items.empty())
        m_items.reserve(count);
}

void ParagraphCache::growGap(size_t needed) {
    if (gapLength() >= needed)
        return;
    const size_t used = m_items.size() - gapLength();
    size_t newGap = needed + std::max<size_t>(used / 2, 64);
    const size_t tail = m_items.size() - m_gapEnd;
    if (used + needed <= m_items.capacity()) {
        // Within the room taken the growth moves nothing but the tail, so it takes a bounded step:
        // half of millions of coloured lines, built on the first keystroke, cost milliseconds.
        constexpr size_t inPlaceStep = 4096;
        newGap = std::min({newGap, needed + inPlaceStep, m_items.capacity() - used});
        // In place: new empty slots at the end, then the entries after the gap relocated behind them.
        const size_t oldEnd = m_gapEnd;
        m_items.resize(used + newGap);
        m_gapEnd = m_items.size() - tail;
        if (tail > 0) {
            ParagraphEntry *items = m_items.data();
            std::memmove(static_cast<void *>(items + m_gapEnd), static_cast<const void *>(items + oldEnd),
                         tail * sizeof(ParagraphEntry));
            for (size_t i = oldEnd; i < std::min(oldEnd + tail, m_gapEnd); ++i)
                new (items + i) ParagraphEntry();
        }
        return;
    }
    std::vector<ParagraphEntry> items;
    items.reserve(used + newGap);
    std::move(m_items.begin(), m_items.begin() + m_gapStart, std::back_inserter(items));
    items.resize(m_gapStart + newGap);
    std::move(m_items.begin() + m_gapEnd, m_items.end(), std::back_inserter(items));
    m_gapEnd = m_gapStart + newGap;
    m_items = std::move(items);
}

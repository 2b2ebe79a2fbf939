#include "vintrel/ParagraphCache_p.h"

#include <algorithm>
#include <iterator>

void ParagraphCache::replace(int first, int removed, int inserted) {
    moveGapTo(size_t(first));
    for (int i = 0; i < removed; ++i)
        m_items[m_gapEnd++] = ParagraphEntry();
    const size_t reused = std::min(growGap(size_t(inserted)), size_t(inserted));
    std::fill(m_items.begin() + m_gapStart, m_items.begin() + m_gapStart + reused, ParagraphEntry());
    m_gapStart += size_t(inserted);
}

void ParagraphCache::moveGapTo(size_t index) {
    if (index < m_gapStart) {
        const size_t count = m_gapStart - index;
        std::move_backward(m_items.begin() + index, m_items.begin() + m_gapStart, m_items.begin() + m_gapEnd);
        m_gapEnd -= count;
        m_gapStart = index;
    } else if (index > m_gapStart) {
        const size_t count = index - m_gapStart;
        std::move(m_items.begin() + m_gapEnd, m_items.begin() + m_gapEnd + count,
                  m_items.begin() + m_gapStart);
        m_gapStart += count;
        m_gapEnd += count;
    }
}

size_t ParagraphCache::growGap(size_t needed) {
    const size_t oldGap = gapLength();
    if (oldGap >= needed)
        return oldGap;
    const size_t used = m_items.size() - gapLength();
    const size_t newGap = needed + std::max<size_t>(used / 2, 64);
    std::vector<ParagraphEntry> items;
    items.reserve(used + newGap);
    std::move(m_items.begin(), m_items.begin() + m_gapStart, std::back_inserter(items));
    items.resize(m_gapStart + newGap);
    std::move(m_items.begin() + m_gapEnd, m_items.end(), std::back_inserter(items));
    m_gapEnd = m_gapStart + newGap;
    m_items = std::move(items);
    return 0;
}

#pragma once

#include "vintrel/ColorRun.h"

#include <KSyntaxHighlighting/State>
#include <vector>

// What the engine remembers of one paragraph: the state it was coloured from, the state after it
// and its runs. 24 bytes, so a document of millions of lines costs tens of megabytes.
struct ParagraphEntry {
    KSyntaxHighlighting::State input;
    KSyntaxHighlighting::State output;
    ColorRuns runs;
};

// The entries of every paragraph in a gap buffer: edits come in bursts at one place, so replacing
// paragraphs costs the distance from the previous edit, not the length of the document.
// invariant: m_gapStart <= m_gapEnd <= m_items.size(); items inside the gap are empty entries, so
// that entries entering the text start empty and relocating over them loses nothing.
class ParagraphCache {
public:
    int size() const { return int(m_items.size() - gapLength()); }
    ParagraphEntry &operator[](int index) { return m_items[physical(index)]; }
    const ParagraphEntry &operator[](int index) const { return m_items[physical(index)]; }

    // Room for count entries taken at once while the cache is empty: address space only, since the
    // pages become resident as entries are used, and growing then moves nothing.
    void reserve(size_t count);
    // Entries [first, first + removed) give way to `inserted` new, uncomputed entries.
    void replace(int first, int removed, int inserted);

private:
    size_t gapLength() const { return m_gapEnd - m_gapStart; }
    size_t physical(int index) const {
        return size_t(index) < m_gapStart ? size_t(index) : size_t(index) + gapLength();
    }
    void relocate(size_t from, size_t to, size_t count, size_t vacated);
    void moveGapTo(size_t index);
    void growGap(size_t needed);

    std::vector<ParagraphEntry> m_items;
    size_t m_gapStart = 0;
    size_t m_gapEnd = 0;
};

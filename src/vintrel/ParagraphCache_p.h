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
// invariant: m_gapStart <= m_gapEnd <= m_items.size(); items inside the gap are unused (they may
// keep stale copies of states, since states only copy) and are reset when they enter the text.
class ParagraphCache {
public:
    int size() const { return int(m_items.size() - gapLength()); }
    ParagraphEntry &operator[](int index) { return m_items[physical(index)]; }
    const ParagraphEntry &operator[](int index) const { return m_items[physical(index)]; }

    // Entries [first, first + removed) give way to `inserted` new, uncomputed entries.
    void replace(int first, int removed, int inserted);

private:
    size_t gapLength() const { return m_gapEnd - m_gapStart; }
    size_t physical(int index) const {
        return size_t(index) < m_gapStart ? size_t(index) : size_t(index) + gapLength();
    }
    void moveGapTo(size_t index);
    // Returns how many slots at the gap start are left from before (the rest are new).
    size_t growGap(size_t needed);

    std::vector<ParagraphEntry> m_items;
    size_t m_gapStart = 0;
    size_t m_gapEnd = 0;
};

#pragma once

#include <vector>

// Paragraphs whose text changed since they were coloured, or that were never coloured, as sorted,
// disjoint [start, end) spans. All of them lie at or after the coloured prefix, which is where
// the colouring passes them in order; there are about as many spans as edits since the last
// colouring, so adjusting them is cheap.
class PendingSpans {
public:
    // Paragraphs [first, end) pending, no others.
    void reset(int first, int end);
    // Only the first span can hold the paragraph being coloured.
    bool contains(int index) const {
        return !m_spans.empty() && m_spans.front().start <= index && index < m_spans.front().end;
    }
    // The first pending paragraph at or after `index`, or `count` when none.
    int nextFrom(int index, int count) const;
    // The colouring passed `index`.
    void done(int index);
    // Old paragraphs [first, first + removed) became [first, first + inserted), all pending.
    void replace(int first, int removed, int inserted);

private:
    struct Span {
        int start;
        int end;
    };
    std::vector<Span> m_spans;
};

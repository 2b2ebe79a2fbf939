#pragma once

#include "platform/core/Range.h"
#include "platform/text/AttributeDictionary.h"

#include <vector>

// The attributes of a text as runs: consecutive ranges covering [0, length), each with one
// dictionary, neighbours always different. Runs move with character edits. Lookups are O(log runs);
// an edit shifts the runs after it, O(runs after the edit) with a cheap constant (few runs in
// practice: colouring lives in the layout manager, not here).
class AttributeRuns {
public:
    qint64 length() const noexcept { return m_length; }

    // The attributes at index < length() and the run holding it. Outside the text: the empty
    // dictionary and the empty range at the clamped index.
    const AttributeDictionary &attributesAt(qint64 index, Range *effectiveRange) const;

    // Characters in range were replaced by newLength others, which take the attributes of the first
    // replaced character, or of the one before an insertion (after it at the start of the text).
    void replaceCharacters(Range range, qint64 newLength);
    void setAttributes(const AttributeDictionary &attributes, Range range);

    // Aborts when runs overlap, leave gaps, are empty or equal to a neighbour; for tests.
    void checkInvariants() const;

private:
    struct Run {
        qint64 location;
        AttributeDictionary attributes;
    };

    std::size_t runIndexAt(qint64 index) const;
    qint64 runEnd(std::size_t run) const;
    // Replaces [range) by one run of newLength units with attributes, shifting the runs after it.
    void splice(Range range, qint64 newLength, const AttributeDictionary &attributes);

    std::vector<Run> m_runs;
    qint64 m_length = 0;
};

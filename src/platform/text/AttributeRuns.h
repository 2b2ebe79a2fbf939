#pragma once

#include "platform/core/Range.h"
#include "platform/text/AttributeDictionary.h"

#include <memory>

// The attributes of a text as runs: consecutive ranges covering [0, length), each with one
// dictionary, neighbours always different. Runs move with character edits. The runs sit in a
// B+-tree that stores run lengths, not locations, with each inner node holding the length of every
// child: a lookup or an edit walks one path, O(log runs), plus the runs it removes.
class AttributeRuns {
public:
    AttributeRuns() noexcept;
    AttributeRuns(const AttributeRuns &other);
    AttributeRuns(AttributeRuns &&other) noexcept;
    AttributeRuns &operator=(const AttributeRuns &other);
    AttributeRuns &operator=(AttributeRuns &&other) noexcept;
    ~AttributeRuns();

    qint64 length() const noexcept { return m_length; }

    // The attributes at index < length() and the run holding it. Outside the text: the empty
    // dictionary and the empty range at the clamped index. The reference lasts until the next edit.
    const AttributeDictionary &attributesAt(qint64 index, Range *effectiveRange) const;

    // Characters in range were replaced by newLength others, which take the attributes of the first
    // replaced character, or of the one before an insertion (after it at the start of the text).
    void replaceCharacters(Range range, qint64 newLength);
    void setAttributes(const AttributeDictionary &attributes, Range range);

    // Aborts when runs overlap, leave gaps, are empty or equal to a neighbour, or when the tree is
    // unbalanced or its lengths disagree; for tests.
    void checkInvariants() const;

private:
    struct Node;
    struct Leaf;
    struct Inner;

    // Replaces [range) by one run of newLength units with attributes, merging equal neighbours. The
    // attributes are a copy: a reference into the runs would not survive the edit.
    void splice(Range range, qint64 newLength, AttributeDictionary attributes);
    // Tree edits that may leave equal neighbours; each keeps m_length equal to the runs' total.
    // eraseRuns and insertRun take ranges and boundaries that fall on run boundaries.
    void resizeRunAt(qint64 index, qint64 delta);
    void insertRun(qint64 boundary, qint64 length, const AttributeDictionary &attributes);
    void eraseRuns(Range range);
    void splitRunAt(qint64 index);
    void mergeRunsAt(qint64 boundary);

    static void makeRoom(Inner &parent, int child, int childHeight);
    // Erases runs from the one starting at offset, as many as length covers in its leaf; their length.
    static qint64 eraseInLeaf(Node &node, int height, qint64 offset, qint64 length);
    static void fillUp(Inner &parent, int child, int childHeight);
    static std::unique_ptr<Node> clone(const Node &node, int height);
    static qint64 checkNode(const Node &node, int height, bool root, const AttributeDictionary *&previous);

    std::unique_ptr<Node> m_root; // null exactly when the text is empty
    int m_height = 0;             // inner levels above the leaves
    qint64 m_length = 0;
};

#pragma once

#include "platform/text/TextSummary.h"

#include <QStringView>
#include <memory>
#include <vector>

class RopeNode;
using RopeNodePtr = std::shared_ptr<const RopeNode>;

// One immutable node of the text rope: a leaf holds a chunk of UTF-16 units, an inner node 2 to
// maxChildren children of equal height. Nodes are shared between ropes and never change, so a
// snapshot is a root pointer and any thread may read it. A null pointer is the empty rope.
// invariant: below the root, leaves hold minLeafLength..maxLeafLength units and inner nodes
// minChildren..maxChildren children (check()).
class RopeNode {
public:
    static constexpr qint64 maxLeafLength = 2048;
    static constexpr qint64 minLeafLength = 512;
    static constexpr std::size_t maxChildren = 16;
    static constexpr std::size_t minChildren = 4;

    RopeNode(std::vector<char16_t> units);
    RopeNode(std::vector<RopeNodePtr> children);

    const TextSummary &summary() const noexcept { return m_summary; }
    qint64 length() const noexcept { return m_summary.length; }
    int height() const noexcept { return m_height; }
    bool isLeaf() const noexcept { return m_height == 0; }
    const char16_t *units() const noexcept { return m_units.data(); }
    const std::vector<RopeNodePtr> &children() const noexcept { return m_children; }
    // The leaf holding the unit at index (0 <= index < length()) and the offset of its first unit.
    const RopeNode *leafAt(qint64 index, qint64 *leafStart) const noexcept;

    // A balanced rope of the units; O(n).
    static RopeNodePtr build(QStringView text);
    // The rope of a followed by b; O(log n).
    static RopeNodePtr concat(const RopeNodePtr &a, const RopeNodePtr &b);
    // The rope of units [start, end) of node; O(log² n).
    static RopeNodePtr slice(const RopeNodePtr &node, qint64 start, qint64 end);
    // The root node with [start, end) replaced by text when the edit lies inside one leaf, copying
    // that leaf (split if it overflows) and the path above it; null when the edit spans leaves or
    // would leave a leaf too short (the caller then slices and concatenates).
    static RopeNodePtr replacedInLeaf(const RopeNodePtr &node, qint64 start, qint64 end, QStringView text);

    // Aborts with a message when a summary, height or size rule is broken; for tests.
    void check(bool isRoot) const;

private:
    bool isOkChild() const noexcept;
    static RopeNodePtr fromChildren(std::vector<RopeNodePtr> children);
    static RopeNodePtr mergeLeaves(const RopeNode &a, const RopeNode &b);
    static RopeNodePtr mergeChildren(const std::vector<RopeNodePtr> &a, std::size_t aFrom,
                                     const std::vector<RopeNodePtr> &b, std::size_t bFrom);

    TextSummary m_summary;
    int m_height = 0;
    std::vector<char16_t> m_units;
    std::vector<RopeNodePtr> m_children;
};

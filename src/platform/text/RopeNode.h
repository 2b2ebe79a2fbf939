#pragma once

#include "platform/text/TextSummary.h"

#include <QStringView>
#include <memory>
#include <vector>

class RopeNode;
using RopeNodePtr = std::shared_ptr<const RopeNode>;

// One node of the text rope: a leaf holds a chunk of UTF-16 units, an inner node 2 to maxChildren
// children of equal height and a copy of their summaries (so that walking and updating a node
// reads none of its siblings). A node reachable from more than one root never changes, so a
// snapshot is a root pointer and any thread may read it; only a node owned by the one live rope is
// edited in place (replaceInLeaf). A null pointer is the empty rope.
// invariant: below the root, leaves hold minLeafLength..maxLeafLength units and inner nodes
// minChildren..maxChildren children (check()).
class RopeNode {
public:
    static constexpr qint64 maxLeafLength = 2048;
    static constexpr qint64 minLeafLength = 512;
    static constexpr std::size_t maxChildren = 16;
    static constexpr std::size_t minChildren = 4;

    explicit RopeNode(std::vector<char16_t> units);
    explicit RopeNode(std::vector<RopeNodePtr> children);

    const TextSummary &summary() const noexcept { return m_summary; }
    qint64 length() const noexcept { return m_summary.length; }
    int height() const noexcept { return m_height; }
    bool isLeaf() const noexcept { return m_height == 0; }
    const char16_t *units() const noexcept { return m_units.data(); }
    const std::vector<RopeNodePtr> &children() const noexcept { return m_children; }
    const std::vector<TextSummary> &childSummaries() const noexcept { return m_childSummaries; }
    // The leaf holding the unit at index (0 <= index < length()) and the offset of its first unit.
    const RopeNode *leafAt(qint64 index, qint64 *leafStart) const noexcept;

    // A balanced rope of the units; O(n).
    static RopeNodePtr build(QStringView text);
    // The rope of a followed by b; O(log n).
    static RopeNodePtr concat(const RopeNodePtr &a, const RopeNodePtr &b);
    // The rope of units [start, end) of node; O(log² n).
    static RopeNodePtr slice(const RopeNodePtr &node, qint64 start, qint64 end);
    // Replaces [start, end) of the rope at root by text when the edit lies inside one leaf: the
    // leaf (split if it overflows) and the path above it are edited in place where root owns them
    // alone, copied where a snapshot shares them. False, with nothing changed, when the edit spans
    // leaves or would leave a leaf too short (the caller then slices and concatenates).
    static bool replaceInLeaf(RopeNodePtr &root, qint64 start, qint64 end, QStringView text);

    // Aborts with a message when a summary, height or size rule is broken; for tests.
    void check(bool isRoot) const;

private:
    bool isOkChild() const noexcept;
    static RopeNodePtr fromChildren(std::vector<RopeNodePtr> children);
    static RopeNodePtr mergeLeaves(const RopeNode &a, const RopeNode &b);
    static RopeNodePtr mergeChildren(const std::vector<RopeNodePtr> &a, std::size_t aFrom,
                                     const std::vector<RopeNodePtr> &b, std::size_t bFrom);
    static bool fitsInLeaf(const RopeNode &node, qint64 start, qint64 end, qint64 inserted, bool isRoot);
    static void editLeafPath(RopeNodePtr &node, qint64 start, qint64 end, QStringView text, bool owned,
                             RopeNodePtr *split);
    std::size_t childIndexAt(qint64 index, qint64 *childStart) const noexcept;
    void updateSummary() noexcept;
    void childChanged(std::size_t child, const TextSummary &before) noexcept;

    TextSummary m_summary;
    int m_height = 0;
    std::vector<char16_t> m_units;
    std::vector<RopeNodePtr> m_children;
    std::vector<TextSummary> m_childSummaries;
    // The children's lengths once more, packed: the offset walk reads two cache lines per node.
    std::vector<qint64> m_childLengths;
};

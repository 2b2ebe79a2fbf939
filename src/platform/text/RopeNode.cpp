/*
 * Builds, joins, cuts and edits a balanced tree of UTF-16 text whose subtrees may be shared by
 * several ropes. Text enters through build, which makes leaves and then stacks levels on them
 * until one node is left. Joining and slicing make new nodes along the cut or seam and reuse the
 * untouched subtrees by pointer, while small edits go through replaceInLeaf, which rewrites one
 * root-to-leaf path. An inner node keeps its child pointers, child summaries and child lengths in
 * three parallel vectors, so a change to one must reach the other two before the node's own
 * summary is brought up to date.
 */
#include "platform/text/RopeNode.h"

#include "platform/core/ParallelParts.h"

#include <QtGlobal>
#include <algorithm>
#include <atomic>

// The summary is taken before units is moved from, because m_summary is declared ahead of m_units
// and members initialise in declaration order.
RopeNode::RopeNode(std::vector<char16_t> units)
    : m_summary(TextSummary::of(units.data(), qint64(units.size())))
    , m_units(std::move(units)) {}

// Needs at least one child, and children of one height, since the height is read from the first
// alone. That read comes before the move because m_height is declared ahead of m_children.
RopeNode::RopeNode(std::vector<RopeNodePtr> children)
    : m_height(children.front()->height() + 1)
    , m_children(std::move(children)) {
    m_childSummaries.reserve(m_children.size());
    m_childLengths.reserve(m_children.size());
    for (const RopeNodePtr &child : m_children) {
        m_childSummaries.push_back(child->summary());
        m_childLengths.push_back(child->length());
    }
    updateSummary();
}

// Recomputes from scratch: a leaf from its units, an inner node by folding the stored child
// summaries from left to right. The copies in m_childSummaries must therefore be current before
// this runs.
void RopeNode::updateSummary() noexcept {
    if (isLeaf()) {
        m_summary = TextSummary::of(m_units.data(), qint64(m_units.size()));
        return;
    }
    m_summary = TextSummary();
    for (const TextSummary &child : m_childSummaries)
        m_summary = m_summary.joined(child);
}

// The child holding index, or the last child for an index at the end.
std::size_t RopeNode::childIndexAt(qint64 index, qint64 *childStart) const noexcept {
    qint64 offset = 0;
    std::size_t i = 0;
    // An index on a boundary belongs to the child that starts there. With lengths 600 and 700,
    // index 600 gives child 1 starting at 600; index 1300 also gives child 1, because the loop
    // never steps past the last child.
    while (i + 1 < m_childLengths.size() && index - offset >= m_childLengths[i]) {
        offset += m_childLengths[i];
        ++i;
    }
    *childStart = offset;
    return i;
}

const RopeNode *RopeNode::leafAt(qint64 index, qint64 *leafStart) const noexcept {
    const RopeNode *node = this;
    qint64 offset = 0;
    while (!node->isLeaf()) {
        qint64 childStart = 0;
        const std::size_t child = node->childIndexAt(index - offset, &childStart);
        // childStart is relative to the node just searched, so the starts add up to the leaf's
        // offset in the whole rope.
        offset += childStart;
        node = node->m_children[child].get();
    }
    *leafStart = offset;
    return node;
}

// Tells whether the node is large enough to sit below a root. concat hangs a node in the tree as
// it is only when this holds, and otherwise merges its content with a neighbour.
bool RopeNode::isOkChild() const noexcept {
    return isLeaf() ? length() >= minLeafLength : m_children.size() >= minChildren;
}

RopeNodePtr RopeNode::fromChildren(std::vector<RopeNodePtr> children) {
    return std::make_shared<RopeNode>(std::move(children));
}

// Splits count items into the fewest groups of at most max items whose sizes differ by at most one,
// so that every group but a lone one is at least max / 2.
namespace {
// For 5000 items and a max of 2048 there are 3 groups of size 1666 with 2 left over, so the sizes
// are 1667, 1667 and 1666. The count must not be 0, as it would make groups 0 and divide by it.
struct Grouping {
    Grouping(std::size_t count, std::size_t max)
        : groups((count + max - 1) / max)
        , size(count / groups)
        , larger(count % groups) {}
    // Each larger group before this one shifts the start by one: in the 5000 example group 2
    // starts at 2 * 1666 + 2 = 3334.
    std::size_t from(std::size_t group) const noexcept { return group * size + std::min(group, larger); }
    std::size_t sizeOf(std::size_t group) const noexcept { return size + (group < larger ? 1 : 0); }

    std::size_t groups;
    std::size_t size;
    std::size_t larger; // the first `larger` groups hold one item more
};
} // namespace

template <typename Make>
static std::vector<RopeNodePtr> grouped(std::size_t count, std::size_t max, Make make) {
    const Grouping grouping(count, max);
    std::vector<RopeNodePtr> result;
    result.reserve(grouping.groups);
    for (std::size_t g = 0; g < grouping.groups; ++g)
        result.push_back(make(grouping.from(g), grouping.sizeOf(g)));
    return result;
}

// The leaves of a long text are copied and summarised on several threads: a whole text set at once
// (a paste, a revert) waits for this before its first frame, and most of it is the kernel's first
// touch of the new pages, which runs in parallel.
static std::vector<RopeNodePtr> leavesOf(QStringView text) {
    constexpr std::size_t leavesPerPart = 256; // half a million units
    const char16_t *units = text.utf16();
    const Grouping grouping(std::size_t(text.size()), std::size_t(RopeNode::maxLeafLength));
    // The vector has its final size before the threads start, so each part assigns only its own
    // slots and the leaves end up in text order whichever part finishes first.
    std::vector<RopeNodePtr> leaves(grouping.groups);
    const std::size_t parts = ParallelParts::partsFor(grouping.groups, leavesPerPart);
    ParallelParts::run(parts, [&](std::size_t part) {
        // Neighbouring parts compute the same bound, so no group is skipped or done twice: 10
        // groups in 3 parts give 0 to 3, 3 to 6 and 6 to 10.
        for (std::size_t g = grouping.groups * part / parts; g < grouping.groups * (part + 1) / parts; ++g) {
            const char16_t *from = units + grouping.from(g);
            leaves[g] = std::make_shared<RopeNode>(std::vector<char16_t>(from, from + grouping.sizeOf(g)));
        }
    });
    return leaves;
}

RopeNodePtr RopeNode::build(QStringView text) {
    if (text.isEmpty())
        return {};
    std::vector<RopeNodePtr> level = leavesOf(text);
    while (level.size() > 1) {
        // Groups hold at most 12 children, which leaves room for four more before a node must
        // split. 13 nodes become 7 and 6, still above minChildren. The lambda may read level by
        // reference because level is assigned only after grouped returns.
        level = grouped(level.size(), maxChildren * 3 / 4, [&level](std::size_t from, std::size_t size) {
            return fromChildren(std::vector<RopeNodePtr>(level.begin() + qsizetype(from),
                                                         level.begin() + qsizetype(from + size)));
        });
    }
    return level.front();
}

// Joins two leaves of which one may be too short. The result is a single leaf when the units fit,
// otherwise a node of height 1 over two halves of at least 1024 units, so the caller must be ready
// for either height.
RopeNodePtr RopeNode::mergeLeaves(const RopeNode &a, const RopeNode &b) {
    std::vector<char16_t> units;
    units.reserve(a.m_units.size() + b.m_units.size());
    units.insert(units.end(), a.m_units.begin(), a.m_units.end());
    units.insert(units.end(), b.m_units.begin(), b.m_units.end());
    if (qint64(units.size()) <= maxLeafLength)
        return std::make_shared<RopeNode>(std::move(units));
    const auto middle = units.begin() + qsizetype(units.size() / 2);
    return fromChildren({std::make_shared<RopeNode>(std::vector<char16_t>(units.begin(), middle)),
                         std::make_shared<RopeNode>(std::vector<char16_t>(middle, units.end()))});
}

// Puts the children of a from aFrom on and those of b from bFrom on under one parent. More than 16
// are halved under a new root, so the result is one or two levels above the children: 19 children
// become nodes of 9 and 10.
RopeNodePtr RopeNode::mergeChildren(const std::vector<RopeNodePtr> &a, std::size_t aFrom,
                                    const std::vector<RopeNodePtr> &b, std::size_t bFrom) {
    std::vector<RopeNodePtr> all(a.begin() + qsizetype(aFrom), a.end());
    all.insert(all.end(), b.begin() + qsizetype(bFrom), b.end());
    if (all.size() <= maxChildren)
        return fromChildren(std::move(all));
    const auto middle = all.begin() + qsizetype(all.size() / 2);
    return fromChildren({fromChildren(std::vector<RopeNodePtr>(all.begin(), middle)),
                         fromChildren(std::vector<RopeNodePtr>(middle, all.end()))});
}

// Walks down the edge of the taller rope that faces the other until the heights match or the
// shorter rope can be hung in as a child, then repairs sizes on the way back up. The inputs stay
// unchanged.
RopeNodePtr RopeNode::concat(const RopeNodePtr &a, const RopeNodePtr &b) {
    if (!a || a->length() == 0)
        return b;
    if (!b || b->length() == 0)
        return a;
    const int ha = a->height();
    const int hb = b->height();
    if (ha < hb) {
        const std::vector<RopeNodePtr> &right = b->children();
        if (ha == hb - 1 && a->isOkChild())
            return mergeChildren({a}, 0, right, 0);
        // a is too low or too small to be a child here, so it is joined to the first child and the
        // result takes that child's place; this is why right is read from index 1 below.
        const RopeNodePtr joined = concat(a, right.front());
        // The joined rope either keeps the height of the child it replaces and fills its slot, or
        // has grown a level, in which case its children have the right height and are spliced in
        // instead.
        if (joined->height() == hb - 1)
            return mergeChildren({joined}, 0, right, 1);
        return mergeChildren(joined->children(), 0, right, 1);
    }
    if (ha > hb) {
        const std::vector<RopeNodePtr> &left = a->children();
        if (hb == ha - 1 && b->isOkChild())
            return mergeChildren(left, 0, {b}, 0);
        // The mirror case, going down the right edge: the last child is replaced by its join with
        // b, so head holds every child but that one.
        const RopeNodePtr joined = concat(left.back(), b);
        std::vector<RopeNodePtr> head(left.begin(), left.end() - 1);
        if (joined->height() == ha - 1)
            return mergeChildren(head, 0, {joined}, 0);
        return mergeChildren(head, 0, joined->children(), 0);
    }
    // Two nodes of equal height that are both large enough can become children of a new root
    // without copying any content. If either is too small, the units or the children of both are
    // pooled below.
    if (a->isOkChild() && b->isOkChild())
        return fromChildren({a, b});
    if (ha == 0)
        return mergeLeaves(*a, *b);
    return mergeChildren(a->children(), 0, b->children(), 0);
}

RopeNodePtr RopeNode::slice(const RopeNodePtr &node, qint64 start, qint64 end) {
    if (!node)
        return {};
    // Recursive calls pass bounds relative to the child, which can be negative or past its end.
    // Slicing [100, 1000) over children of 600 and 700 units asks the second for [-500, 400), cut
    // here to [0, 400).
    start = std::max<qint64>(start, 0);
    end = std::min(end, node->length());
    if (start >= end)
        return {};
    if (start == 0 && end == node->length())
        return node;
    // The copied piece may be shorter than minLeafLength; it is valid as a root, and concat merges
    // it when it joins other content.
    if (node->isLeaf())
        return std::make_shared<RopeNode>(
            std::vector<char16_t>(node->m_units.begin() + start, node->m_units.begin() + end));
    RopeNodePtr result;
    std::vector<RopeNodePtr> whole;
    // Gathers neighbouring children that lie wholly inside the range and joins them in one concat
    // rather than one each. A single child is passed on as it is, since an inner node needs at
    // least two.
    const auto flushWhole = [&] {
        if (whole.empty())
            return;
        result = concat(result, whole.size() == 1 ? whole.front() : fromChildren(std::move(whole)));
        whole.clear();
    };
    qint64 offset = 0;
    for (const RopeNodePtr &child : node->children()) {
        const qint64 childEnd = offset + child->length();
        if (childEnd > start && offset < end) {
            if (offset >= start && childEnd <= end) {
                whole.push_back(child);
            } else {
                // The gathered children come before this partly covered one, so they must be
                // appended first to keep the text in order.
                flushWhole();
                result = concat(result, slice(child, start - offset, end - offset));
            }
        }
        offset = childEnd;
        if (offset >= end)
            break;
    }
    flushWhole();
    return result;
}

// Decides the whole edit before anything is written, which is what lets replaceInLeaf return false
// with the rope untouched. Descends by start and fails as soon as end lies beyond the chosen
// child.
bool RopeNode::fitsInLeaf(const RopeNode &node, qint64 start, qint64 end, qint64 inserted, bool isRoot) {
    if (node.isLeaf()) {
        // Up to twice maxLeafLength is accepted because one split brings it back in bounds: 4096
        // units give two leaves of 2048. A root leaf may be short but not empty, since the empty
        // rope is a null pointer.
        const qint64 newLength = node.length() - (end - start) + inserted;
        return newLength > 0 && (isRoot || newLength >= minLeafLength) && newLength <= 2 * maxLeafLength;
    }
    qint64 childStart = 0;
    const std::size_t child = node.childIndexAt(start, &childStart);
    return end <= childStart + node.m_childLengths[child] &&
           fitsInLeaf(*node.m_children[child], start - childStart, end - childStart, inserted, false);
}

// Edits the path to the leaf holding [start, end); owned tells that no other rope reaches node.
// An overflowing node keeps its left half and hands the right half back in *split.
void RopeNode::editLeafPath(RopeNodePtr &node, qint64 start, qint64 end, QStringView text, bool owned,
                            RopeNodePtr *split) {
    // A use count of 1 proves sole ownership only if all nodes above are owned too; a snapshot
    // could still reach this node through a shared parent.
    owned = owned && node.use_count() == 1;
    if (owned) {
        // Pairs with the release of the last other owner, whose reads then happened before.
        std::atomic_thread_fence(std::memory_order_acquire);
    } else {
        // Copies this node alone: the child pointers still lead to the shared children, and the
        // other owners keep the old node.
        node = std::make_shared<RopeNode>(*node);
    }
    // Created without const (make_shared<RopeNode>), so writing through it is sound.
    RopeNode &self = const_cast<RopeNode &>(*node);
    if (self.isLeaf()) {
        std::vector<char16_t> &units = self.m_units;
        const qint64 newLength = qint64(units.size()) - (end - start) + text.size();
        // Reserves an eighth more than needed, so 1600 units get room for 1800 and the next few
        // insertions need no reallocation. The cap cannot fall below newLength, which fitsInLeaf
        // limits to the same value.
        if (newLength > qint64(units.capacity()))
            units.reserve(std::size_t(std::min(newLength + newLength / 8, 2 * maxLeafLength)));
        units.erase(units.begin() + qsizetype(start), units.begin() + qsizetype(end));
        units.insert(units.begin() + qsizetype(start), text.utf16(), text.utf16() + text.size());
        if (newLength > maxLeafLength) {
            const auto middle = units.begin() + qsizetype(newLength / 2);
            *split = std::make_shared<RopeNode>(std::vector<char16_t>(middle, units.end()));
            units.erase(middle, units.end());
            units.shrink_to_fit();
        }
        self.updateSummary();
        return;
    }
    qint64 childStart = 0;
    const std::size_t child = self.childIndexAt(start, &childStart);
    RopeNodePtr childSplit;
    // Copied, not referenced, because the slot is overwritten below and childChanged needs the old
    // values.
    const TextSummary before = self.m_childSummaries[child];
    // Passes the slot itself, so that a child copied on the way down replaces the shared one in
    // this node.
    editLeafPath(self.m_children[child], start - childStart, end - childStart, text, owned, &childSplit);
    self.m_childSummaries[child] = self.m_children[child]->summary();
    self.m_childLengths[child] = self.m_childSummaries[child].length;
    if (!childSplit) {
        self.childChanged(child, before);
        return;
    }
    // The new right half goes directly after its left half in all three vectors; its summary and
    // length are read before the pointer is moved away.
    self.m_childSummaries.insert(self.m_childSummaries.begin() + qsizetype(child + 1), childSplit->summary());
    self.m_childLengths.insert(self.m_childLengths.begin() + qsizetype(child + 1), childSplit->length());
    self.m_children.insert(self.m_children.begin() + qsizetype(child + 1), std::move(childSplit));
    // One split adds one child, so at most 17 are found here: 8 stay and 9 go to the new node.
    if (self.m_children.size() > maxChildren) {
        const auto half = qsizetype(self.m_children.size() / 2);
        *split =
            fromChildren(std::vector<RopeNodePtr>(self.m_children.begin() + half, self.m_children.end()));
        self.m_children.erase(self.m_children.begin() + half, self.m_children.end());
        self.m_childSummaries.erase(self.m_childSummaries.begin() + half, self.m_childSummaries.end());
        self.m_childLengths.erase(self.m_childLengths.begin() + half, self.m_childLengths.end());
    }
    self.updateSummary();
}

// Updates the summary after one child's summary changed from before, reading only its neighbours'
// summaries: a CRLF can only join or part at the child's two boundaries.
void RopeNode::childChanged(std::size_t child, const TextSummary &before) noexcept {
    // Expects the child's slot to hold the new summary already, while m_summary still describes
    // the state with before.
    const TextSummary &after = m_childSummaries[child];
    qint64 crlfBefore = 0;
    qint64 crlfAfter = 0;
    if (child > 0) {
        const bool carriageReturn = m_childSummaries[child - 1].endsWithCarriageReturn;
        crlfBefore += carriageReturn && before.startsWithLineFeed;
        crlfAfter += carriageReturn && after.startsWithLineFeed;
    }
    if (child + 1 < m_childSummaries.size()) {
        const bool lineFeed = m_childSummaries[child + 1].startsWithLineFeed;
        crlfBefore += before.endsWithCarriageReturn && lineFeed;
        crlfAfter += after.endsWithCarriageReturn && lineFeed;
    }
    m_summary.length += after.length - before.length;
    // A CR and an LF in neighbouring children are counted once in each but are one terminator
    // together. If the left neighbour ends in CR and the child gains a leading LF, the child's
    // count rises by 1, crlfAfter by 1, and the total stays the same.
    m_summary.lineTerminators += after.lineTerminators - before.lineTerminators - (crlfAfter - crlfBefore);
    m_summary.paragraphTerminators +=
        after.paragraphTerminators - before.paragraphTerminators - (crlfAfter - crlfBefore);
    if (child == 0)
        m_summary.startsWithLineFeed = after.startsWithLineFeed;
    if (child + 1 == m_childSummaries.size())
        m_summary.endsWithCarriageReturn = after.endsWithCarriageReturn;
}

bool RopeNode::replaceInLeaf(RopeNodePtr &root, qint64 start, qint64 end, QStringView text) {
    if (!root || !fitsInLeaf(*root, start, end, text.size(), true))
        return false;
    RopeNodePtr split;
    editLeafPath(root, start, end, text, true, &split);
    // The root itself overflowed. Its halves have equal height, so a new root over both makes the
    // rope one level taller.
    if (split)
        root = fromChildren({root, std::move(split)});
    return true;
}

// Compares each stored copy with the child before descending, and each leaf with its units, so a
// stale value is reported at the level that holds it. The root is excused from the minimum sizes:
// it may be a short leaf or have just two children.
void RopeNode::check(bool isRoot) const {
    if (isLeaf()) {
        if (!m_children.empty() || length() != qint64(m_units.size()))
            qFatal("RopeNode: malformed leaf");
        if (length() > maxLeafLength || (!isRoot && length() < minLeafLength))
            qFatal("RopeNode: leaf of %lld units", length());
        if (!(m_summary == TextSummary::of(m_units.data(), qint64(m_units.size()))))
            qFatal("RopeNode: leaf summary out of date");
        return;
    }
    TextSummary summary;
    if (m_childSummaries.size() != m_children.size() || m_childLengths.size() != m_children.size())
        qFatal("RopeNode: %zu summaries for %zu children", m_childSummaries.size(), m_children.size());
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        const RopeNode &child = *m_children[i];
        if (child.height() != m_height - 1)
            qFatal("RopeNode: children of unequal height");
        if (!(m_childSummaries[i] == child.summary()) || m_childLengths[i] != child.length())
            qFatal("RopeNode: summary of child %zu out of date", i);
        child.check(false);
        summary = summary.joined(child.summary());
    }
    if (!(summary == m_summary))
        qFatal("RopeNode: inner summary out of date");
    if (m_children.size() > maxChildren || m_children.size() < (isRoot ? 2 : minChildren))
        qFatal("RopeNode: %zu children", m_children.size());
}

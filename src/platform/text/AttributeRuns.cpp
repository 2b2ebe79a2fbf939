#include "platform/text/AttributeRuns.h"

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

namespace {

// Entries per node: a full leaf holds 64 runs of 24 bytes. Nodes other than the root stay at least
// half full; an insertion into a full node first spills into a sibling with room, so a colouring
// pass that adds runs front to back leaves the leaves nearly full.
constexpr int capacity = 64;
constexpr int minimum = capacity / 2;

using Lengths = std::array<qint64, capacity>;

// The entry holding offset (< the node's total); offset becomes relative to that entry.
int entryHolding(const Lengths &lengths, qint64 &offset) {
    int i = 0;
    while (offset >= lengths[std::size_t(i)])
        offset -= lengths[std::size_t(i++)];
    return i;
}

// The entry that holds or ends at offset (<= the node's total), the earlier one at a junction.
int entryTouching(const Lengths &lengths, qint64 &offset) {
    int i = 0;
    while (offset > lengths[std::size_t(i)])
        offset -= lengths[std::size_t(i++)];
    return i;
}

// The helpers below work on either kind of node (B: Leaf or Inner), entries being a length and a
// value each.

template <class B> B &entryNode(auto &parent, int child) {
    return static_cast<B &>(*parent.values[std::size_t(child)]);
}

template <class B> void openGap(B &node, int at, int n) {
    std::move_backward(node.lengths.begin() + at, node.lengths.begin() + node.count,
                       node.lengths.begin() + node.count + n);
    std::move_backward(node.values.begin() + at, node.values.begin() + node.count,
                       node.values.begin() + node.count + n);
    node.count += n;
}

// Removes entries [at, at + n); the freed slots drop what they held.
template <class B> void closeGap(B &node, int at, int n) {
    std::move(node.lengths.begin() + at + n, node.lengths.begin() + node.count, node.lengths.begin() + at);
    std::move(node.values.begin() + at + n, node.values.begin() + node.count, node.values.begin() + at);
    for (int i = node.count - n; i < node.count; ++i)
        node.values[std::size_t(i)] = std::remove_reference_t<decltype(node.values[0])>();
    node.count -= n;
}

// Moves entries [from, from + n) of source to index to of target; returns their total length.
template <class B> qint64 transfer(B &source, int from, int n, B &target, int to) {
    openGap(target, to, n);
    qint64 total = 0;
    for (int k = 0; k < n; ++k) {
        const auto i = std::size_t(from + k);
        const auto j = std::size_t(to + k);
        target.lengths[j] = source.lengths[i];
        target.values[j] = std::move(source.values[i]);
        total += source.lengths[i];
    }
    closeGap(source, from, n);
    return total;
}

// Moves n entries between the children left and left + 1 of parent: forward from the end of left
// to the front of the right one, or (n < 0) back from the front of the right one to left's end.
template <class B> void shift(auto &parent, int left, int n) {
    B &a = entryNode<B>(parent, left);
    B &b = entryNode<B>(parent, left + 1);
    const qint64 moved = n > 0 ? transfer(a, a.count - n, n, b, 0) : -transfer(b, 0, -n, a, a.count);
    parent.lengths[std::size_t(left)] -= moved;
    parent.lengths[std::size_t(left + 1)] += moved;
}

// Leaves child, which is full, and the entries that replace it with room for one more entry each;
// parent must have room for one more child.
template <class B> void makeRoomIn(auto &parent, int child) {
    // A sibling takes entries only if it keeps room itself after evening out.
    const auto roomy = [&](int sibling) {
        return sibling >= 0 && sibling < parent.count && entryNode<B>(parent, sibling).count <= capacity - 2;
    };
    if (roomy(child - 1)) {
        shift<B>(parent, child - 1, -(capacity - entryNode<B>(parent, child - 1).count) / 2);
        return;
    }
    if (roomy(child + 1)) {
        shift<B>(parent, child, (capacity - entryNode<B>(parent, child + 1).count) / 2);
        return;
    }
    openGap(parent, child + 1, 1);
    parent.values[std::size_t(child + 1)] = std::make_unique<B>();
    parent.lengths[std::size_t(child + 1)] = 0;
    shift<B>(parent, child, capacity / 2);
}

// Brings child, which is under the minimum, back to it by merging it with a neighbour or by
// evening the two out; parent has another child.
template <class B> void fillUpIn(auto &parent, int child) {
    const int left = child + 1 < parent.count ? child : child - 1;
    const int leftCount = entryNode<B>(parent, left).count;
    const int rightCount = entryNode<B>(parent, left + 1).count;
    if (leftCount + rightCount <= capacity) {
        shift<B>(parent, left, -rightCount);
        closeGap(parent, left + 1, 1);
        return;
    }
    shift<B>(parent, left, leftCount - (leftCount + rightCount) / 2);
}

} // namespace

struct AttributeRuns::Node {
    virtual ~Node() = default;
    int count = 0;
    // Run lengths in a leaf, subtree lengths in an inner node.
    Lengths lengths;
};

struct AttributeRuns::Leaf final : Node {
    std::array<AttributeDictionary, capacity> values;
};

struct AttributeRuns::Inner final : Node {
    std::array<std::unique_ptr<Node>, capacity> values;
};

AttributeRuns::AttributeRuns() noexcept = default;

AttributeRuns::AttributeRuns(const AttributeRuns &other)
    : m_root(other.m_root ? clone(*other.m_root, other.m_height) : nullptr)
    , m_height(other.m_height)
    , m_length(other.m_length) {}

AttributeRuns::AttributeRuns(AttributeRuns &&other) noexcept
    : m_root(std::move(other.m_root))
    , m_height(std::exchange(other.m_height, 0))
    , m_length(std::exchange(other.m_length, 0)) {}

AttributeRuns &AttributeRuns::operator=(const AttributeRuns &other) {
    if (this != &other)
        *this = AttributeRuns(other);
    return *this;
}

AttributeRuns &AttributeRuns::operator=(AttributeRuns &&other) noexcept {
    if (this != &other) {
        m_root = std::move(other.m_root);
        m_height = std::exchange(other.m_height, 0);
        m_length = std::exchange(other.m_length, 0);
    }
    return *this;
}

AttributeRuns::~AttributeRuns() = default;

const AttributeDictionary &AttributeRuns::attributesAt(qint64 index, Range *effectiveRange) const {
    if (index < 0 || index >= m_length) {
        static const AttributeDictionary empty;
        if (effectiveRange)
            *effectiveRange = Range(std::clamp<qint64>(index, 0, m_length), 0);
        return empty;
    }
    const Node *node = m_root.get();
    qint64 offset = index;
    for (int height = m_height; height > 0; --height)
        node =
            static_cast<const Inner *>(node)->values[std::size_t(entryHolding(node->lengths, offset))].get();
    const auto run = std::size_t(entryHolding(node->lengths, offset));
    if (effectiveRange)
        *effectiveRange = Range(index - offset, node->lengths[run]);
    return static_cast<const Leaf *>(node)->values[run];
}

void AttributeRuns::replaceCharacters(Range range, qint64 newLength) {
    AttributeDictionary attributes;
    if (range.length > 0)
        attributes = attributesAt(range.location, nullptr);
    else if (range.location > 0)
        attributes = attributesAt(range.location - 1, nullptr);
    else
        attributes = attributesAt(0, nullptr);
    splice(range, newLength, attributes);
}

void AttributeRuns::setAttributes(const AttributeDictionary &attributes, Range range) {
    splice(range, range.length, attributes);
}

void AttributeRuns::splice(Range range, qint64 newLength, AttributeDictionary attributes) {
    const qint64 start = std::clamp<qint64>(range.location, 0, m_length);
    const qint64 end = std::clamp<qint64>(range.end(), start, m_length);
    const qint64 delta = newLength - (end - start);
    if (start == end && newLength == 0)
        return;
    if (m_length > 0) {
        const qint64 probe = start < end ? start : std::max<qint64>(start - 1, 0);
        Range run;
        const AttributeDictionary outer = attributesAt(probe, &run);
        if (run.location <= start && end <= run.end()) {
            // Typing or deleting inside a run of the same attributes only resizes that run.
            if (outer == attributes && run.length + delta > 0) {
                resizeRunAt(probe, delta);
                return;
            }
            // Colouring inside a run that goes on after the range cuts that run in two at most.
            if (outer != attributes && newLength > 0 && end < run.end()) {
                if (start > run.location) {
                    resizeRunAt(run.location, start - run.end());
                    insertRun(start, newLength, attributes);
                    insertRun(start + newLength, run.end() - end, outer);
                } else {
                    resizeRunAt(run.location, start - end);
                    insertRun(start, newLength, attributes);
                    mergeRunsAt(start);
                }
                return;
            }
        }
    }
    splitRunAt(start);
    splitRunAt(end);
    eraseRuns(Range(start, end - start));
    if (newLength > 0)
        insertRun(start, newLength, attributes);
    mergeRunsAt(start + newLength);
    mergeRunsAt(start);
}

void AttributeRuns::resizeRunAt(qint64 index, qint64 delta) {
    Node *node = m_root.get();
    qint64 offset = index;
    for (int height = m_height; height > 0; --height) {
        const auto child = std::size_t(entryHolding(node->lengths, offset));
        node->lengths[child] += delta;
        node = static_cast<Inner *>(node)->values[child].get();
    }
    node->lengths[std::size_t(entryHolding(node->lengths, offset))] += delta;
    m_length += delta;
}

void AttributeRuns::insertRun(qint64 boundary, qint64 length, const AttributeDictionary &attributes) {
    if (!m_root) {
        auto leaf = std::make_unique<Leaf>();
        leaf->count = 1;
        leaf->lengths[0] = length;
        leaf->values[0] = attributes;
        m_root = std::move(leaf);
        m_height = 0;
        m_length = length;
        return;
    }
    // Full nodes are made room in on the way down, so the leaf and every node above it can take one
    // more entry.
    if (m_root->count == capacity) {
        auto root = std::make_unique<Inner>();
        root->count = 1;
        root->lengths[0] = m_length;
        root->values[0] = std::move(m_root);
        makeRoom(*root, 0, m_height);
        m_root = std::move(root);
        ++m_height;
    }
    Node *node = m_root.get();
    qint64 offset = boundary;
    for (int height = m_height; height > 0; --height) {
        Inner &inner = static_cast<Inner &>(*node);
        qint64 within = offset;
        int child = entryTouching(inner.lengths, within);
        if (inner.values[std::size_t(child)]->count == capacity) {
            makeRoom(inner, child, height - 1);
            within = offset;
            child = entryTouching(inner.lengths, within);
        }
        offset = within;
        inner.lengths[std::size_t(child)] += length;
        node = inner.values[std::size_t(child)].get();
    }
    Leaf &leaf = static_cast<Leaf &>(*node);
    int at = entryTouching(leaf.lengths, offset);
    if (offset > 0)
        ++at;
    openGap(leaf, at, 1);
    leaf.lengths[std::size_t(at)] = length;
    leaf.values[std::size_t(at)] = attributes;
    m_length += length;
}

void AttributeRuns::eraseRuns(Range range) {
    if (range.length == 0)
        return;
    if (range.length == m_length) {
        m_root.reset();
        m_height = 0;
        m_length = 0;
        return;
    }
    for (qint64 left = range.length; left > 0;) {
        left -= eraseInLeaf(*m_root, m_height, range.location, left);
        while (m_height > 0 && m_root->count == 1) {
            m_root = std::move(static_cast<Inner &>(*m_root).values[0]);
            --m_height;
        }
    }
    m_length -= range.length;
}

// One leaf at a time, so that only the nodes on one path can fall under the minimum, and each is
// filled up from a sibling whose own children are whole.
qint64 AttributeRuns::eraseInLeaf(Node &node, int height, qint64 offset, qint64 length) {
    if (height == 0) {
        Leaf &leaf = static_cast<Leaf &>(node);
        const int first = entryHolding(leaf.lengths, offset);
        int last = first;
        qint64 erased = 0;
        while (last < leaf.count && erased < length)
            erased += leaf.lengths[std::size_t(last++)];
        closeGap(leaf, first, last - first);
        return erased;
    }
    Inner &inner = static_cast<Inner &>(node);
    const int child = entryHolding(inner.lengths, offset);
    const qint64 erased = eraseInLeaf(*inner.values[std::size_t(child)], height - 1, offset, length);
    inner.lengths[std::size_t(child)] -= erased;
    const int left = inner.values[std::size_t(child)]->count;
    if (left == 0)
        closeGap(inner, child, 1);
    else if (left < minimum && inner.count > 1)
        fillUp(inner, child, height - 1);
    return erased;
}

void AttributeRuns::splitRunAt(qint64 index) {
    if (index <= 0 || index >= m_length)
        return;
    Range run;
    const AttributeDictionary attributes = attributesAt(index, &run);
    if (run.location == index)
        return;
    resizeRunAt(index, index - run.end());
    insertRun(index, run.end() - index, attributes);
}

void AttributeRuns::mergeRunsAt(qint64 boundary) {
    if (boundary <= 0 || boundary >= m_length)
        return;
    Range right;
    if (attributesAt(boundary, &right) != attributesAt(boundary - 1, nullptr) || right.location != boundary)
        return;
    eraseRuns(right);
    resizeRunAt(boundary - 1, right.length);
}

void AttributeRuns::makeRoom(Inner &parent, int child, int childHeight) {
    childHeight == 0 ? makeRoomIn<Leaf>(parent, child) : makeRoomIn<Inner>(parent, child);
}

void AttributeRuns::fillUp(Inner &parent, int child, int childHeight) {
    childHeight == 0 ? fillUpIn<Leaf>(parent, child) : fillUpIn<Inner>(parent, child);
}

std::unique_ptr<AttributeRuns::Node> AttributeRuns::clone(const Node &node, int height) {
    if (height == 0)
        return std::make_unique<Leaf>(static_cast<const Leaf &>(node));
    const Inner &inner = static_cast<const Inner &>(node);
    auto copy = std::make_unique<Inner>();
    copy->count = inner.count;
    copy->lengths = inner.lengths;
    for (int i = 0; i < inner.count; ++i)
        copy->values[std::size_t(i)] = clone(*inner.values[std::size_t(i)], height - 1);
    return copy;
}

qint64 AttributeRuns::checkNode(const Node &node, int height, bool root,
                                const AttributeDictionary *&previous) {
    if (node.count < (root ? 1 : minimum) || node.count > capacity)
        qFatal("AttributeRuns: a node of %d entries", node.count);
    if ((height == 0) != (dynamic_cast<const Leaf *>(&node) != nullptr))
        qFatal("AttributeRuns: leaves at different depths");
    qint64 total = 0;
    for (int i = 0; i < node.count; ++i) {
        const qint64 length = node.lengths[std::size_t(i)];
        if (length <= 0)
            qFatal("AttributeRuns: an empty run or subtree");
        if (height == 0) {
            const AttributeDictionary &attributes = static_cast<const Leaf &>(node).values[std::size_t(i)];
            if (previous && *previous == attributes)
                qFatal("AttributeRuns: a run equals its neighbour");
            previous = &attributes;
        } else if (checkNode(*static_cast<const Inner &>(node).values[std::size_t(i)], height - 1, false,
                             previous) != length) {
            qFatal("AttributeRuns: a subtree's length disagrees with its runs");
        }
        total += length;
    }
    return total;
}

void AttributeRuns::checkInvariants() const {
    if ((m_root == nullptr) != (m_length == 0))
        qFatal("AttributeRuns: runs in an empty text or none in a text");
    if (!m_root)
        return;
    if (m_height > 0 && m_root->count < 2)
        qFatal("AttributeRuns: an inner root with one child");
    const AttributeDictionary *previous = nullptr;
    if (checkNode(*m_root, m_height, true, previous) != m_length)
        qFatal("AttributeRuns: the runs do not cover the text");
}

#include "platform/text/RopeNode.h"

#include <QtGlobal>
#include <algorithm>

RopeNode::RopeNode(std::vector<char16_t> units)
    : m_summary(TextSummary::of(units.data(), qint64(units.size())))
    , m_units(std::move(units)) {}

RopeNode::RopeNode(std::vector<RopeNodePtr> children)
    : m_height(children.front()->height() + 1)
    , m_children(std::move(children)) {
    for (const RopeNodePtr &child : m_children)
        m_summary = m_summary.joined(child->summary());
}

const RopeNode *RopeNode::leafAt(qint64 index, qint64 *leafStart) const noexcept {
    const RopeNode *node = this;
    qint64 offset = 0;
    while (!node->isLeaf()) {
        for (const RopeNodePtr &child : node->children()) {
            if (index - offset < child->length()) {
                node = child.get();
                break;
            }
            offset += child->length();
        }
    }
    *leafStart = offset;
    return node;
}

bool RopeNode::isOkChild() const noexcept {
    return isLeaf() ? length() >= minLeafLength : m_children.size() >= minChildren;
}

RopeNodePtr RopeNode::fromChildren(std::vector<RopeNodePtr> children) {
    return std::make_shared<const RopeNode>(std::move(children));
}

// Splits count items into the fewest groups of at most max items whose sizes differ by at most one,
// so that every group but a lone one is at least max / 2.
template <typename Make>
static std::vector<RopeNodePtr> grouped(std::size_t count, std::size_t max, Make make) {
    const std::size_t groups = (count + max - 1) / max;
    std::vector<RopeNodePtr> result;
    result.reserve(groups);
    std::size_t from = 0;
    for (std::size_t g = 0; g < groups; ++g) {
        const std::size_t size = count / groups + (g < count % groups ? 1 : 0);
        result.push_back(make(from, size));
        from += size;
    }
    return result;
}

RopeNodePtr RopeNode::build(QStringView text) {
    if (text.isEmpty())
        return {};
    const char16_t *units = text.utf16();
    std::vector<RopeNodePtr> level = grouped(
        std::size_t(text.size()), std::size_t(maxLeafLength), [units](std::size_t from, std::size_t size) {
            return std::make_shared<const RopeNode>(std::vector<char16_t>(units + from, units + from + size));
        });
    while (level.size() > 1) {
        level = grouped(level.size(), maxChildren * 3 / 4, [&level](std::size_t from, std::size_t size) {
            return fromChildren(std::vector<RopeNodePtr>(level.begin() + qsizetype(from),
                                                         level.begin() + qsizetype(from + size)));
        });
    }
    return level.front();
}

RopeNodePtr RopeNode::mergeLeaves(const RopeNode &a, const RopeNode &b) {
    std::vector<char16_t> units;
    units.reserve(a.m_units.size() + b.m_units.size());
    units.insert(units.end(), a.m_units.begin(), a.m_units.end());
    units.insert(units.end(), b.m_units.begin(), b.m_units.end());
    if (qint64(units.size()) <= maxLeafLength)
        return std::make_shared<const RopeNode>(std::move(units));
    const auto middle = units.begin() + qsizetype(units.size() / 2);
    return fromChildren({std::make_shared<const RopeNode>(std::vector<char16_t>(units.begin(), middle)),
                         std::make_shared<const RopeNode>(std::vector<char16_t>(middle, units.end()))});
}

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
        const RopeNodePtr joined = concat(a, right.front());
        if (joined->height() == hb - 1)
            return mergeChildren({joined}, 0, right, 1);
        return mergeChildren(joined->children(), 0, right, 1);
    }
    if (ha > hb) {
        const std::vector<RopeNodePtr> &left = a->children();
        if (hb == ha - 1 && b->isOkChild())
            return mergeChildren(left, 0, {b}, 0);
        const RopeNodePtr joined = concat(left.back(), b);
        std::vector<RopeNodePtr> head(left.begin(), left.end() - 1);
        if (joined->height() == ha - 1)
            return mergeChildren(head, 0, {joined}, 0);
        return mergeChildren(head, 0, joined->children(), 0);
    }
    if (a->isOkChild() && b->isOkChild())
        return fromChildren({a, b});
    if (ha == 0)
        return mergeLeaves(*a, *b);
    return mergeChildren(a->children(), 0, b->children(), 0);
}

RopeNodePtr RopeNode::slice(const RopeNodePtr &node, qint64 start, qint64 end) {
    if (!node)
        return {};
    start = std::max<qint64>(start, 0);
    end = std::min(end, node->length());
    if (start >= end)
        return {};
    if (start == 0 && end == node->length())
        return node;
    if (node->isLeaf())
        return std::make_shared<const RopeNode>(
            std::vector<char16_t>(node->m_units.begin() + start, node->m_units.begin() + end));
    RopeNodePtr result;
    std::vector<RopeNodePtr> whole;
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

// The edited node as one node, or as two when it overflowed; empty when the edit spans leaves or
// would leave a leaf too short.
static std::vector<RopeNodePtr> replacedInOneLeaf(const RopeNodePtr &node, qint64 start, qint64 end,
                                                  QStringView text, bool isRoot) {
    if (node->isLeaf()) {
        const qint64 newLength = node->length() - (end - start) + text.size();
        if ((!isRoot && newLength < RopeNode::minLeafLength) || newLength == 0)
            return {};
        std::vector<char16_t> units;
        units.reserve(std::size_t(newLength));
        units.insert(units.end(), node->units(), node->units() + start);
        units.insert(units.end(), text.utf16(), text.utf16() + text.size());
        units.insert(units.end(), node->units() + end, node->units() + node->length());
        if (newLength <= RopeNode::maxLeafLength)
            return {std::make_shared<const RopeNode>(std::move(units))};
        if (newLength > 2 * RopeNode::maxLeafLength)
            return {};
        const auto middle = units.begin() + qsizetype(newLength / 2);
        return {std::make_shared<const RopeNode>(std::vector<char16_t>(units.begin(), middle)),
                std::make_shared<const RopeNode>(std::vector<char16_t>(middle, units.end()))};
    }
    const std::vector<RopeNodePtr> &children = node->children();
    qint64 offset = 0;
    std::size_t i = 0;
    // An insertion at a boundary goes into the child on its right, at the end into the last.
    while (i + 1 < children.size() && start >= offset + children[i]->length()) {
        offset += children[i]->length();
        ++i;
    }
    if (end > offset + children[i]->length())
        return {};
    const std::vector<RopeNodePtr> replaced =
        replacedInOneLeaf(children[i], start - offset, end - offset, text, false);
    if (replaced.empty())
        return {};
    std::vector<RopeNodePtr> copy;
    copy.reserve(children.size() + 1);
    copy.insert(copy.end(), children.begin(), children.begin() + qsizetype(i));
    copy.insert(copy.end(), replaced.begin(), replaced.end());
    copy.insert(copy.end(), children.begin() + qsizetype(i + 1), children.end());
    if (copy.size() <= RopeNode::maxChildren)
        return {std::make_shared<const RopeNode>(std::move(copy))};
    const auto middle = copy.begin() + qsizetype(copy.size() / 2);
    return {std::make_shared<const RopeNode>(std::vector<RopeNodePtr>(copy.begin(), middle)),
            std::make_shared<const RopeNode>(std::vector<RopeNodePtr>(middle, copy.end()))};
}

RopeNodePtr RopeNode::replacedInLeaf(const RopeNodePtr &node, qint64 start, qint64 end, QStringView text) {
    std::vector<RopeNodePtr> replaced = replacedInOneLeaf(node, start, end, text, true);
    if (replaced.size() == 2)
        return fromChildren(std::move(replaced));
    return replaced.empty() ? nullptr : std::move(replaced.front());
}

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
    for (const RopeNodePtr &child : m_children) {
        if (child->height() != m_height - 1)
            qFatal("RopeNode: children of unequal height");
        child->check(false);
        summary = summary.joined(child->summary());
    }
    if (!(summary == m_summary))
        qFatal("RopeNode: inner summary out of date");
    if (m_children.size() > maxChildren || m_children.size() < (isRoot ? 2 : minChildren))
        qFatal("RopeNode: %zu children", m_children.size());
}

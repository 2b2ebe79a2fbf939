/*
 * Answers reads of a text kept as a tree of RopeNode, descending by the lengths and terminator
 * counts in the child summaries to the leaf that holds the answer. forEachChunk feeds the copying
 * and forward-searching readers. Line and paragraph queries share another path:
 * blockIndexForOffset counts the terminators before an offset, terminatorStart turns an ordinal
 * back into an offset, and getBlockStart combines the two. An empty text may have a null root, so
 * the range readers clamp to length() and stop before using it. A CRLF may straddle two leaves, so
 * both descents remember whether the preceding piece ended in a carriage return.
 */
#include "platform/text/TextSnapshot.h"

#include "platform/text/RopeNode.h"

#include <algorithm>

qint64 TextSnapshot::length() const noexcept {
    return m_root ? m_root->length() : 0;
}

char16_t TextSnapshot::at(qint64 index) const {
    Q_ASSERT(index >= 0 && index < length());
    qint64 leafStart = 0;
    // leafAt reports where the leaf starts in the whole text, and the subtraction makes the index
    // local: index 12 in a leaf starting at 10 reads that leaf's unit 2.
    return m_root->leafAt(index, &leafStart)->units()[index - leafStart];
}

char16_t TextSnapshot::unitAt(qint64 index) const {
    if (index < 0 || index >= length())
        return 0;
    const char16_t unit = at(index);
    // A surrogate counts as lone when its partner is not the adjacent unit of this text. A slice
    // that ends between the halves of a pair therefore reads its last unit as U+FFFD, although the
    // text it was cut from reads the same unit unchanged. The bounds tests come first because at()
    // accepts only indexes inside the text.
    if (QChar::isHighSurrogate(unit) && !(index + 1 < length() && QChar::isLowSurrogate(at(index + 1))))
        return u'\uFFFD';
    if (QChar::isLowSurrogate(unit) && !(index > 0 && QChar::isHighSurrogate(at(index - 1))))
        return u'\uFFFD';
    return unit;
}

void TextSnapshot::forEachChunk(Range range, const std::function<bool(QStringView)> &visit) const {
    const qint64 start = std::clamp<qint64>(range.location, 0, length());
    // Clamping the end to no less than start turns a range that is reversed or wholly outside the
    // text into an empty one. A null root has length 0, so it also returns here and never reaches
    // the stack.
    const qint64 end = std::clamp<qint64>(range.end(), start, length());
    if (start == end)
        return;
    // Depth-first over the leaves that overlap [start, end); the stack holds (node, offset).
    std::vector<std::pair<const RopeNode *, qint64>> stack{{m_root.get(), 0}};
    while (!stack.empty()) {
        const auto [node, offset] = stack.back();
        stack.pop_back();
        if (offset >= end || offset + node->length() <= start)
            continue;
        if (node->isLeaf()) {
            const qint64 from = std::max(start, offset) - offset;
            const qint64 to = std::min(end, offset + node->length()) - offset;
            if (!visit(QStringView(node->units() + from, to - from)))
                return;
            continue;
        }
        // Children are pushed from last to first, so the leftmost is popped first and pieces reach
        // visit in text order. The offset is counted down from the node's end: for children of 10
        // and 20 units at offset 0 it goes 30, 10, 0, pushing the second child at 10 and the first
        // at 0.
        qint64 childOffset = offset + node->length();
        const auto &children = node->children();
        const auto &summaries = node->childSummaries();
        for (std::size_t i = children.size(); i-- > 0;) {
            childOffset -= summaries[i].length;
            stack.emplace_back(children[i].get(), childOffset);
        }
    }
}

QString TextSnapshot::substring(Range range) const {
    QString result;
    result.reserve(
        int(std::max<qint64>(0, std::min(range.end(), length()) - std::max<qint64>(range.location, 0))));
    forEachChunk(range, [&result](QStringView piece) {
        result.append(piece);
        return true;
    });
    return result;
}

TextSnapshot TextSnapshot::slice(Range range) const {
    const qint64 start = std::clamp<qint64>(range.location, 0, length());
    const qint64 end = std::clamp<qint64>(range.end(), start, length());
    return TextSnapshot(RopeNode::slice(m_root, start, end));
}

QString TextSnapshot::toString() const {
    return substring(Range(0, length()));
}

qint64 TextSnapshot::indexOf(char16_t unit, Range range) const {
    qint64 found = Range::notFound;
    // This has to match the start forEachChunk clamps to, since it is the text position of the
    // first piece. If that piece holds 5 units from position 5 without a match, offset becomes 10,
    // and a hit at 3 in the next piece is reported as 13.
    qint64 offset = std::max<qint64>(range.location, 0);
    forEachChunk(range, [&](QStringView piece) {
        const auto it = std::find(piece.begin(), piece.end(), QChar(unit));
        if (it != piece.end()) {
            found = offset + (it - piece.begin());
            return false;
        }
        offset += piece.size();
        return true;
    });
    return found;
}

// For a CRLF this returns the position of the CR. The unit before offset is not examined, so a
// walk that starts on the LF of a pair finds that LF; a caller stepping through lines adds
// terminatorLength to land beyond both units.
qint64 TextSnapshot::nextLineTerminator(qint64 offset) const {
    qint64 found = length();
    qint64 position = std::max<qint64>(offset, 0);
    // An offset past the end makes this length negative; forEachChunk then visits nothing and
    // found keeps the text's length.
    forEachChunk(Range(position, length() - position), [&](QStringView piece) {
        const auto it = std::find_if(piece.begin(), piece.end(), [](QChar character) {
            const char16_t unit = character.unicode();
            // Nearly every unit fails the first test.
            return !(unit > LineTerminator::carriageReturn && unit != LineTerminator::nextLine &&
                     (unit & 0xFFFE) != LineTerminator::lineSeparator) &&
                   LineTerminator::isLineTerminator(unit);
        });
        if (it != piece.end()) {
            found = position + (it - piece.begin());
            return false;
        }
        position += piece.size();
        return true;
    });
    return found;
}

qint64 TextSnapshot::lastIndexOf(char16_t unit, Range range) const {
    const qint64 start = std::clamp<qint64>(range.location, 0, length());
    const qint64 end = std::clamp<qint64>(range.end(), start, length());
    // Backwards one chunk at a time, so that a hit near the end costs one chunk.
    qint64 chunkEnd = end;
    while (chunkEnd > start) {
        qint64 leafStart = 0;
        // chunkEnd is exclusive, so the leaf wanted is the one holding the unit before it. Each
        // round ends at that leaf's start or at the range's start, whichever is later, so chunkEnd
        // always shrinks and the loop finishes.
        const RopeNode *leaf = m_root->leafAt(chunkEnd - 1, &leafStart);
        const qint64 from = std::max(start, leafStart);
        for (qint64 i = chunkEnd - 1; i >= from; --i) {
            if (leaf->units()[i - leafStart] == unit)
                return i;
        }
        chunkEnd = from;
    }
    return Range::notFound;
}

qint64 TextSnapshot::lineCount() const noexcept {
    // The text after the last terminator counts as a line even when it has no units: an empty text
    // has one line and "a\n" has two.
    return (m_root ? m_root->summary().lineTerminators : 0) + 1;
}

// Terminators that start before offset, CRLF counted once.
qint64 TextSnapshot::terminatorsBefore(LineTerminator::Kind kind, qint64 offset) const {
    if (offset <= 0)
        return 0;
    // The whole-text count needs no descent. The caller clamps offset to the length, so with a
    // null root it is 0 and has already returned above.
    if (offset >= length())
        return m_root->summary().terminators(kind);
    qint64 count = 0;
    bool afterCarriageReturn = false;
    const RopeNode *node = m_root.get();
    while (!node->isLeaf()) {
        const std::vector<TextSummary> &summaries = node->childSummaries();
        std::size_t i = 0;
        // The last child is never skipped, so the descent always has a node to enter. With leaves
        // "ab\r" and "\ncd" and offset 4, the first leaf adds 1 and leaves offset 1; the prefix
        // "\n" also counts 1, but it completes the pair, so 1 is taken off and the total stays 1.
        for (; i + 1 < summaries.size() && offset >= summaries[i].length; ++i) {
            count += summaries[i].terminators(kind) -
                     (afterCarriageReturn && summaries[i].startsWithLineFeed ? 1 : 0);
            afterCarriageReturn = summaries[i].endsWithCarriageReturn;
            offset -= summaries[i].length;
        }
        node = node->children()[i].get();
    }
    const TextSummary prefix = TextSummary::of(node->units(), offset);
    return count + prefix.terminators(kind) - (afterCarriageReturn && prefix.startsWithLineFeed ? 1 : 0);
}

// The offset at which the terminator with the given 0-based ordinal starts.
qint64 TextSnapshot::terminatorStart(LineTerminator::Kind kind, qint64 ordinal) const {
    Q_ASSERT(ordinal >= 0 && ordinal < m_root->summary().terminators(kind));
    qint64 offset = 0;
    bool afterCarriageReturn = false;
    const RopeNode *node = m_root.get();
    while (!node->isLeaf()) {
        const std::vector<TextSummary> &summaries = node->childSummaries();
        std::size_t i = 0;
        for (; i + 1 < summaries.size(); ++i) {
            // An LF that completes a CR from the previous child is not a terminator of its own.
            // Counting it would shift every later ordinal by one, and the result would disagree
            // with terminatorsBefore.
            const qint64 inChild = summaries[i].terminators(kind) -
                                   (afterCarriageReturn && summaries[i].startsWithLineFeed ? 1 : 0);
            if (ordinal < inChild)
                break;
            ordinal -= inChild;
            afterCarriageReturn = summaries[i].endsWithCarriageReturn;
            offset += summaries[i].length;
        }
        node = node->children()[i].get();
    }
    // Whole parts of the leaf are skipped by their vectorised counts, as children are above; only
    // the part holding the terminator is walked unit by unit.
    constexpr qint64 part = 64;
    const char16_t *units = node->units();
    qint64 i = 0;
    // The strict comparison leaves at least one unit for the loop below. A leaf of 130 units can
    // skip two parts and walk the last 2 units, while a leaf of 64 is walked entirely. On a break,
    // ordinal is relative to i and afterCarriageReturn describes the unit just before i.
    for (; i + part < node->length(); i += part) {
        const TextSummary summary = TextSummary::of(units + i, part);
        const qint64 inPart =
            summary.terminators(kind) - (afterCarriageReturn && summary.startsWithLineFeed ? 1 : 0);
        if (ordinal < inPart)
            break;
        ordinal -= inPart;
        afterCarriageReturn = summary.endsWithCarriageReturn;
    }
    for (; i < node->length(); ++i) {
        const char16_t unit = units[i];
        // Nearly every unit fails the first test.
        if (unit > LineTerminator::carriageReturn && unit != LineTerminator::nextLine &&
            (unit & 0xFFFE) != LineTerminator::lineSeparator) {
            afterCarriageReturn = false;
            continue;
        }
        if (LineTerminator::isTerminator(kind, unit) &&
            !(unit == LineTerminator::lineFeed && afterCarriageReturn)) {
            if (ordinal == 0)
                return offset + i;
            --ordinal;
        }
        afterCarriageReturn = unit == LineTerminator::carriageReturn;
    }
    Q_UNREACHABLE();
    return length();
}

qint64 TextSnapshot::terminatorLength(qint64 start) const {
    return at(start) == LineTerminator::carriageReturn && start + 1 < length() &&
                   at(start + 1) == LineTerminator::lineFeed
               ? 2
               : 1;
}

qint64 TextSnapshot::blockIndexForOffset(LineTerminator::Kind kind, qint64 offset) const {
    offset = std::clamp<qint64>(offset, 0, length());
    qint64 index = terminatorsBefore(kind, offset);
    // Between CR and LF the terminator has not ended yet.
    if (offset > 0 && offset < length() && at(offset) == LineTerminator::lineFeed &&
        at(offset - 1) == LineTerminator::carriageReturn)
        --index;
    return index;
}

qint64 TextSnapshot::lineIndexForOffset(qint64 offset) const {
    return blockIndexForOffset(LineTerminator::Kind::line, offset);
}

qint64 TextSnapshot::offsetForLineIndex(qint64 lineIndex) const {
    if (lineIndex <= 0)
        return 0;
    if (lineIndex >= lineCount())
        return length();
    const qint64 start = terminatorStart(LineTerminator::Kind::line, lineIndex - 1);
    return start + terminatorLength(start);
}

void TextSnapshot::getBlockStart(LineTerminator::Kind kind, qint64 *start, qint64 *end, qint64 *contentsEnd,
                                 Range range) const {
    const qint64 first = std::clamp<qint64>(range.location, 0, length());
    // The last unit inside the range picks the final block, not the position after it. In
    // "a\nb\n", the range 0 to 2 ends on the LF at 1 and gives an end of 2; looking up offset 2
    // would pull in the second line. An empty range uses its own location, as an insertion point
    // does.
    const qint64 last = std::clamp<qint64>(range.length > 0 ? range.end() - 1 : first, first, length());
    if (start) {
        const qint64 index = blockIndexForOffset(kind, first);
        if (index == 0) {
            *start = 0;
        } else {
            const qint64 terminator = terminatorStart(kind, index - 1);
            *start = terminator + terminatorLength(terminator);
        }
    }
    if (!end && !contentsEnd)
        return;
    const qint64 index = blockIndexForOffset(kind, last);
    const qint64 total = m_root ? m_root->summary().terminators(kind) : 0;
    qint64 blockEnd = length();
    qint64 blockContentsEnd = length();
    // When the index equals the total, the block is the last one and has no terminator, so both
    // ends stay at the text's length.
    if (index < total) {
        blockContentsEnd = terminatorStart(kind, index);
        blockEnd = blockContentsEnd + terminatorLength(blockContentsEnd);
    }
    if (end)
        *end = blockEnd;
    if (contentsEnd)
        *contentsEnd = blockContentsEnd;
}

void TextSnapshot::getLineStart(qint64 *start, qint64 *end, qint64 *contentsEnd, Range range) const {
    getBlockStart(LineTerminator::Kind::line, start, end, contentsEnd, range);
}

void TextSnapshot::getParagraphStart(qint64 *start, qint64 *end, qint64 *contentsEnd, Range range) const {
    getBlockStart(LineTerminator::Kind::paragraph, start, end, contentsEnd, range);
}

Range TextSnapshot::lineRangeForRange(Range range) const {
    qint64 start = 0, end = 0;
    getLineStart(&start, &end, nullptr, range);
    return {start, end - start};
}

Range TextSnapshot::paragraphRangeForRange(Range range) const {
    qint64 start = 0, end = 0;
    getParagraphStart(&start, &end, nullptr, range);
    return {start, end - start};
}

void TextSnapshot::checkInvariants() const {
    if (m_root)
        m_root->check(true);
}

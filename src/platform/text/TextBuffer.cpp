/*
 * Edits text held as a rope by building a new root from pieces of the old one. replace first tries
 * to change a single leaf, and otherwise slices out the head and tail and joins them around the
 * new text.
 */
#include "platform/text/TextBuffer.h"

#include "platform/text/RopeNode.h"

#include <atomic>

quint64 TextBuffer::nextVersion() noexcept {
    // One counter serves all buffers, and being atomic it gives distinct numbers to buffers on
    // different threads.
    static std::atomic<quint64> last{0};
    return ++last;
}

TextBuffer::TextBuffer(QStringView text)
    : TextSnapshot(RopeNode::build(text)) {}

void TextBuffer::replace(Range range, QStringView text) {
    // Ranges are clamped, not refused: in a text of 10, Range(8, 5) covers 8 to 10. An edit that
    // removes and inserts nothing keeps the version.
    const qint64 start = std::clamp<qint64>(range.location, 0, length());
    const qint64 end = std::clamp<qint64>(range.end(), start, length());
    if (start == end && text.isEmpty())
        return;
    m_version = nextVersion();
    // A keystroke stays inside one chunk: only that chunk and the path above it change.
    if (RopeNode::replaceInLeaf(m_root, start, end, text))
        return;
    const RopeNodePtr head = RopeNode::slice(m_root, 0, start);
    const RopeNodePtr tail = RopeNode::slice(m_root, end, length());
    m_root = RopeNode::concat(RopeNode::concat(head, RopeNode::build(text)), tail);
}

void TextBuffer::replaceWithSnapshot(Range range, const TextSnapshot &text) {
    const qint64 start = std::clamp<qint64>(range.location, 0, length());
    const qint64 end = std::clamp<qint64>(range.end(), start, length());
    // Both slices come from the old root, so they are taken before m_root is assigned.
    const RopeNodePtr head = RopeNode::slice(m_root, 0, start);
    const RopeNodePtr tail = RopeNode::slice(m_root, end, length());
    m_root = RopeNode::concat(RopeNode::concat(head, text.root()), tail);
}

void TextBuffer::append(QStringView text) {
    m_version = nextVersion();
    m_root = RopeNode::concat(m_root, RopeNode::build(text));
}

#pragma once

#include "platform/core/LineTerminator.h"
#include "platform/core/Range.h"

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <functional>
#include <memory>

class RopeNode;

// An immutable view of a text: the readers of the text rope. Copying is O(1) and shares every node;
// a copy stays unchanged while the buffer it came from is edited, and may be read on any thread.
// Indexes are UTF-16 code units; lines and paragraphs end at their terminators (LineTerminator).
class TextSnapshot {
public:
    TextSnapshot() = default;

    qint64 length() const noexcept;
    bool isEmpty() const noexcept { return length() == 0; }

    // The unit at index, which must be inside the text; O(log n).
    char16_t at(qint64 index) const;
    // The unit at index with a lone surrogate read as U+FFFD; 0 outside the text.
    char16_t unitAt(qint64 index) const;

    // Contiguous copies, made only on request: O(length of the result).
    QString toString() const;
    QString substring(Range range) const;
    // The units of range (clamped to the text) as a text of their own, sharing this one's nodes:
    // O(log² n), whatever the range's length.
    TextSnapshot slice(Range range) const;

    // Calls visit with consecutive pieces covering range (clamped to the text) until it returns false.
    void forEachChunk(Range range, const std::function<bool(QStringView)> &visit) const;

    // First index of unit in range, last index of unit in range, or Range::notFound.
    qint64 indexOf(char16_t unit, Range range) const;
    qint64 lastIndexOf(char16_t unit, Range range) const;

    // Lines are numbered from 0; the count is the number of line terminators plus one.
    qint64 lineCount() const noexcept;
    // The line holding the unit at offset (an offset between CR and LF is on the CR's line).
    qint64 lineIndexForOffset(qint64 offset) const;
    // The offset at which a line starts; the text's length for a line past the last.
    qint64 offsetForLineIndex(qint64 lineIndex) const;

    // The first line terminator at or after offset, or the text's length; O(log n) plus the distance,
    // for a reader that walks lines in order and knows where the next one starts.
    qint64 nextLineTerminator(qint64 offset) const;
    // The length of the terminator that starts at offset: 2 for CRLF, else 1.
    qint64 terminatorLength(qint64 start) const;

    // The lines holding range, their terminators included; a range ending just after a terminator
    // does not reach into the next line. The platform's getLineStart:end:contentsEnd:forRange:.
    void getLineStart(qint64 *start, qint64 *end, qint64 *contentsEnd, Range range) const;
    Range lineRangeForRange(Range range) const;
    // As getLineStart, with paragraphs, which NEL and U+2028 do not end.
    void getParagraphStart(qint64 *start, qint64 *end, qint64 *contentsEnd, Range range) const;
    Range paragraphRangeForRange(Range range) const;

    // Aborts when the rope's structure or summaries are inconsistent; tests call it after each step.
    void checkInvariants() const;

    // The root node, for readers in this library that walk the rope (the ICU text provider).
    const std::shared_ptr<const RopeNode> &root() const noexcept { return m_root; }

protected:
    explicit TextSnapshot(std::shared_ptr<const RopeNode> root)
        : m_root(std::move(root)) {}

    std::shared_ptr<const RopeNode> m_root;

private:
    qint64 terminatorsBefore(LineTerminator::Kind kind, qint64 offset) const;
    qint64 terminatorStart(LineTerminator::Kind kind, qint64 ordinal) const;
    qint64 blockIndexForOffset(LineTerminator::Kind kind, qint64 offset) const;
    void getBlockStart(LineTerminator::Kind kind, qint64 *start, qint64 *end, qint64 *contentsEnd,
                       Range range) const;
};

Q_DECLARE_METATYPE(TextSnapshot)

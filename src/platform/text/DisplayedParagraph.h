#pragma once

#include "platform/core/Range.h"
#include "platform/text/ParagraphLayout.h"

#include <QPointF>
#include <memory>
#include <vector>

// The layout state of one displayed paragraph: the stored paragraphs it spans, and its segments (one,
// or many for a very long paragraph), each with an estimated or laid-out size and, when shown, its
// layout. Segments are side by side on one row when lines do not wrap, one below the other when they
// do. Offsets are from the paragraph's first character.
class DisplayedParagraph {
public:
    struct Segment {
        qint64 offset;
        qint64 length;
        QSizeF size;
        bool exact = false;
        std::unique_ptr<ParagraphLayout> layout;
    };

    DisplayedParagraph(qint64 storedParagraphCount, qint64 length, bool wraps, std::vector<Segment> segments,
                       std::vector<ParagraphLayout::GlyphRun> glyphRuns);

    qint64 storedParagraphCount() const noexcept { return m_storedParagraphCount; }
    qint64 length() const noexcept { return m_length; }
    GlyphKind glyphKindAt(qint64 offset) const;
    // The glyph runs meeting range, cut to it, offsets from range's start.
    std::vector<ParagraphLayout::GlyphRun> glyphRunsIn(Range range) const;
    // An edit inside segment `index`: oldRange (paragraph offsets) became newLength characters with
    // the given glyph runs (offsets from oldRange's start); later segments and runs move.
    void replaceInSegment(std::size_t index, Range oldRange, qint64 newLength,
                          const std::vector<ParagraphLayout::GlyphRun> &glyphRuns);
    // Text appended at the paragraph's end: appendedLength characters with the given glyph runs
    // (offsets from the old end); lastSegments (offsets from the paragraph's start) replace the last one.
    void append(qint64 appendedLength, const std::vector<ParagraphLayout::GlyphRun> &glyphRuns,
                std::vector<Segment> lastSegments);
    bool wraps() const noexcept { return m_wraps; }

    std::size_t segmentCount() const noexcept { return m_segments.size(); }
    Segment &segment(std::size_t index) { return m_segments[index]; }
    const Segment &segment(std::size_t index) const { return m_segments[index]; }
    // The segment holding offset (the last one for the paragraph's end).
    std::size_t segmentForOffset(qint64 offset) const;
    // The segment's top-left corner relative to the paragraph's.
    QPointF segmentOrigin(std::size_t index) const;
    // The segments that meet a rectangle in paragraph coordinates, as [first, last].
    std::pair<std::size_t, std::size_t> segmentsInRect(QRectF rect) const;
    // Records a segment's laid-out layout and size.
    void setLayout(std::size_t index, std::unique_ptr<ParagraphLayout> layout);
    void dropLayouts();
    std::size_t layoutCount() const;

    qreal height() const;
    qreal width() const;

private:
    qint64 m_storedParagraphCount;
    qint64 m_length;
    bool m_wraps;
    std::vector<Segment> m_segments;
    std::vector<ParagraphLayout::GlyphRun> m_glyphRuns;
};

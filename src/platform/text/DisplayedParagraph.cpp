/*
 * Keeps a paragraph's geometry as segments ordered by offset, and its glyphs as runs ordered by
 * offset. replaceInSegment() and append() change the text's extent and must keep both lists in
 * step with m_length. setLayout() turns a segment's estimated size into a measured one, while
 * dropLayouts() frees the layouts but leaves the sizes. Origins, height and width are computed
 * from those sizes on each call, so dropping layouts does not move anything.
 */
#include "platform/text/DisplayedParagraph.h"

#include <algorithm>
#include <iterator>

DisplayedParagraph::DisplayedParagraph(qint64 storedParagraphCount, qint64 length, bool wraps,
                                       std::vector<Segment> segments,
                                       std::vector<ParagraphLayout::GlyphRun> glyphRuns)
    : m_storedParagraphCount(storedParagraphCount)
    , m_length(length)
    , m_wraps(wraps)
    , m_segments(std::move(segments))
    , m_glyphRuns(std::move(glyphRuns)) {}

GlyphKind DisplayedParagraph::glyphKindAt(qint64 offset) const {
    return ParagraphLayout::glyphKindIn(m_glyphRuns, offset);
}

std::vector<ParagraphLayout::GlyphRun> DisplayedParagraph::glyphRunsIn(Range range) const {
    std::vector<ParagraphLayout::GlyphRun> runs;
    // Finds the first run that starts after the range's start, then steps back one, since the run
    // before may reach into the range. This relies on the runs being sorted and not overlapping.
    auto it = std::upper_bound(
        m_glyphRuns.begin(), m_glyphRuns.end(), range.location,
        [](qint64 value, const ParagraphLayout::GlyphRun &run) { return value < run.offset; });
    if (it != m_glyphRuns.begin())
        --it;
    for (; it != m_glyphRuns.end() && it->offset < range.end(); ++it) {
        const qint64 from = std::max(it->offset, range.location);
        const qint64 to = std::min(it->offset + it->length, range.end());
        // The run stepped back to may end before the range and is dropped here. A run at 5 of
        // length 10, asked for 8 to 12, comes out as {0, 4}.
        if (to > from)
            runs.push_back({from - range.location, to - from, it->kind});
    }
    return runs;
}

void DisplayedParagraph::replaceInSegment(std::size_t index, Range oldRange, qint64 newLength,
                                          const std::vector<ParagraphLayout::GlyphRun> &glyphRuns) {
    // Old runs lose what lies inside oldRange and move by delta behind it. Replacing 3 characters
    // at 10 by 5 gives delta 2: a run from 8 to 18 leaves one from 8 to 10 and one from 15 to 20.
    const qint64 delta = newLength - oldRange.length;
    std::vector<ParagraphLayout::GlyphRun> runs;
    runs.reserve(m_glyphRuns.size() + glyphRuns.size());
    for (const auto &run : m_glyphRuns) {
        if (run.offset + run.length <= oldRange.location) {
            runs.push_back(run);
            continue;
        }
        if (run.offset < oldRange.location)
            runs.push_back({run.offset, oldRange.location - run.offset, run.kind});
        // Runs wholly behind the old range pass here too: `from` is then their own start, and they
        // move uncut.
        if (run.offset + run.length > oldRange.end()) {
            const qint64 from = std::max(run.offset, oldRange.end());
            runs.push_back({from + delta, run.offset + run.length - from, run.kind});
        }
    }
    for (const auto &run : glyphRuns)
        runs.push_back({run.offset + oldRange.location, run.length, run.kind});
    // Kept pieces and new runs were collected separately, but the binary search in glyphRunsIn()
    // needs them in order of offset.
    std::sort(runs.begin(), runs.end(), [](const auto &a, const auto &b) { return a.offset < b.offset; });
    m_glyphRuns = std::move(runs);
    m_segments[index].length += delta;
    // The old layout describes the old text. The size stays as an estimate until setLayout()
    // measures again, so the paragraph keeps a usable extent meanwhile.
    m_segments[index].layout.reset();
    m_segments[index].exact = false;
    for (std::size_t i = index + 1; i < m_segments.size(); ++i)
        m_segments[i].offset += delta;
    m_length += delta;
}

void DisplayedParagraph::append(qint64 appendedLength,
                                const std::vector<ParagraphLayout::GlyphRun> &glyphRuns,
                                std::vector<Segment> lastSegments) {
    // m_length must still be the old length here, because the new runs count from the old end; it
    // grows only after the loop.
    for (const auto &run : glyphRuns)
        m_glyphRuns.push_back({run.offset + m_length, run.length, run.kind});
    m_length += appendedLength;
    // There must be a segment to remove. lastSegments has to cover its text as well as the
    // appended text, or the offsets would leave a gap.
    m_segments.pop_back();
    std::move(lastSegments.begin(), lastSegments.end(), std::back_inserter(m_segments));
}

std::size_t DisplayedParagraph::segmentForOffset(qint64 offset) const {
    // The segment before the first one that starts after offset holds it: with starts 0, 100 and
    // 200, offset 100 gives 1 and offset 250 gives 2. With no segments the result is 0, which is
    // then no valid index.
    const auto it =
        std::upper_bound(m_segments.begin(), m_segments.end(), offset,
                         [](qint64 value, const Segment &segment) { return value < segment.offset; });
    return it == m_segments.begin() ? 0 : std::size_t(it - m_segments.begin()) - 1;
}

QPointF DisplayedParagraph::segmentOrigin(std::size_t index) const {
    qreal along = 0;
    // An index equal to the segment count gives the far edge of the paragraph.
    for (std::size_t i = 0; i < index && i < m_segments.size(); ++i)
        along += m_wraps ? m_segments[i].size.height() : m_segments[i].size.width();
    return m_wraps ? QPointF(0, along) : QPointF(along, 0);
}

std::pair<std::size_t, std::size_t> DisplayedParagraph::segmentsInRect(QRectF rect) const {
    const qreal from = m_wraps ? rect.top() : rect.left();
    const qreal to = m_wraps ? rect.bottom() : rect.right();
    std::size_t first = m_segments.size();
    std::size_t last = 0;
    qreal along = 0;
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        const qreal extent = m_wraps ? m_segments[i].size.height() : m_segments[i].size.width();
        const bool lastOne = i + 1 == m_segments.size();
        // The last segment counts even when the rectangle begins beyond it, so a paragraph with
        // segments still yields one. With three segments 100 high, a rectangle from 120 to 180
        // gives [1, 1]: the loop ends once `along` reaches 200.
        if (along + extent > from || lastOne) {
            if (first == m_segments.size())
                first = i;
            last = i;
        }
        along += extent;
        if (along > to)
            break;
    }
    // Reached with no segments, where {0, 0} names none that exists, or when the rectangle's far
    // edge lies before its near one.
    if (first == m_segments.size())
        first = last = m_segments.empty() ? 0 : m_segments.size() - 1;
    return {first, last};
}

void DisplayedParagraph::setLayout(std::size_t index, std::unique_ptr<ParagraphLayout> layout) {
    Segment &segment = m_segments[index];
    // A null layout only clears the stored one; size and exact keep their values.
    if (layout) {
        segment.size = QSizeF(layout->lineFragmentWidth(), layout->height());
        // Unwrapped segments sit side by side, so the width the text really uses must decide where
        // the next one begins.
        if (!m_wraps)
            segment.size.setWidth(layout->usedWidth());
        segment.exact = true;
    }
    segment.layout = std::move(layout);
}

void DisplayedParagraph::dropLayouts() {
    for (Segment &segment : m_segments)
        segment.layout.reset();
}

std::size_t DisplayedParagraph::layoutCount() const {
    return std::size_t(std::count_if(m_segments.begin(), m_segments.end(),
                                     [](const Segment &segment) { return segment.layout != nullptr; }));
}

qreal DisplayedParagraph::height() const {
    qreal height = 0;
    // Stacked segments add their heights, side by side the tallest decides: 20 and 30 give 50 when
    // wrapping, otherwise 30. width() does the reverse.
    for (const Segment &segment : m_segments)
        height = m_wraps ? height + segment.size.height() : std::max(height, segment.size.height());
    return height;
}

qreal DisplayedParagraph::width() const {
    qreal width = 0;
    for (const Segment &segment : m_segments)
        width = m_wraps ? std::max(width, segment.size.width()) : width + segment.size.width();
    return width;
}

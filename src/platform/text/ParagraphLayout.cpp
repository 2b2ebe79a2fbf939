/*
 * Maps between a paragraph's own offsets, 0 to m_length, and positions in the displayed text, from
 * which the removed runs are absent, and answers geometry questions and draws through m_layout's
 * lines. Offsets become display indexes before a line is asked anything, and answers from a line
 * go back through offsetForUnit or offsetForDisplayIndex, which differ only at a removed run. The
 * lookups stop early and so need the removed runs in ascending order. The constructor creates no
 * lines, and the line queries depend on those m_layout holds.
 */
#include "platform/text/ParagraphLayout.h"

#include <QGlyphRun>
#include <QPainter>
#include <QTextLine>
#include <algorithm>
#include <cmath>

ParagraphLayout::ParagraphLayout(qint64 length, std::vector<GlyphRun> glyphRuns, QString displayText,
                                 std::vector<RemovedRun> removedRuns)
    : m_length(length)
    , m_glyphRuns(std::move(glyphRuns))
    , m_removedRuns(std::move(removedRuns))
    , m_layout(displayText) {}

// Only stores the numbers; the lines in m_layout are neither broken again nor moved.
void ParagraphLayout::setGeometry(qreal lineFragmentWidth, qreal padding, qreal height) {
    m_lineFragmentWidth = lineFragmentWidth;
    m_padding = padding;
    m_height = height;
}

// The widest line plus padding on both sides; without lines just the padding.
qreal ParagraphLayout::usedWidth() const {
    qreal width = 0;
    for (int i = 0; i < m_layout.lineCount(); ++i)
        width = std::max(width, m_layout.lineAt(i).naturalTextWidth());
    return width + 2 * m_padding;
}

// Needs runs sorted by offset and not overlapping: only the last run starting at or before offset
// is examined. A run at 5 of length 2 covers 5 and 6; 7 falls in a gap and is normal.
GlyphKind ParagraphLayout::glyphKindIn(const std::vector<GlyphRun> &runs, qint64 offset) {
    const auto it = std::upper_bound(runs.begin(), runs.end(), offset,
                                     [](qint64 value, const GlyphRun &run) { return value < run.offset; });
    if (it == runs.begin())
        return GlyphKind::normal;
    const GlyphRun &run = *(it - 1);
    return offset < run.offset + run.length ? run.kind : GlyphKind::normal;
}

// A y above the text gives the first line and one below it the last. A gap between two lines
// belongs to the upper one.
int ParagraphLayout::lineForY(qreal y) const {
    int line = 0;
    while (line + 1 < m_layout.lineCount() && y >= m_layout.lineAt(line + 1).y())
        ++line;
    return line;
}

// The pointer refers into m_attachments and is good only until that container changes.
const ParagraphLayout::Attachment *ParagraphLayout::attachmentAt(qint64 offset) const {
    for (const Attachment &attachment : m_attachments) {
        if (attachment.offset == offset)
            return &attachment;
    }
    return nullptr;
}

qint64 ParagraphLayout::removedBefore(qint64 offset) const {
    qint64 removed = 0;
    for (const RemovedRun &run : m_removedRuns) {
        if (run.offset >= offset)
            break;
        // An offset inside a run counts just the part before it, so every offset in the run maps
        // to the display index where the run was taken out.
        removed += std::min(run.length, offset - run.offset);
    }
    return removed;
}

// With a run of 3 removed at 4, offsets 4 to 7 all give display index 4, and 8 gives 5. Going back
// is therefore ambiguous at 4, which is why there are two reverse mappings.
int ParagraphLayout::displayIndexForOffset(qint64 offset) const {
    offset = std::clamp<qint64>(offset, 0, m_length);
    return int(offset - removedBefore(offset));
}

// The offset of the displayed unit itself, so a run removed right in front of it is passed: with 3
// removed at 4, unit 4 is offset 7. Each run passed shifts offset, which makes it comparable with
// the next run's start.
qint64 ParagraphLayout::offsetForUnit(int displayIndex) const {
    qint64 offset = displayIndex;
    for (const RemovedRun &run : m_removedRuns) {
        if (run.offset > offset)
            break;
        offset += run.length;
    }
    return std::min(offset, m_length);
}

// The offset for a caret: it stops in front of a removed run at the same place unless that run is
// hidden. With 3 removed at 4, index 4 gives 4, or 7 when the run is hidden.
qint64 ParagraphLayout::offsetForDisplayIndex(int displayIndex) const {
    qint64 offset = displayIndex;
    for (const RemovedRun &run : m_removedRuns) {
        if (run.offset > offset || (run.offset == offset && !run.hidden))
            break;
        offset += run.length;
    }
    return std::min(offset, m_length);
}

// Converting both ends separately drops the removed units between them; a range wholly inside a
// removed run comes out with length 0.
std::pair<int, int> ParagraphLayout::displayRange(Range range) const {
    const int start = displayIndexForOffset(range.location);
    return {start, displayIndexForOffset(range.end()) - start};
}

int ParagraphLayout::lineForOffset(qint64 offset) const {
    const int count = m_layout.lineCount();
    if (count <= 1)
        return 0;
    const int display = displayIndexForOffset(offset);
    // An offset exactly at a wrap belongs to the later line, because its display index equals that
    // line's start and is not below it. A result of 0 does not prove that a line exists.
    for (int i = 1; i < count; ++i) {
        if (display < m_layout.lineAt(i).textStart())
            return i - 1;
    }
    return count - 1;
}

QRectF ParagraphLayout::lineFragmentRect(int line) const {
    if (line < 0 || line >= m_layout.lineCount())
        return {};
    const QTextLine text = m_layout.lineAt(line);
    return {0, text.y(), m_lineFragmentWidth, text.height()};
}

QRectF ParagraphLayout::lineFragmentUsedRect(int line) const {
    if (line < 0 || line >= m_layout.lineCount())
        return {};
    const QTextLine text = m_layout.lineAt(line);
    return {0, text.y(), text.naturalTextWidth() + 2 * m_padding, text.height()};
}

Range ParagraphLayout::lineCharacterRange(int line) const {
    const int count = m_layout.lineCount();
    if (line < 0 || line >= count)
        return {};
    // The first line starts at 0 and the last ends at m_length whatever was removed there, so the
    // ranges join without gaps. A run removed at a wrap falls to the line before: with 3 removed
    // at 4 and the second line starting at unit 4, the lines meet at 7.
    const qint64 start = line == 0 ? 0 : offsetForUnit(m_layout.lineAt(line).textStart());
    const qint64 end = line + 1 < count ? offsetForUnit(m_layout.lineAt(line + 1).textStart()) : m_length;
    return {start, end - start};
}

qreal ParagraphLayout::baselineOffset(int line) const {
    if (line < 0 || line >= m_layout.lineCount())
        return 0;
    return m_layout.lineAt(line).ascent();
}

// x is measured in the layout, but y is the baseline's distance from the top of its own line, so
// the line's y has to be added for a position in the paragraph.
QPointF ParagraphLayout::locationForOffset(qint64 offset) const {
    const int line = lineForOffset(offset);
    if (line >= m_layout.lineCount())
        return {m_padding, 0};
    const QTextLine text = m_layout.lineAt(line);
    return {text.cursorToX(displayIndexForOffset(offset)), text.ascent()};
}

// Answers which character lies under the point, and in *fraction how far across it the point is;
// caretOffsetForPoint gives the nearest gap between characters instead.
qint64 ParagraphLayout::offsetForPoint(QPointF point, qreal *fraction) const {
    if (fraction)
        *fraction = 0;
    if (m_layout.lineCount() == 0)
        return 0;
    const int line = lineForY(point.y());
    const QTextLine text = m_layout.lineAt(line);
    const int lineEnd = text.textStart() + text.textLength();
    const int unit = text.xToCursor(point.x(), QTextLine::CursorOnCharacter);
    if (unit >= lineEnd) {
        // Past the line's glyphs: its terminator when it has one, else its last glyph.
        if (fraction)
            *fraction = 1;
        const qint64 caret = offsetForDisplayIndex(lineEnd);
        // If the line's range goes on past its last caret, that caret's offset is the answer. An
        // empty line also takes it, since lineEnd - 1 would be a unit of the line before.
        if (caret < lineCharacterRange(line).end() || lineEnd == text.textStart())
            return std::min(caret, m_length);
        return offsetForUnit(lineEnd - 1);
    }
    if (fraction) {
        const qreal left = text.cursorToX(unit);
        const qreal right = text.cursorToX(unit + 1);
        // A glyph from 20 to 30 hit at 27 gives 0.7. Where the edges coincide or run right to
        // left, the fraction stays 0, which also avoids dividing by zero.
        if (right > left)
            *fraction = std::clamp((point.x() - left) / (right - left), 0.0, 1.0);
    }
    return offsetForUnit(unit);
}

qint64 ParagraphLayout::caretOffsetForPoint(QPointF point, qreal *fraction) const {
    if (fraction)
        *fraction = 0;
    if (m_layout.lineCount() == 0)
        return 0;
    const int line = lineForY(point.y());
    const QTextLine text = m_layout.lineAt(line);
    const int caret = text.xToCursor(point.x(), QTextLine::CursorBetweenCharacters);
    if (fraction) {
        const qreal at = text.cursorToX(caret);
        // The fraction is measured towards the neighbouring caret on the point's side: a caret at
        // 20, its neighbour at 30 and a point at 23 give 0.3. It stays 0 when both have the same
        // x.
        const int other = point.x() < at ? caret - 1 : caret + 1;
        const qreal otherX = text.cursorToX(other);
        if (otherX != at)
            *fraction = std::clamp(std::abs(point.x() - at) / std::abs(otherX - at), 0.0, 1.0);
    }
    return offsetForDisplayIndex(caret);
}

QVector<QRectF> ParagraphLayout::rectsForRange(Range range) const {
    QVector<QRectF> rects;
    const qint64 start = std::clamp<qint64>(range.location, 0, m_length);
    const qint64 end = std::clamp<qint64>(range.end(), start, m_length);
    const int first = lineForOffset(start);
    // Uses the last character inside the range, so a range ending exactly at a line's start adds
    // no rectangle for that line. An empty range still yields one, of zero width, at its caret.
    const int last = end > start ? lineForOffset(end - 1) : first;
    for (int line = first; line <= last; ++line) {
        const QTextLine text = m_layout.lineAt(line);
        const int lineEnd = text.textStart() + text.textLength();
        const qreal left = line == first ? text.cursorToX(displayIndexForOffset(start)) : m_padding;
        qreal right = left;
        if (end > start) {
            // A range going on past the line's last caret position covers the rest of the fragment.
            right = end > offsetForDisplayIndex(lineEnd) ? m_lineFragmentWidth
                                                         : text.cursorToX(displayIndexForOffset(end));
        }
        rects.push_back(QRectF(left, text.y(), std::max<qreal>(right - left, 0), text.height()));
    }
    return rects;
}

void ParagraphLayout::draw(QPainter *painter, QPointF origin,
                           const QVector<QTextLayout::FormatRange> &overrides, QRectF clip) const {
    std::vector<int> attachmentUnits;
    for (const Attachment &attachment : m_attachments)
        attachmentUnits.push_back(displayIndexForOffset(attachment.offset));
    for (int i = 0; i < m_layout.lineCount(); ++i) {
        const QTextLine line = m_layout.lineAt(i);
        // clip is compared with the line's y without origin, so it is in the layout's coordinates,
        // not the painter's.
        if (line.y() > clip.bottom() || line.y() + line.height() < clip.top())
            continue;
        const int lineStart = line.textStart();
        const int lineEnd = lineStart + line.textLength();
        int at = lineStart;
        // Runs of the line in the override colours; the gaps in the painter's pen.
        const QPen defaultPen = painter->pen();
        // Attachments' units are drawn by their cells, not as glyphs.
        auto drawUnits = [&](int from, int to, const QPen &pen) {
            painter->setPen(pen);
            // Draws the stretch before each attachment, then continues after it. from only moves
            // forward, so the units must ascend; one that came late would already have been drawn
            // as a glyph.
            for (int unit : attachmentUnits) {
                if (unit < from || unit >= to)
                    continue;
                for (const QGlyphRun &run : line.glyphRuns(from, unit - from))
                    painter->drawGlyphRun(origin, run);
                from = unit + 1;
            }
            if (to > from) {
                for (const QGlyphRun &run : line.glyphRuns(from, to - from))
                    painter->drawGlyphRun(origin, run);
            }
        };
        // Ranges are in display indexes and must be ascending and disjoint: at moves forward past
        // each one, and an overlapping range would draw its units twice.
        for (const QTextLayout::FormatRange &range : overrides) {
            const int from = std::max(range.start, lineStart);
            const int to = std::min(range.start + range.length, lineEnd);
            if (to <= from)
                continue;
            drawUnits(at, from, defaultPen);
            drawUnits(from, to,
                      range.format.foreground().style() == Qt::NoBrush
                          ? defaultPen
                          : QPen(range.format.foreground().color()));
            at = to;
        }
        drawUnits(at, lineEnd, defaultPen);
        // drawUnits leaves its last pen set, and the next line reads its default from the painter,
        // so the caller's pen is put back after each line.
        painter->setPen(defaultPen);
    }
}

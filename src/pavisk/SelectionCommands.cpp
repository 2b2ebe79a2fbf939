/*
 * Computes larger selections from a region's text and the current selection, without changing
 * either. Both commands first clamp the selection to the region and then compare it with the whole
 * lines it touches; a caret may instead grow to a word found by Unicode word boundaries.
 */
#include "pavisk/SelectionCommands.h"

#include "pavisk/TextLines.h"

#include <QTextBoundaryFinder>

namespace SelectionCommands {

namespace {

bool isWord(QStringView segment) {
    return std::any_of(segment.begin(), segment.end(),
                       [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
}

// The word segment of `line` holding `column`, else the one ending there; none when neither is a
// word.
std::optional<Range> wordAt(const QString &line, qint64 column) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, line);
    std::optional<Range> before;
    for (qint64 start = 0; start < line.size();) {
        qint64 end = finder.toNextBoundary();
        // The finder returns -1 when it has no further boundary; taking the rest of the line keeps
        // the loop moving forward.
        if (end <= start)
            end = line.size();
        const Range segment(start, end - start);
        if (isWord(QStringView(line).mid(start, segment.length))) {
            if (segment.contains(column))
                return segment;
            // Kept as a fallback while the search goes on: in "foo bar", column 3 is in no word
            // but ends "foo", so the result is (0, 3).
            if (segment.end() == column)
                before = segment;
        }
        start = end;
    }
    return before;
}

} // namespace

Range selectLine(QStringView region, Range selection) {
    selection = TextRegions::clamped(selection, region.size());
    const Range lines = TextLines::lineRange(region, selection);
    if (lines != selection || lines.end() >= region.size())
        return lines;
    // With "ab\ncd" and the selection (0, 3), the next line (3, 2) joins and the result is (0, 5).
    return lines.united(TextLines::lineRangeAt(region, lines.end()));
}

std::optional<Range> selectMore(QStringView region, Range selection) {
    selection = TextRegions::clamped(selection, region.size());
    const Range lines = TextLines::lineRange(region, selection);
    if (selection.length == 0) {
        const Range line = TextLines::lineRangeAt(region, selection.location);
        const qint64 terminator =
            TextLines::split(region.mid(line.location, line.length)).value(0).terminatorLength;
        const QString content = region.mid(line.location, line.length - terminator).toString();
        if (const std::optional<Range> word = wordAt(content, selection.location - line.location))
            return Range(line.location + word->location, word->length);
    }
    if (lines == selection)
        return std::nullopt;
    return lines;
}

} // namespace SelectionCommands

/*
 * Rewrites the blanks at the start or end of lines. Each command splits the region into lines,
 * records one change per line in an EditList using positions in the unchanged region, and finally
 * asks the list for a single edit and the selection carried through it. Both indentation commands
 * share one routine and differ only in tab width and fill.
 */
#include "pavisk/WhitespaceCommands.h"

#include "pavisk/EditList.h"
#include "pavisk/TextLines.h"

namespace WhitespaceCommands {

namespace {

// Width in columns of an indentation of spaces and tabs, tab stops every `tabWidth` columns.
qint64 columns(QStringView indentation, qint64 tabWidth) {
    qint64 width = 0;
    // A tab goes to the next stop even from a stop: with width 4, column 5 moves to 8 and column 4
    // also to 8.
    for (QChar c : indentation)
        width = c == u'\t' ? (width / tabWidth + 1) * tabWidth : width + 1;
    return width;
}

enum class Fill { tabs, spaces };

std::optional<TextEdit> rebuildIndentation(QStringView region, Range selection, qint64 tabWidth, Fill fill) {
    // An empty string from the callers arrives as 0, which would divide by zero below.
    if (tabWidth <= 0)
        return std::nullopt;
    EditList edits(region);
    for (const TextLine &line : TextLines::split(region)) {
        const QStringView content = region.mid(line.start, line.contentLength);
        const qint64 length = TextLines::indentationLength(content);
        const qint64 width = columns(content.left(length), tabWidth);
        // With tab width 4, a tab and two spaces are 6 columns: one tab and two spaces, or six
        // spaces.
        const QString rebuilt =
            fill == Fill::tabs ? QString(int(width / tabWidth), u'\t') + QString(int(width % tabWidth), u' ')
                               : QString(int(width), u' ');
        edits.replace(line.start, length, rebuilt);
    }
    return edits.edit(edits.mapSelection(selection));
}

} // namespace

std::optional<TextEdit> removeNeedlessWhitespace(QStringView region, Range selection) {
    EditList edits(region);
    for (const TextLine &line : TextLines::split(region)) {
        qint64 end = line.contentEnd();
        // Stopping at the line's start lets a line of blanks become empty without touching the
        // terminator before it.
        while (end > line.start && TextLines::isHorizontalSpace(region[end - 1]))
            --end;
        edits.remove(end, line.contentEnd() - end);
    }
    return edits.edit(edits.mapSelection(selection));
}

std::optional<TextEdit> spacesToTab(QStringView region, Range selection, const QString &spaces) {
    // Just the length of `spaces` matters, not its content.
    return rebuildIndentation(region, selection, spaces.size(), Fill::tabs);
}

std::optional<TextEdit> tabToSpaces(QStringView region, Range selection, const QString &replacement) {
    return rebuildIndentation(region, selection, replacement.size(), Fill::spaces);
}

} // namespace WhitespaceCommands

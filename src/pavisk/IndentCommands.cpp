#include "pavisk/IndentCommands.h"

#include "pavisk/EditList.h"
#include "pavisk/TextLines.h"

namespace IndentCommands {

std::optional<TextEdit> shiftRight(QStringView region, Range selection, const QString &indent) {
    if (indent.isEmpty())
        return std::nullopt;
    const QVector<TextLine> lines = TextLines::split(region);
    EditList edits(region);
    if (lines.isEmpty()) // the empty line after a final terminator, or an empty text
        edits.insert(0, indent);
    for (const TextLine &line : lines)
        if (line.contentLength > 0 || lines.size() == 1)
            edits.insert(line.start, indent);
    return edits.edit(edits.mapSelection(selection));
}

std::optional<TextEdit> shiftLeft(QStringView region, Range selection, bool select, int indentWidth) {
    const qint64 width = std::max(1, indentWidth);
    EditList edits(region);
    for (const TextLine &line : TextLines::split(region)) {
        const QStringView content = region.mid(line.start, line.contentLength);
        qint64 length = 0;
        if (content.startsWith(u'\t'))
            length = 1;
        else
            while (length < width && length < content.size() && content[length] == u' ')
                ++length;
        edits.remove(line.start, length);
    }
    if (select && selection.length > 0)
        return edits.edit({0, edits.editedLength()});
    return edits.edit(edits.mapSelection(selection));
}

} // namespace IndentCommands

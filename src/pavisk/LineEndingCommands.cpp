#include "pavisk/LineEndingCommands.h"

#include "pavisk/EditList.h"
#include "pavisk/TextLines.h"

namespace LineEndingCommands {

std::optional<TextEdit> removeLineEndingsInSelection(QStringView region, Range selection) {
    const Range selected = TextRegions::clamped(selection, region.size());
    EditList edits(region);
    for (qint64 i = selected.location; i < selected.end();) {
        const qint64 length = std::min<qint64>(TextLines::terminatorLengthAt(region, i), selected.end() - i);
        if (length > 0) {
            edits.remove(i, length);
            i += length;
        } else {
            ++i;
        }
    }
    const qint64 start = edits.map(selected.location, false);
    return edits.edit({start, edits.map(selected.end(), true) - start});
}

} // namespace LineEndingCommands

namespace Text {

QString replaceLineEndingCharacters(QString line) {
    for (QChar &c : line)
        if (TextLines::isTerminator(c))
            c = u' ';
    return line;
}

} // namespace Text

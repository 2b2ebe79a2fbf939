/*
 * Toggles a comment mark on the lines of a region. A first pass over the lines with content finds
 * their smallest indentation and whether every one is commented; only then can a second pass
 * decide to insert or remove. The changes collect in an EditList, which also carries the selection
 * along.
 */
#include "pavisk/CommentCommands.h"

#include "pavisk/EditList.h"
#include "pavisk/TextLines.h"

#include <algorithm>
#include <limits>

namespace CommentCommands {

namespace {

bool isBlank(QStringView content) {
    return std::all_of(content.begin(), content.end(), TextLines::isHorizontalSpace);
}

} // namespace

std::optional<TextEdit> commentOrUncomment(QStringView region, Range selection, const QString &comment) {
    if (comment.isEmpty())
        return std::nullopt;
    QVector<TextLine> lines;
    // Blank lines are dropped here, as an empty one would pull the common indentation down to 0.
    for (const TextLine &line : TextLines::split(region))
        if (!isBlank(region.mid(line.start, line.contentLength)))
            lines.append(line);
    if (lines.isEmpty())
        return std::nullopt;

    qint64 common = std::numeric_limits<qint64>::max();
    bool allCommented = true;
    for (const TextLine &line : lines) {
        const QStringView content = region.mid(line.start, line.contentLength);
        const qint64 indentation = TextLines::indentationLength(content);
        common = std::min(common, indentation);
        allCommented = allCommented && content.mid(indentation).startsWith(comment);
    }

    EditList edits(region);
    const QString prefix = comment + u' ';
    for (const TextLine &line : lines) {
        const QStringView content = region.mid(line.start, line.contentLength);
        if (allCommented) {
            const qint64 indentation = TextLines::indentationLength(content);
            const bool space = content.mid(indentation + comment.size()).startsWith(u' ');
            edits.remove(line.start + indentation, comment.size() + (space ? 1 : 0));
        } else {
            // Lines indented by 2 and 4 units both get the prefix at 2. In a mixed block,
            // commented lines gain a second mark, so toggling again restores them.
            edits.insert(line.start + common, prefix);
        }
    }
    return edits.edit(edits.mapSelection(selection));
}

} // namespace CommentCommands

/*
 * Turns a snippet into one edit that replaces the selection, rebuilding the snippet line by line
 * with the terminator and indentation of the line where the selection starts.
 */
#include "pavisk/SnippetCommands.h"

#include "pavisk/TextLines.h"

namespace SnippetCommands {

std::optional<TextEdit> insertSnippet(QStringView region, Range selection, const QString &snippet) {
    const Range selected = TextRegions::clamped(selection, region.size());
    const qint64 start = selected.location;
    if (snippet.isEmpty() && selected.length == 0)
        return std::nullopt;

    const Range line = TextLines::lineRangeAt(region, start);
    const QStringView lineText = region.mid(line.location, line.length);
    // A caret inside the indentation counts just the part before it: with eight spaces and the
    // caret after three, the prefix is three spaces.
    const qint64 indentation = std::min(TextLines::indentationLength(lineText), start - line.location);
    const QString prefix = lineText.left(indentation).toString();
    const QString lineTerminator = TextLines::firstTerminator(lineText, QString());

    QString text;
    for (const TextLine &part : TextLines::split(snippet)) {
        text += QStringView(snippet).mid(part.start, part.contentLength);
        if (part.terminatorLength == 0)
            continue;
        text +=
            lineTerminator.isEmpty() ? snippet.mid(part.contentEnd(), part.terminatorLength) : lineTerminator;
        // Added after each break, so a snippet ending in one leaves the caret behind the
        // indentation on a new line.
        text += prefix;
    }
    return TextEdit{selected, text, {start + text.size(), 0}};
}

} // namespace SnippetCommands

/*
 * Builds minimal replacements and works out which part of a text a command is to receive. The
 * first job compares two strings from both ends; the second turns a selection into whole lines
 * through a line lookup, so one routine serves both indexed documents and plain strings.
 */
#include "pavisk/TextEdit.h"

#include "pavisk/TextLines.h"

namespace TextEdits {

std::optional<TextEdit> between(QStringView before, const QString &afterText, Range selection) {
    const QStringView after(afterText);
    if (before == after)
        return std::nullopt;
    const qint64 shorter = std::min<qint64>(before.size(), after.size());
    qint64 prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    // Two different pairs can share their high half; the prefix then ends inside the pair, so that
    // half goes back into the edit.
    if (prefix > 0 && before[prefix - 1].isHighSurrogate())
        --prefix;
    qint64 suffix = 0;
    // Stopping at `shorter - prefix` keeps the two ends from overlapping: "aa" to "aaa" has prefix
    // 2 and suffix 0, which inserts one "a" at 2.
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    // The suffix starts with a low half whose high halves differ, so the edit takes the whole
    // pair.
    if (suffix > 0 && before[before.size() - suffix].isLowSurrogate())
        --suffix;
    return TextEdit{{prefix, before.size() - prefix - suffix},
                    after.mid(prefix, after.size() - prefix - suffix).toString(),
                    selection};
}

} // namespace TextEdits

namespace TextRegions {

Range regionRange(TextRegion region, Range selection, qint64 textLength, const LineRangeAt &lineRangeAt) {
    selection = clamped(selection, textLength);
    switch (region) {
    case TextRegion::selection:
        return selection;
    case TextRegion::upToSelectionEnd:
        return {0, selection.end()};
    case TextRegion::selectedLinesOrAll:
        if (selection.length == 0)
            return {0, textLength};
        break;
    case TextRegion::selectedLines:
    case TextRegion::linesAndPrevious:
    case TextRegion::linesAndNext:
        break;
    }
    Range lines = lineRangeAt(selection.location);
    // The last selected unit is looked up, not the end: in "a\nb" the selection {0, 2} stays on
    // the first line.
    if (selection.length > 0)
        lines = lines.united(lineRangeAt(selection.end() - 1));
    if (region == TextRegion::linesAndPrevious && lines.location > 0)
        lines = lines.united(lineRangeAt(lines.location - 1));
    if (region == TextRegion::linesAndNext && lines.end() < textLength)
        lines = lines.united(lineRangeAt(lines.end()));
    return lines;
}

Range regionRange(TextRegion region, Range selection, QStringView text) {
    return regionRange(region, selection, text.size(),
                       [text](qint64 index) { return TextLines::lineRangeAt(text, index); });
}

} // namespace TextRegions

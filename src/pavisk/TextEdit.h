#pragma once

#include "platform/core/Range.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <optional>

// The result of a text command: replace `range` of the region by `replacement`, then select
// `selection`. Both ranges are relative to the start of the region the command was given. A view
// runs a command by taking TextRegions::regionRange of the command's region kind, passing that
// text and the selection shifted by the region's start, and applying the edit, shifted back, as
// one undoable replacement. Commands return std::nullopt when the text would not change.
struct TextEdit {
    Range range;
    QString replacement;
    Range selection;

    friend bool operator==(const TextEdit &, const TextEdit &) = default;
};

namespace TextEdits {

// The smallest edit that turns `before` into `after` (common start and end left out, never
// splitting a surrogate pair); none when they are equal. `selection` is in `after`'s coordinates.
std::optional<TextEdit> between(QStringView before, const QString &after, Range selection);

} // namespace TextEdits

// The part of the text a command needs, computed from the selection before the command runs.
enum class TextRegion {
    selection,          // the selected text only
    selectedLines,      // the whole lines the selection touches (the caret's line when empty)
    selectedLinesOrAll, // those lines, or the whole text when the selection is empty
    linesAndPrevious,   // the selected lines and the line before them
    linesAndNext,       // the selected lines and the line after them
    upToSelectionEnd,   // from the start of the text to the end of the selection
};

namespace TextRegions {

// `selection` moved and cut to lie within a text of `length` units.
constexpr Range clamped(Range selection, qint64 length) noexcept {
    const qint64 start = std::clamp<qint64>(selection.location, 0, length);
    return {start, std::clamp<qint64>(selection.length, 0, length - start)};
}

// The line range (terminator included) of the line holding a UTF-16 index; an index at the text
// length gives the last line, which is empty after a final terminator.
using LineRangeAt = std::function<Range(qint64 index)>;

// The range of the text a command with `region` must be given, in document coordinates. Only
// `lineRangeAt` touches the text, so a caller with a line index pays O(log n) per call.
Range regionRange(TextRegion region, Range selection, qint64 textLength, const LineRangeAt &lineRangeAt);
// The same over a contiguous string (linear in the distance to the line starts).
Range regionRange(TextRegion region, Range selection, QStringView text);

} // namespace TextRegions

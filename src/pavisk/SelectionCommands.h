#pragma once

#include "pavisk/TextEdit.h"

#include <QStringView>
#include <optional>

// Commands that only change the selection; results are relative to the region.
namespace SelectionCommands {

// Selects the whole lines the selection touches, terminators included; when it already covers
// exactly such lines, the next line joins, so repeating the command grows the selection line by
// line. At the end of the text there is no next line and the selection stays.
inline constexpr TextRegion selectLineRegion = TextRegion::linesAndNext;
Range selectLine(QStringView region, Range selection);

// Grows the selection one step: a caret to the word around it (its line when it touches no word),
// any other selection to its whole lines. None when it covers whole lines already: the caller then
// selects the whole text.
inline constexpr TextRegion selectMoreRegion = TextRegion::selectedLines;
std::optional<Range> selectMore(QStringView region, Range selection);

} // namespace SelectionCommands

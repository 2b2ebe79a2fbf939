#pragma once

#include "pavisk/TextEdit.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace LineEndingCommands {

// Removes every line terminator inside the selection (CRLF as one), joining its lines, and selects
// the joined text; nothing without a selection or without a terminator in it.
inline constexpr TextRegion removeLineEndingsInSelectionRegion = TextRegion::selection;
std::optional<TextEdit> removeLineEndingsInSelection(QStringView region, Range selection);

} // namespace LineEndingCommands

namespace Text {

// `line` with every code unit of a line terminator turned into a space, for showing a line on one
// row; the length stays the same, so ranges into the line stay valid.
QString replaceLineEndingCharacters(QString line);

} // namespace Text

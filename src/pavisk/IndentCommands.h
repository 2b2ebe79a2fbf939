#pragma once

#include "pavisk/TextEdit.h"

#include <QString>
#include <QStringView>
#include <optional>

// Shifting the selected lines (the caret's line without a selection) by one level of indent.
namespace IndentCommands {

// Puts `indent` at the start of every selected line; when several lines are selected, lines with
// no content are left alone. A selection starting at a line start grows to cover the new indent; a
// caret moves with its text; a caret on the empty line after a final terminator indents that line.
// An empty indent does nothing.
inline constexpr TextRegion shiftRightRegion = TextRegion::selectedLines;
std::optional<TextEdit> shiftRight(QStringView region, Range selection, const QString &indent);

// Removes one level from the start of every selected line: a leading tab, or else up to
// `indentWidth` leading spaces. With `select`, a selection then covers the whole shifted lines;
// otherwise it, like a caret, follows its text.
inline constexpr TextRegion shiftLeftRegion = TextRegion::selectedLines;
std::optional<TextEdit> shiftLeft(QStringView region, Range selection, bool select = false,
                                  int indentWidth = 4);

} // namespace IndentCommands

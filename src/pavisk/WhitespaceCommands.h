#pragma once

#include "pavisk/TextEdit.h"

#include <QString>
#include <QStringView>
#include <optional>

// Commands that rewrite blanks, line by line, over the selected lines or the whole text without a
// selection. The selection follows the text it covered.
namespace WhitespaceCommands {

// Removes the tabs and space separators at the end of every line (before its terminator).
inline constexpr TextRegion removeNeedlessWhitespaceRegion = TextRegion::selectedLinesOrAll;
std::optional<TextEdit> removeNeedlessWhitespace(QStringView region, Range selection);

// Rewrites the leading spaces and tabs of every line as tabs, the length of `spaces` being the tab
// width: a width of w columns becomes w / n tabs and w % n spaces. An empty string does nothing.
inline constexpr TextRegion spacesToTabRegion = TextRegion::selectedLinesOrAll;
std::optional<TextEdit> spacesToTab(QStringView region, Range selection, const QString &spaces);

// Rewrites the leading spaces and tabs of every line as spaces, a tab reaching the next multiple of
// the length of `replacement`. An empty string does nothing.
inline constexpr TextRegion tabToSpacesRegion = TextRegion::selectedLinesOrAll;
std::optional<TextEdit> tabToSpaces(QStringView region, Range selection, const QString &replacement);

} // namespace WhitespaceCommands

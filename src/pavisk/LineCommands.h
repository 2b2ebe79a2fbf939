#pragma once

#include "pavisk/TextEdit.h"

#include <QLocale>
#include <QStringView>
#include <optional>

// Commands that rearrange whole lines. Each takes its region (see the `...Region` constant beside
// it) and the selection relative to that region. Lines keep their own terminators, so CRLF, CR and
// the Unicode separators survive every move; a last line without a terminator stays without one.
namespace LineCommands {

// Sorts the selected lines, or every line without a selection, by the locale's collation with
// numbers compared by value; equal lines keep their order. A selection then covers the sorted
// lines; a caret stays where it was. Each line position keeps the terminator it had.
inline constexpr TextRegion sortRegion = TextRegion::selectedLinesOrAll;
std::optional<TextEdit> sort(QStringView region, Range selection, bool reverse = false,
                             const QLocale &locale = QLocale());

// Drops every line equal to an earlier line of the selection (of the whole text without one),
// keeping the first; the selection then covers the lines left, a caret stays where it was.
inline constexpr TextRegion uniqueRegion = TextRegion::selectedLinesOrAll;
std::optional<TextEdit> unique(QStringView region, Range selection);

// Without a selection, copies the caret's line below it and moves the caret to the same column of
// the copy; with one, inserts a copy of the selected text behind it and selects the copy. A last
// line without terminator gets the text's first terminator (LF when it has none) between the two.
inline constexpr TextRegion duplicateLineRegion = TextRegion::linesAndPrevious;
std::optional<TextEdit> duplicateLine(QStringView region, Range selection);

// Swaps the selected lines with the line above them, the selection moving with its lines; nothing
// on the first line. At the end of the text the two lines trade terminators, so the text still
// ends as it did.
inline constexpr TextRegion moveUpRegion = TextRegion::linesAndPrevious;
std::optional<TextEdit> moveUp(QStringView region, Range selection);

// Swaps the selected lines with the line below them, as moveUp does upwards; nothing when no line
// follows (the empty line after a final terminator is none).
inline constexpr TextRegion moveDownRegion = TextRegion::linesAndNext;
std::optional<TextEdit> moveDown(QStringView region, Range selection);

} // namespace LineCommands

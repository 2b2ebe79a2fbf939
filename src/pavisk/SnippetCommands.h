#pragma once

#include "pavisk/TextEdit.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace SnippetCommands {

// Replaces the selection (or inserts at the caret) with `snippet` and puts the caret behind it.
// Every line break of the snippet becomes the terminator of the selection's line (the snippet's
// own when that line has none) followed by the indentation of that line before the selection, so
// a multi-line snippet lines up with the code around it. An empty snippet with no selection does
// nothing.
inline constexpr TextRegion insertSnippetRegion = TextRegion::selectedLines;
std::optional<TextEdit> insertSnippet(QStringView region, Range selection, const QString &snippet);

} // namespace SnippetCommands

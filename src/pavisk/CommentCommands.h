#pragma once

#include "pavisk/TextEdit.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace CommentCommands {

// When every selected line with content (the caret's line without a selection) starts, after its
// indentation, with `comment`, removes it and one space behind it from each; otherwise writes
// `comment` and a space into each such line at the smallest indentation among them, so the block
// stays aligned. Blank lines are left alone; an empty comment string does nothing.
inline constexpr TextRegion commentOrUncommentRegion = TextRegion::selectedLines;
std::optional<TextEdit> commentOrUncomment(QStringView region, Range selection, const QString &comment);

} // namespace CommentCommands

#pragma once

#include "find/FindResult.h"
#include "platform/text/TextSnapshot.h"

// The result line of a match (a row's text): the lines the match touches, terminators included
// and turned into spaces, with at most `context` units kept on each side of the match and of a
// long match only its start, each cut marked by an ellipsis, so a match in a huge line makes a
// small row. Surrogate pairs are never split.
namespace ResultLine {
inline constexpr qint64 context = 500;

ResultString attributedResultString(const TextSnapshot &text, Range match);
} // namespace ResultLine

#pragma once

#include <QString>

// Which end of a string an operation works on.
enum class StringEdge { start, end, both };

namespace Strings {

// `text` with every occurrence of `target` replaced, left to right and not overlapping; an empty
// target leaves the text as it is.
QString replace(const QString &text, const QString &target, const QString &replacement);

// Whether `text` holds `other` literally; the empty string is in no text.
bool contains(const QString &text, const QString &other);

// `text` without the blanks (tabs and space separators) at `edge`, and also without line breaks
// (U+000A to U+000D, NEL, U+2028, U+2029) when `alsoNewline`.
QString trim(const QString &text, bool alsoNewline = false, StringEdge edge = StringEdge::both);

// `text` with `string` put before it, after it, or both.
QString insert(const QString &text, const QString &string, StringEdge edge);

} // namespace Strings

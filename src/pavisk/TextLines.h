#pragma once

#include "platform/core/Range.h"

#include <QVector>
#include <QString>
#include <QStringView>

// One line of a text: its content and the terminator that follows it (empty on a last line).
struct TextLine {
    qint64 start = 0;
    qint64 contentLength = 0;
    qint64 terminatorLength = 0;

    constexpr qint64 contentEnd() const noexcept { return start + contentLength; }
    constexpr qint64 end() const noexcept { return contentEnd() + terminatorLength; }
};

// Lines as the platform counts them: LF, CR, CRLF, NEL (U+0085), U+2028 and U+2029 each end a line,
// and CRLF is one terminator. Nothing here changes a terminator.
namespace TextLines {

bool isTerminator(QChar c) noexcept;
// Blank within a line: a tab or a Unicode space separator.
bool isHorizontalSpace(QChar c) noexcept;
// Number of leading spaces and tabs of `line`.
qint64 indentationLength(QStringView line) noexcept;
// Length of the terminator starting at `index` (2 for CRLF), 0 when none starts there.
int terminatorLengthAt(QStringView text, qint64 index) noexcept;
// The line holding `index`, terminator included. An index between CR and LF belongs to the CR's
// line; the text length gives the last line (empty after a final terminator).
Range lineRangeAt(QStringView text, qint64 index) noexcept;
// The whole lines touched by `range`: those holding its start through its last character.
Range lineRange(QStringView text, Range range) noexcept;
// Every line of `text`; the empty line after a final terminator is not listed, so "" has none.
QVector<TextLine> split(QStringView text);
// The first terminator of `text`, or `fallback` when the text has none.
QString firstTerminator(QStringView text, const QString &fallback);

} // namespace TextLines

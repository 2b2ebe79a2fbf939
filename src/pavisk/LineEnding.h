#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// The line endings a text can be converted to; the raw values are what the settings store.
enum class LineEnding : int {
    lf = 0,
    cr = 1,
    crlf = 2,
    nextLine = 3,
    lineSeparator = 4,
    paragraphSeparator = 5,
};

namespace LineEndings {
// The case with raw value `rawValue`; none for a number that names no line ending.
std::optional<LineEnding> fromRawValue(qint64 rawValue) noexcept;
// The characters that end a line.
QString terminator(LineEnding lineEnding);
} // namespace LineEndings

namespace Text {
// `text` with every line terminator (LF, CR, CRLF, NEL, U+2028, U+2029) replaced by `toLineEnding`.
QString convert(QStringView text, LineEnding toLineEnding);
} // namespace Text

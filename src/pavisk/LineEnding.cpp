#include "pavisk/LineEnding.h"

#include "platform/core/LineTerminator.h"
#include "platform/encoding/LineTerminators.h"

std::optional<LineEnding> LineEndings::fromRawValue(qint64 rawValue) noexcept {
    if (rawValue < qint64(LineEnding::lf) || rawValue > qint64(LineEnding::paragraphSeparator))
        return std::nullopt;
    return LineEnding(rawValue);
}

QString LineEndings::terminator(LineEnding lineEnding) {
    using namespace LineTerminator;
    switch (lineEnding) {
    case LineEnding::lf:
        break;
    case LineEnding::cr:
        return QString(QChar(carriageReturn));
    case LineEnding::crlf:
        return QString(QChar(carriageReturn)) + QChar(lineFeed);
    case LineEnding::nextLine:
        return QString(QChar(nextLine));
    case LineEnding::lineSeparator:
        return QString(QChar(lineSeparator));
    case LineEnding::paragraphSeparator:
        return QString(QChar(paragraphSeparator));
    }
    // LF, and whatever a cast made of a number that names no line ending.
    return QString(QChar(lineFeed));
}

QString Text::convert(QStringView text, LineEnding toLineEnding) {
    return LineTerminators::replaceAll(text, LineEndings::terminator(toLineEnding));
}

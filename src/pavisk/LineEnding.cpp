#include "pavisk/LineEnding.h"

#include "platform/encoding/LineTerminators.h"

std::optional<LineEnding> LineEndings::fromRawValue(qint64 rawValue) noexcept {
    if (rawValue < qint64(LineEnding::lf) || rawValue > qint64(LineEnding::paragraphSeparator))
        return std::nullopt;
    return LineEnding(rawValue);
}

QString LineEndings::terminator(LineEnding lineEnding) {
    switch (lineEnding) {
    case LineEnding::lf:
        return QStringLiteral("\n");
    case LineEnding::cr:
        return QStringLiteral("\r");
    case LineEnding::crlf:
        return QStringLiteral("\r\n");
    case LineEnding::nextLine:
        return QStringLiteral("\u0085");
    case LineEnding::lineSeparator:
        return QStringLiteral("\u2028");
    case LineEnding::paragraphSeparator:
        return QStringLiteral("\u2029");
    }
    return QStringLiteral("\n");
}

QString Text::convert(QStringView text, LineEnding toLineEnding) {
    return LineTerminators::replaceAll(text, LineEndings::terminator(toLineEnding));
}

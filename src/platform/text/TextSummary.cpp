#include "platform/text/TextSummary.h"

TextSummary TextSummary::of(const char16_t *units, qint64 count) noexcept {
    TextSummary summary;
    summary.length = count;
    if (count == 0)
        return summary;
    bool afterCarriageReturn = false;
    for (qint64 i = 0; i < count; ++i) {
        const char16_t unit = units[i];
        // One range test rejects almost every unit before the exact comparisons.
        if (unit > LineTerminator::carriageReturn && unit != LineTerminator::nextLine &&
            unit != LineTerminator::lineSeparator && unit != LineTerminator::paragraphSeparator) {
            afterCarriageReturn = false;
            continue;
        }
        if (LineTerminator::isLineTerminator(unit) &&
            !(unit == LineTerminator::lineFeed && afterCarriageReturn)) {
            ++summary.lineTerminators;
            if (unit != LineTerminator::lineSeparator)
                ++summary.paragraphTerminators;
        }
        afterCarriageReturn = unit == LineTerminator::carriageReturn;
    }
    summary.startsWithLineFeed = units[0] == LineTerminator::lineFeed;
    summary.endsWithCarriageReturn = units[count - 1] == LineTerminator::carriageReturn;
    return summary;
}

TextSummary TextSummary::joined(const TextSummary &next) const noexcept {
    if (length == 0)
        return next;
    if (next.length == 0)
        return *this;
    const qint64 crlf = endsWithCarriageReturn && next.startsWithLineFeed ? 1 : 0;
    TextSummary summary;
    summary.length = length + next.length;
    summary.lineTerminators = lineTerminators + next.lineTerminators - crlf;
    summary.paragraphTerminators = paragraphTerminators + next.paragraphTerminators - crlf;
    summary.startsWithLineFeed = startsWithLineFeed;
    summary.endsWithCarriageReturn = next.endsWithCarriageReturn;
    return summary;
}

/*
 * Counts the line and paragraph terminators in a span of UTF-16 units with of(), and adds up two
 * adjacent spans with joined() without reading their units again. Both give the same result
 * because a summary also keeps whether its span starts with an LF or ends with a CR, which is what
 * a CR LF split across the seam needs.
 */
#include "platform/text/TextSummary.h"

#include <algorithm>

TextSummary TextSummary::of(const char16_t *units, qint64 count) noexcept {
    TextSummary summary;
    summary.length = count;
    if (count == 0)
        return summary;
    // Branch-free counts, which the compiler vectorises: every terminator unit, those among them that
    // end only a line (NEL, U+2028), and the LFs that follow a CR (one terminator with their CR).
    // 16-bit lanes per block.
    constexpr qint64 block = 0xFFFF;
    qint64 terminators = 0;
    qint64 lineOnly = 0;
    qint64 crlf = 0;
    for (qint64 from = 0; from < count; from += block) {
        const qint64 to = std::min(count, from + block);
        // A block has at most 65535 units and each adds at most one, so a 16-bit counter cannot
        // overflow.
        quint16 blockTerminators = 0;
        quint16 blockLineOnly = 0;
        quint16 blockCrlf = 0;
        for (qint64 i = from; i < to; ++i) {
            const char16_t unit = units[i];
            blockTerminators +=
                (unit == LineTerminator::lineFeed) | (unit == LineTerminator::carriageReturn) |
                (unit == LineTerminator::nextLine) | ((unit & 0xFFFE) == LineTerminator::lineSeparator);
            blockLineOnly += (unit == LineTerminator::lineSeparator) | (unit == LineTerminator::nextLine);
        }
        // Later blocks look back across the block border, so a CR LF split there is still found.
        for (qint64 i = std::max<qint64>(from, 1); i < to; ++i)
            blockCrlf +=
                (units[i] == LineTerminator::lineFeed) & (units[i - 1] == LineTerminator::carriageReturn);
        terminators += blockTerminators;
        lineOnly += blockLineOnly;
        crlf += blockCrlf;
    }
    summary.lineTerminators = terminators - crlf;
    summary.paragraphTerminators = terminators - crlf - lineOnly;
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

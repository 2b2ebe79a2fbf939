#include "find/ResultLine.h"

#include "pavisk/LineEndingCommands.h"
#include "platform/core/LineTerminator.h"

namespace {

constexpr char16_t ellipsis = 0x2026;

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// The start of the line holding `anchor`, looked for at most `limit` units back; `cut` when the
// line starts further back. Short lines are the rule, so a short look comes first.
qint64 lineStartBefore(const TextSnapshot &text, qint64 anchor, qint64 limit, bool *cut) {
    qint64 looked = 0;
    for (qint64 step : {qint64(80), limit}) {
        step = std::min(step, limit);
        if (step <= looked)
            continue;
        const qint64 from = std::max<qint64>(0, anchor - step);
        const QString piece = text.substring(Range(from, anchor - looked - from));
        for (int i = piece.size(); i-- > 0;) {
            if (LineTerminator::isLineTerminator(piece[i].unicode())) {
                *cut = false;
                return from + i + 1;
            }
        }
        if (from == 0) {
            *cut = false;
            return 0;
        }
        looked = anchor - from;
    }
    *cut = true;
    qint64 start = anchor - limit;
    if (isLowSurrogate(text.unitAt(start)))
        ++start;
    return start;
}

// The end of the line whose unit `last` is, its terminator included, looked for at most `limit`
// units on; `cut` when the line goes on beyond that.
qint64 lineEndAfter(const TextSnapshot &text, qint64 last, qint64 limit, bool *cut) {
    const qint64 to = std::min(text.length(), last + limit);
    const QString piece = text.substring(Range(last, to - last));
    for (int i = 0; i < piece.size(); ++i) {
        const char16_t unit = piece[i].unicode();
        if (LineTerminator::isLineTerminator(unit)) {
            *cut = false;
            qint64 end = last + i + 1;
            if (unit == u'\r' && text.unitAt(end) == u'\n' && end < text.length())
                ++end;
            return end;
        }
    }
    *cut = to < text.length();
    qint64 end = to;
    if (*cut && isHighSurrogate(text.unitAt(end - 1)))
        --end;
    return end;
}

} // namespace

ResultString ResultLine::attributedResultString(const TextSnapshot &text, Range match) {
    const qint64 length = text.length();
    match.location = std::clamp<qint64>(match.location, 0, length);
    match.length = std::clamp<qint64>(match.length, 0, length - match.location);

    // A match that begins at the LF of a CRLF is on the CR's line.
    qint64 anchor = match.location;
    if (anchor > 0 && text.unitAt(anchor) == u'\n' && anchor < length && text.unitAt(anchor - 1) == u'\r')
        --anchor;
    bool cutBefore = false;
    const qint64 lineStart = lineStartBefore(text, anchor, context, &cutBefore);

    // Of a long match only its start is shown; the rest of its line is then left out.
    const bool cutMatch = match.length > 2 * context;
    qint64 shownEnd = cutMatch ? match.location + context : match.end();
    if (cutMatch && isHighSurrogate(text.unitAt(shownEnd - 1)))
        --shownEnd;
    bool cutAfter = false;
    qint64 lineEnd = shownEnd;
    if (!cutMatch) {
        const qint64 last = match.length > 0 ? match.end() - 1 : match.location;
        lineEnd = std::max(match.end(), lineEndAfter(text, last, context + match.end() - last, &cutAfter));
    }

    ResultString result;
    if (cutBefore)
        result.text += QChar(ellipsis);
    result.text += text.substring(Range(lineStart, match.location - lineStart));
    const qint64 highlightStart = result.text.size();
    result.text += text.substring(Range(match.location, shownEnd - match.location));
    result.highlight = Range(highlightStart, result.text.size() - highlightStart);
    if (cutMatch)
        result.text += QChar(ellipsis);
    result.text += text.substring(Range(shownEnd, lineEnd - shownEnd));
    if (cutAfter)
        result.text += QChar(ellipsis);
    result.text = Text::replaceLineEndingCharacters(std::move(result.text));
    return result;
}

/*
 * Finds lines by scanning UTF-16 units, without an index or stored state. The single-line lookups
 * walk outward from a position, while split goes through the text once from the start. They share
 * terminatorLengthAt, which makes CRLF one terminator as long as it is met at its CR.
 */
#include "pavisk/TextLines.h"

#include "platform/core/LineTerminator.h"

namespace TextLines {

bool isTerminator(QChar c) noexcept {
    return LineTerminator::isLineTerminator(c.unicode());
}

bool isHorizontalSpace(QChar c) noexcept {
    // The category covers the no-break space too, but not U+2028 or U+2029, which have categories
    // of their own.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

qint64 indentationLength(QStringView line) noexcept {
    qint64 length = 0;
    while (length < line.size() && (line[length] == u' ' || line[length] == u'\t'))
        ++length;
    return length;
}

int terminatorLengthAt(QStringView text, qint64 index) noexcept {
    if (index < 0 || index >= text.size() || !isTerminator(text[index]))
        return 0;
    // Asked at the LF of a CRLF, this gives 1, so forward scans must reach the CR first.
    return text[index] == u'\r' && index + 1 < text.size() && text[index + 1] == u'\n' ? 2 : 1;
}

namespace {

qint64 lineStartAt(QStringView text, qint64 index) noexcept {
    // The LF of a CRLF ends the CR's line, so it does not start a line either.
    if (index < text.size() && text[index] == u'\n' && index > 0 && text[index - 1] == u'\r')
        --index;
    while (index > 0 && !isTerminator(text[index - 1]))
        --index;
    return index;
}

// `index` must be a line start, so a CRLF is always met at its CR.
qint64 lineEndFrom(QStringView text, qint64 index) noexcept {
    while (index < text.size()) {
        if (const int length = terminatorLengthAt(text, index))
            return index + length;
        ++index;
    }
    return index;
}

} // namespace

Range lineRangeAt(QStringView text, qint64 index) noexcept {
    // The text length stays a valid index: for "a\n", index 2 gives the empty range {2, 0}.
    index = std::clamp<qint64>(index, 0, text.size());
    const qint64 start = lineStartAt(text, index);
    return {start, lineEndFrom(text, start) - start};
}

Range lineRange(QStringView text, Range range) noexcept {
    const Range first = lineRangeAt(text, range.location);
    if (range.length <= 0)
        return first;
    // The last covered unit decides, so a range ending just after a terminator does not take in
    // the next line.
    const Range last = lineRangeAt(text, range.end() - 1);
    return first.united(last);
}

QVector<TextLine> split(QStringView text) {
    QVector<TextLine> lines;
    qint64 start = 0;
    const char16_t *units = text.utf16();
    for (qint64 i = 0; i < text.size();) {
        // Past this test a terminator starts at `i`, so `length` is at least 1 and the loop
        // advances. "a\r\nb" gives {0, 1, 2} and {3, 1, 0}.
        if (!LineTerminator::isLineTerminator(units[i])) {
            ++i;
            continue;
        }
        const int length = terminatorLengthAt(text, i);
        lines.append({start, i - start, length});
        i += length;
        start = i;
    }
    // Text left after the last terminator forms a line without one.
    if (start < text.size())
        lines.append({start, text.size() - start, 0});
    return lines;
}

QString firstTerminator(QStringView text, const QString &fallback) {
    for (qint64 i = 0; i < text.size(); ++i)
        if (const int length = terminatorLengthAt(text, i))
            return text.mid(i, length).toString();
    return fallback;
}

} // namespace TextLines

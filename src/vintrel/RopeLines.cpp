/*
 * Walks a rope snapshot in order, each paragraph starting where the previous one's terminator
 * ended.
 */
#include "vintrel/RopeLines_p.h"

#include <algorithm>
#include <climits>

RopeLines::RopeLines(TextSnapshot text)
    : m_text(std::move(text)) {}

RopeLines::Paragraph RopeLines::paragraphFrom(const TextSnapshot &text, qint64 start) {
    const qint64 contentsEnd = text.nextLineTerminator(start);
    // A last paragraph without terminator ends at the text length, where there is no terminator to
    // measure.
    const qint64 end =
        contentsEnd < text.length() ? contentsEnd + text.terminatorLength(contentsEnd) : contentsEnd;
    return {start, contentsEnd, end};
}

int RopeLines::paragraphCount() const {
    // Capped because paragraph indices are int.
    return int(std::min<qint64>(m_text.lineCount(), INT_MAX));
}

void RopeLines::forEachParagraph(int first, int end, const std::function<bool(QStringView)> &visit) const {
    end = std::min(end, paragraphCount());
    if (first >= end)
        return;
    // Only this first offset is looked up by index; later ones follow from the paragraph before.
    qint64 start = m_text.offsetForLineIndex(first);
    for (int index = first; index < end; ++index) {
        const Paragraph paragraph = paragraphFrom(m_text, start);
        if (!visit(m_text.substring(Range(start, paragraph.contentsEnd - start))))
            return;
        start = paragraph.end;
    }
}

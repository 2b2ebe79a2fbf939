#pragma once

#include "platform/text/TextSnapshot.h"

// The 1-based line numbers of ascending offsets in one text: counted on from the previous offset
// when it is close, so that many matches near each other cost one pass, and taken from the rope's
// line index when it is far. Lines end as the rope's do
// (LF, CR, CRLF, NEL, U+2028, U+2029); an offset between CR and LF is on the CR's line.
class LineCounter {
public:
    explicit LineCounter(const TextSnapshot &text)
        : m_text(text) {}

    // An offset below the previous one starts the count again from the text's start.
    qint64 lineNumber(qint64 offset);

private:
    static constexpr qint64 farAhead = 4096;

    const TextSnapshot &m_text;
    qint64 m_offset = 0;
    qint64 m_terminators = 0;
};

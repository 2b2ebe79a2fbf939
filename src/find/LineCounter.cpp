#include "find/LineCounter.h"

#include "platform/core/LineTerminator.h"

qint64 LineCounter::lineNumber(qint64 offset) {
    offset = std::clamp<qint64>(offset, 0, m_text.length());
    if (offset < m_offset) {
        m_offset = 0;
        m_terminators = 0;
    }
    // Far ahead, the rope's line index answers in O(log n); close by, counting on is cheaper.
    if (offset - m_offset > farAhead) {
        m_terminators = m_text.lineIndexForOffset(offset);
        m_offset = offset;
        return m_terminators + 1;
    }
    qint64 position = m_offset;
    // Counts the units that end a terminator; a CR ends one unless an LF follows.
    m_text.forEachChunk(Range(m_offset, offset - m_offset), [&](QStringView chunk) {
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            switch (chunk[i].unicode()) {
            case u'\n':
            case 0x85:
            case 0x2028:
            case 0x2029:
                ++m_terminators;
                break;
            case u'\r': {
                const char16_t next =
                    i + 1 < chunk.size() ? chunk[i + 1].unicode() : m_text.unitAt(position + i + 1);
                if (next != u'\n')
                    ++m_terminators;
                break;
            }
            default:
                break;
            }
        }
        position += chunk.size();
        return true;
    });
    m_offset = offset;
    return m_terminators + 1;
}

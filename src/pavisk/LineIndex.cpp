#include "pavisk/LineIndex.h"

#include "pavisk/TextLines.h"

#include <algorithm>

LineIndex::LineIndex(QStringView text) {
    m_starts.push_back(0);
    const QChar *data = text.data();
    const qint64 size = text.size();
    for (qint64 i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        // Most characters are far above the terminators; test those cheaply first.
        if ((c > u'\r' && c != u'\u0085' && c < u'\u2028') || c > u'\u2029' ||
            !TextLines::isTerminator(data[i]))
            continue;
        if (c == u'\r' && i + 1 < size && data[i + 1] == u'\n')
            ++i;
        m_starts.push_back(i + 1);
    }
}

qint64 LineIndex::lineNumber(qint64 location) const noexcept {
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), location);
    return std::max<qint64>(1, after - m_starts.begin());
}

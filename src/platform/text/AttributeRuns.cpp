#include "platform/text/AttributeRuns.h"

#include <QtGlobal>
#include <algorithm>

std::size_t AttributeRuns::runIndexAt(qint64 index) const {
    const auto it = std::upper_bound(m_runs.begin(), m_runs.end(), index,
                                     [](qint64 value, const Run &run) { return value < run.location; });
    return std::size_t(it - m_runs.begin()) - 1;
}

qint64 AttributeRuns::runEnd(std::size_t run) const {
    return run + 1 < m_runs.size() ? m_runs[run + 1].location : m_length;
}

const AttributeDictionary &AttributeRuns::attributesAt(qint64 index, Range *effectiveRange) const {
    if (index < 0 || index >= m_length) {
        static const AttributeDictionary empty;
        if (effectiveRange)
            *effectiveRange = Range(std::clamp<qint64>(index, 0, m_length), 0);
        return empty;
    }
    const std::size_t run = runIndexAt(index);
    if (effectiveRange)
        *effectiveRange = Range(m_runs[run].location, runEnd(run) - m_runs[run].location);
    return m_runs[run].attributes;
}

void AttributeRuns::replaceCharacters(Range range, qint64 newLength) {
    AttributeDictionary attributes;
    if (range.length > 0)
        attributes = attributesAt(range.location, nullptr);
    else if (range.location > 0)
        attributes = attributesAt(range.location - 1, nullptr);
    else
        attributes = attributesAt(0, nullptr);
    splice(range, newLength, attributes);
}

void AttributeRuns::setAttributes(const AttributeDictionary &attributes, Range range) {
    splice(range, range.length, attributes);
}

void AttributeRuns::splice(Range range, qint64 newLength, const AttributeDictionary &attributes) {
    const qint64 start = std::clamp<qint64>(range.location, 0, m_length);
    const qint64 end = std::clamp<qint64>(range.end(), start, m_length);
    const qint64 delta = newLength - (end - start);
    // Runs [first, last) overlap the range; the head of first and the tail of last-1 survive.
    std::size_t first = m_runs.empty() ? 0 : runIndexAt(std::min(start, m_length - 1));
    if (!m_runs.empty() && start == m_length)
        first = m_runs.size();
    std::size_t last = first;
    while (last < m_runs.size() && (m_runs[last].location < end || (last == first && start < m_length)))
        ++last;
    std::vector<Run> replacement;
    replacement.reserve(3);
    if (first < m_runs.size() && m_runs[first].location < start)
        replacement.push_back({m_runs[first].location, m_runs[first].attributes});
    if (newLength > 0)
        replacement.push_back({start, attributes});
    if (last > first && runEnd(last - 1) > end)
        replacement.push_back({end + delta, m_runs[last - 1].attributes});
    for (std::size_t i = last; i < m_runs.size(); ++i)
        m_runs[i].location += delta;
    m_length += delta;
    m_runs.erase(m_runs.begin() + qsizetype(first), m_runs.begin() + qsizetype(last));
    m_runs.insert(m_runs.begin() + qsizetype(first), replacement.begin(), replacement.end());
    // Merge equal neighbours around the spliced runs.
    const std::size_t from = first > 0 ? first - 1 : 0;
    const std::size_t to = std::min(m_runs.size(), first + replacement.size() + 1);
    std::size_t write = from;
    for (std::size_t read = from; read < to; ++read) {
        if (read > from && m_runs[read].attributes == m_runs[write].attributes)
            continue;
        if (read > from)
            ++write;
        if (write != read)
            m_runs[write] = m_runs[read];
    }
    if (to > from)
        m_runs.erase(m_runs.begin() + qsizetype(write + 1), m_runs.begin() + qsizetype(to));
}

void AttributeRuns::checkInvariants() const {
    if (m_length == 0 && !m_runs.empty())
        qFatal("AttributeRuns: runs in an empty text");
    if (m_length > 0 && (m_runs.empty() || m_runs.front().location != 0))
        qFatal("AttributeRuns: the first run does not start the text");
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        if (runEnd(i) <= m_runs[i].location)
            qFatal("AttributeRuns: empty or reversed run %zu", i);
        if (i > 0 && m_runs[i].attributes == m_runs[i - 1].attributes)
            qFatal("AttributeRuns: run %zu equals its neighbour", i);
    }
}

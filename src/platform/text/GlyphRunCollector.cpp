#include "platform/text/GlyphRunCollector.h"

#include <algorithm>

GlyphRunCollector::GlyphRunCollector(TextStorageBase *storage, qint64 baseCharacterIndex)
    : m_storage(storage)
    , m_base(baseCharacterIndex) {}

void GlyphRunCollector::insertGlyphs(const GlyphKind *glyphs, qint64 length, qint64, qint64 characterIndex) {
    const qint64 offset = characterIndex - m_base;
    for (qint64 i = 0; i < length; ++i) {
        const GlyphKind kind = glyphs[i];
        if (kind == GlyphKind::normal)
            continue;
        if (!m_runs.empty() && m_runs.back().kind == kind &&
            m_runs.back().offset + m_runs.back().length == offset + i)
            ++m_runs.back().length;
        else
            m_runs.push_back({offset + i, 1, kind});
    }
}

void GlyphRunCollector::setIntAttribute(int, int, qint64) {}

void GlyphRunCollector::truncate(qint64 offset) {
    while (!m_runs.empty() && m_runs.back().offset >= offset)
        m_runs.pop_back();
    if (!m_runs.empty() && m_runs.back().offset + m_runs.back().length > offset)
        m_runs.back().length = offset - m_runs.back().offset;
}

GlyphKind GlyphRunCollector::kindAt(qint64 offset) const {
    const auto it = std::upper_bound(
        m_runs.begin(), m_runs.end(), offset,
        [](qint64 value, const ParagraphLayout::GlyphRun &run) { return value < run.offset; });
    if (it == m_runs.begin())
        return GlyphKind::normal;
    const auto &run = *(it - 1);
    return offset < run.offset + run.length ? run.kind : GlyphKind::normal;
}

/*
 * Collects glyphs as a compact list of runs, leaving out normal ones. insertGlyphs() splits its
 * array into stretches of one kind and gives each to insertGlyphRun(), which appends or merges.
 * Glyphs must arrive in ascending character order, because merging and truncate() look only at the
 * end of the list.
 */
#include "platform/text/GlyphRunCollector.h"

#include <algorithm>

GlyphRunCollector::GlyphRunCollector(TextStorageBase *storage, qint64 baseCharacterIndex)
    : m_storage(storage)
    , m_base(baseCharacterIndex) {}

void GlyphRunCollector::insertGlyphs(const GlyphKind *glyphs, qint64 length, qint64 glyphIndex,
                                     qint64 characterIndex) {
    for (qint64 i = 0; i < length;) {
        qint64 next = i + 1;
        while (next < length && glyphs[next] == glyphs[i])
            ++next;
        insertGlyphRun(glyphs[i], next - i, glyphIndex + i, characterIndex + i);
        i = next;
    }
}

void GlyphRunCollector::insertGlyphRun(GlyphKind kind, qint64 length, qint64, qint64 characterIndex) {
    const qint64 offset = characterIndex - m_base;
    if (kind == GlyphKind::normal || length <= 0)
        return;
    // One stretch may arrive in several calls, so touching runs of the same kind are joined: {0,
    // 65536} followed by 100 more at 65536 becomes {0, 65636}.
    if (!m_runs.empty() && m_runs.back().kind == kind &&
        m_runs.back().offset + m_runs.back().length == offset)
        m_runs.back().length += length;
    else
        m_runs.push_back({offset, length, kind});
}

void GlyphRunCollector::setIntAttribute(int, int, qint64) {}

void GlyphRunCollector::truncate(qint64 offset) {
    while (!m_runs.empty() && m_runs.back().offset >= offset)
        m_runs.pop_back();
    // A run that crosses offset keeps its head: {10, 20} cut at 15 becomes {10, 5}.
    if (!m_runs.empty() && m_runs.back().offset + m_runs.back().length > offset)
        m_runs.back().length = offset - m_runs.back().offset;
}

GlyphKind GlyphRunCollector::kindAt(qint64 offset) const {
    return ParagraphLayout::glyphKindIn(m_runs, offset);
}

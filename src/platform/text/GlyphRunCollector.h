#pragma once

#include "platform/text/GlyphStorage.h"
#include "platform/text/ParagraphLayout.h"

#include <vector>

// The glyph storage the layout manager hands its generator: keeps the glyphs as runs of the kinds other
// than normal, offsets from a base character index. Compact for every text: plain text leaves one run
// per control character, a fold one control and one null run.
class GlyphRunCollector : public GlyphStorage {
public:
    GlyphRunCollector(TextStorageBase *storage, qint64 baseCharacterIndex);

    void insertGlyphs(const GlyphKind *glyphs, qint64 length, qint64 glyphIndex,
                      qint64 characterIndex) override;
    void insertGlyphRun(GlyphKind kind, qint64 length, qint64 glyphIndex, qint64 characterIndex) override;
    void setIntAttribute(int attribute, int value, qint64 glyphIndex) override;
    TextStorageBase *attributedString() const override { return m_storage; }
    int layoutOptions() const override { return 0; }

    std::vector<ParagraphLayout::GlyphRun> &runs() noexcept { return m_runs; }
    // Drops the runs from offset on (glyphs generated beyond what is kept).
    void truncate(qint64 offset);
    GlyphKind kindAt(qint64 offset) const;

private:
    TextStorageBase *m_storage;
    qint64 m_base;
    std::vector<ParagraphLayout::GlyphRun> m_runs;
};

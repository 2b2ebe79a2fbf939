/*
 * Stands between the shared generator and the real glyph storage. It passes itself as the storage,
 * so the runs arrive at insertGlyphs(), go through filterGlyphs() and on to m_destination. That
 * pointer is set just for the duration of the generation: attributedString() and layoutOptions()
 * cope with null, but insertGlyphs() and setIntAttribute() must be called within it.
 */
#include "platform/text/FilteringGlyphGenerator.h"

#include <vector>

void FilteringGlyphGenerator::generateGlyphsForGlyphStorage(GlyphStorage *glyphStorage,
                                                            qint64 desiredNumberOfCharacters,
                                                            qint64 *glyphIndex, qint64 *characterIndex) {
    m_destination = glyphStorage;
    sharedGlyphGenerator()->generateGlyphsForGlyphStorage(this, desiredNumberOfCharacters, glyphIndex,
                                                          characterIndex);
    m_destination = nullptr;
}

void FilteringGlyphGenerator::insertGlyphs(const GlyphKind *glyphs, qint64 length, qint64 glyphIndex,
                                           qint64 characterIndex) {
    // The incoming glyphs are const, so the filter rewrites a copy. Length and indexes go on
    // unchanged: a filter can change kinds, not the number of glyphs.
    std::vector<GlyphKind> kinds(glyphs, glyphs + length);
    filterGlyphs(kinds.data(), length, characterIndex);
    m_destination->insertGlyphs(kinds.data(), length, glyphIndex, characterIndex);
}

void FilteringGlyphGenerator::setIntAttribute(int attribute, int value, qint64 glyphIndex) {
    m_destination->setIntAttribute(attribute, value, glyphIndex);
}

TextStorageBase *FilteringGlyphGenerator::attributedString() const {
    return m_destination ? m_destination->attributedString() : nullptr;
}

int FilteringGlyphGenerator::layoutOptions() const {
    return m_destination ? m_destination->layoutOptions() : 0;
}

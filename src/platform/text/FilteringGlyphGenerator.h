#pragma once

#include "platform/text/GlyphGenerator.h"
#include "platform/text/GlyphStorage.h"

// A glyph generator that lets the shared generator make the glyphs and rewrites each run on its way
// to the layout manager's storage, as folding does (hiding characters behind null glyphs). Subclasses
// only say how a run changes; everything else is passed through to the destination storage.
class FilteringGlyphGenerator : public GlyphGenerator, public GlyphStorage {
public:
    void generateGlyphsForGlyphStorage(GlyphStorage *glyphStorage, qint64 desiredNumberOfCharacters,
                                       qint64 *glyphIndex, qint64 *characterIndex) override;

    void insertGlyphs(const GlyphKind *glyphs, qint64 length, qint64 glyphIndex, qint64 characterIndex) final;
    void setIntAttribute(int attribute, int value, qint64 glyphIndex) final;
    // The text being generated for; null outside a generation.
    TextStorageBase *attributedString() const final;
    int layoutOptions() const final;

protected:
    // Rewrites in place the kinds of the run of length glyphs made for the characters from
    // characterIndex on.
    virtual void filterGlyphs(GlyphKind *glyphs, qint64 length, qint64 characterIndex) = 0;

private:
    GlyphStorage *m_destination = nullptr;
};

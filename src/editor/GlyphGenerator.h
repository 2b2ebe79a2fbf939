#pragma once

#include "platform/text/FilteringGlyphGenerator.h"

namespace Editor {

// Hides folded characters: every character of a fold gets a null glyph (no drawing, no room) except
// the fold's first, which gets a control glyph that the layout places as the fold's placeholder.
// Until the first fold of the process it passes the shared generator's glyphs through.
class GlyphGenerator : public FilteringGlyphGenerator {
public:
    // Folded runs get their glyphs without the shared generator looking at their characters, so a
    // fold costs no shaping work for what it hides.
    void generateGlyphsForGlyphStorage(GlyphStorage *glyphStorage, qint64 desiredNumberOfCharacters,
                                       qint64 *glyphIndex, qint64 *characterIndex) override;

protected:
    void filterGlyphs(GlyphKind *glyphs, qint64 length, qint64 characterIndex) override;
};

} // namespace Editor

#pragma once

#include "platform/core/LineTerminator.h"
#include "platform/text/GlyphStorage.h"

// Makes the glyphs of a text for a glyph storage. The base class gives every unit a normal glyph and
// line terminators, tabs and other control characters a control glyph. Replaceable: the layout manager
// owns one and calls it for the characters it lays out, outside the typesetter's paragraph layout.
class GlyphGenerator {
public:
    GlyphGenerator() = default;
    GlyphGenerator(const GlyphGenerator &) = delete;
    GlyphGenerator &operator=(const GlyphGenerator &) = delete;
    virtual ~GlyphGenerator();

    // The process's plain generator, for subclasses that filter its output.
    static GlyphGenerator *sharedGlyphGenerator();

    // Generates glyphs for at least desiredNumberOfCharacters characters from *characterIndex (fewer at
    // the end of the text) and advances both indexes past them. Glyphs are handed over one insertGlyphs
    // call per attribute run of glyphStorage's attributedString() (as attributesAtIndex reports runs)
    // and never more than maximumRunLength at once, so a filter may decide per call.
    virtual void generateGlyphsForGlyphStorage(GlyphStorage *glyphStorage, qint64 desiredNumberOfCharacters,
                                               qint64 *glyphIndex, qint64 *characterIndex);

    static constexpr qint64 maximumRunLength = 65536;

    static constexpr bool isControlCharacter(char16_t unit) noexcept {
        return unit < 0x20 || unit == 0x7F || LineTerminator::isLineTerminator(unit);
    }
};

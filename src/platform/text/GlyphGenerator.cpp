/*
 * Turns text into glyph kinds, one per UTF-16 unit, and hands them to a storage piece by piece.
 * The text comes from the storage itself, through attributedString(). Both indexes are read and
 * written: they advance after each insertGlyphs() call and end just past the last unit generated.
 */
#include "platform/text/GlyphGenerator.h"

#include "platform/text/TextStorageBase.h"

#include <algorithm>
#include <vector>

GlyphGenerator::~GlyphGenerator() = default;

GlyphGenerator *GlyphGenerator::sharedGlyphGenerator() {
    static GlyphGenerator shared;
    return &shared;
}

void GlyphGenerator::generateGlyphsForGlyphStorage(GlyphStorage *glyphStorage,
                                                   qint64 desiredNumberOfCharacters, qint64 *glyphIndex,
                                                   qint64 *characterIndex) {
    TextStorageBase *storage = glyphStorage ? glyphStorage->attributedString() : nullptr;
    if (!storage || !glyphIndex || !characterIndex)
        return;
    const TextSnapshot &text = storage->string();
    // A negative request counts as 0 and generates nothing.
    const qint64 end =
        std::min(text.length(), *characterIndex + std::max<qint64>(desiredNumberOfCharacters, 0));
    std::vector<GlyphKind> glyphs;
    while (*characterIndex < end) {
        Range run;
        storage->attributesAtIndex(*characterIndex, &run);
        // The nearest of three limits ends the piece: the request, the attribute run and the
        // maximum length. Taking at least one unit keeps the loop advancing even if the run
        // reported is empty. An attribute run of 100000 units, requested whole, goes out as 65536
        // and 34464.
        const qint64 stop =
            std::min({end, std::max(run.end(), *characterIndex + 1), *characterIndex + maximumRunLength});
        glyphs.clear();
        glyphs.reserve(std::size_t(stop - *characterIndex));
        text.forEachChunk(Range(*characterIndex, stop - *characterIndex), [&](QStringView piece) {
            for (QChar unit : piece)
                glyphs.push_back(isControlCharacter(unit.unicode()) ? GlyphKind::control : GlyphKind::normal);
            return true;
        });
        glyphStorage->insertGlyphs(glyphs.data(), qint64(glyphs.size()), *glyphIndex, *characterIndex);
        *glyphIndex += qint64(glyphs.size());
        *characterIndex += qint64(glyphs.size());
    }
}

#include "editor/GlyphGenerator.h"

#include "documents/TextStorage.h"
#include "pavisk/Const.h"

#include <algorithm>

namespace Editor {

namespace {
bool isFolded(const TextStorageBase &storage, qint64 index) {
    return storage.attributesAtIndex(index, nullptr).contains(Const::textFoldingAttributeName);
}

// A fold starts where the character before it is not folded; that needs no search of the fold's
// extent, whichever view of the runs the storage presents.
bool startsFold(const TextStorageBase &storage, qint64 index) {
    return index == 0 || !isFolded(storage, index - 1);
}
} // namespace

void GlyphGenerator::generateGlyphsForGlyphStorage(GlyphStorage *glyphStorage,
                                                   qint64 desiredNumberOfCharacters, qint64 *glyphIndex,
                                                   qint64 *characterIndex) {
    TextStorageBase *storage = glyphStorage ? glyphStorage->attributedString() : nullptr;
    if (TextStorage::ignoreFoldingAttributes() || !storage || !glyphIndex || !characterIndex) {
        FilteringGlyphGenerator::generateGlyphsForGlyphStorage(glyphStorage, desiredNumberOfCharacters,
                                                               glyphIndex, characterIndex);
        return;
    }
    const qint64 end =
        std::min(storage->length(), *characterIndex + std::max<qint64>(desiredNumberOfCharacters, 0));
    while (*characterIndex < end) {
        Range run;
        const bool folded =
            storage->attributesAtIndex(*characterIndex, &run).contains(Const::textFoldingAttributeName);
        const qint64 stop = std::min(end, std::max(run.end(), *characterIndex + 1));
        if (!folded) {
            FilteringGlyphGenerator::generateGlyphsForGlyphStorage(glyphStorage, stop - *characterIndex,
                                                                   glyphIndex, characterIndex);
            continue;
        }
        if (startsFold(*storage, *characterIndex)) {
            const GlyphKind placeholder = GlyphKind::control;
            glyphStorage->insertGlyphs(&placeholder, 1, *glyphIndex, *characterIndex);
            ++*glyphIndex;
            ++*characterIndex;
        }
        // The hidden rest as one run: a fold of millions of characters costs what a short one does.
        const qint64 count = stop - *characterIndex;
        glyphStorage->insertGlyphRun(GlyphKind::null, count, *glyphIndex, *characterIndex);
        *glyphIndex += count;
        *characterIndex += count;
    }
}

// The shared generator hands over one attribute run at a time, so the run is folded as a whole or
// not at all.
void GlyphGenerator::filterGlyphs(GlyphKind *glyphs, qint64 length, qint64 characterIndex) {
    const TextStorageBase *storage = attributedString();
    if (TextStorage::ignoreFoldingAttributes() || !storage || length <= 0 ||
        !isFolded(*storage, characterIndex))
        return;
    std::fill(glyphs, glyphs + length, GlyphKind::null);
    if (startsFold(*storage, characterIndex))
        glyphs[0] = GlyphKind::control;
}

} // namespace Editor

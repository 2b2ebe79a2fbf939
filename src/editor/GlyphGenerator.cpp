#include "editor/GlyphGenerator.h"

#include "documents/TextStorage.h"
#include "pavisk/Const.h"

#include <algorithm>

namespace Editor {

namespace {
bool isFolded(const TextStorageBase &storage, qint64 index) {
    return storage.attributesAtIndex(index, nullptr).contains(Const::textFoldingAttributeName);
}
} // namespace

// The shared generator hands over one attribute run at a time, so the run is folded as a whole or
// not at all. A fold starts where the character before it is not folded; that needs no search of
// the fold's extent, whichever view of the runs the storage presents.
void GlyphGenerator::filterGlyphs(GlyphKind *glyphs, qint64 length, qint64 characterIndex) {
    const TextStorageBase *storage = attributedString();
    if (TextStorage::ignoreFoldingAttributes() || !storage || length <= 0 ||
        !isFolded(*storage, characterIndex))
        return;
    std::fill(glyphs, glyphs + length, GlyphKind::null);
    if (characterIndex == 0 || !isFolded(*storage, characterIndex - 1))
        glyphs[0] = GlyphKind::control;
}

} // namespace Editor

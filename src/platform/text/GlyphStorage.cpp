/*
 * Breaks a run of one kind into insertGlyphs() calls that reuse a single buffer.
 */
#include "platform/text/GlyphStorage.h"

#include "platform/text/GlyphGenerator.h"

#include <algorithm>
#include <vector>

void GlyphStorage::insertGlyphRun(GlyphKind kind, qint64 length, qint64 glyphIndex, qint64 characterIndex) {
    // The buffer's size is capped, so a run of 150000 goes out as 65536, 65536 and 18928. A length
    // of 0 or less makes no call.
    const std::vector<GlyphKind> piece(
        std::size_t(std::clamp<qint64>(length, 0, GlyphGenerator::maximumRunLength)), kind);
    for (qint64 done = 0; done < length;) {
        const qint64 count = std::min<qint64>(length - done, qint64(piece.size()));
        insertGlyphs(piece.data(), count, glyphIndex + done, characterIndex + done);
        done += count;
    }
}

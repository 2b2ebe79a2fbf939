#pragma once

#include <QtGlobal>

class TextStorageBase;

// What stands for one UTF-16 unit in layout: glyph index equals character index, and each index has one
// kind. A null glyph draws nothing and takes no room; a control glyph is placed by the typesetter's
// control-character action, or as an attachment when its character carries one; a normal glyph is
// shaped from its character.
enum class GlyphKind : quint32 { null = 0, normal = 1, control = 0xFFFFFF };

// Where a glyph generator puts the glyphs it makes. The layout manager passes one per generation; a
// generator may pass itself to another generator to filter the glyphs on their way (folding does).
class GlyphStorage {
public:
    virtual ~GlyphStorage() = default;

    // Takes length glyphs for the characters from characterIndex on, the first at glyphIndex.
    virtual void insertGlyphs(const GlyphKind *glyphs, qint64 length, qint64 glyphIndex,
                              qint64 characterIndex) = 0;
    // Takes length glyphs of one kind (a fold hides millions). By default they go to insertGlyphs in
    // pieces of at most a generator's run; a storage that keeps runs takes them as one.
    virtual void insertGlyphRun(GlyphKind kind, qint64 length, qint64 glyphIndex, qint64 characterIndex);
    // Per-glyph attributes; the layout manager keeps none, so its storages ignore them.
    virtual void setIntAttribute(int attribute, int value, qint64 glyphIndex) = 0;
    // The text the glyphs are made for; may be null (nothing to generate).
    virtual TextStorageBase *attributedString() const = 0;
    virtual int layoutOptions() const = 0;
};

#pragma once

#include "platform/text/LayoutManager.h"

namespace Editor {

// The layout manager of every editor text view: lays out through the folding typesetter and glyph
// generator with background layout on, draws marks under tabs, spaces and line ends while
// "ShowInvisibleCharacters" is on, draws with the storage's folding view on so that folds show
// their placeholder, and, once its view has folded, widens each edit's invalidated range to whole
// paragraphs and whole folds. Main thread only.
class LayoutManager : public ::LayoutManager {
    Q_OBJECT

public:
    // The marks.
    static constexpr char16_t tabCharacter = u'\u00AC';
    static constexpr char16_t controlCharacter = u'\u00B6';
    static constexpr char16_t spaceCharacter = u'\u00B7';

    explicit LayoutManager(QObject *parent = nullptr);
    ~LayoutManager() override;

    // What a change of the setting keyPath does: the marks follow the text font and the invisible
    // text colour; "ShowInvisibleCharacters" redraws the whole text.
    void observeValueForKeyPath(const QString &keyPath);

    void drawGlyphsForGlyphRange(Range glyphRange, QPointF origin, QPainter *painter) override;
    void processEditingForTextStorage(TextStorageBase *storage, int editMask, Range newCharacterRange,
                                      qint64 changeInLength, Range invalidatedRange) override;

    // The range an edit invalidates, widened to whole paragraphs and whole folds at both ends (the
    // range as given while the view has not folded).
    Range widenedInvalidatedRange(Range newCharacterRange, qint64 changeInLength, Range invalidatedRange);

private:
    void drawInvisibleCharacters(Range glyphRange, QPointF origin, QPainter *painter);
};

} // namespace Editor

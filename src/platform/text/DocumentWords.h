#pragma once

#include "platform/core/Range.h"

#include <QChar>
#include <QStringList>

class TextSnapshot;

// The words of a text for completion. A word is a run of letters, digits, marks and underscores, so
// identifiers of source code are words too. Every question reads a bounded stretch of the text
// around the caret, never the whole text, so its cost does not grow with the document.
class DocumentWords {
public:
    // How far the words are looked for on each side of the partial word, in UTF-16 units.
    static constexpr qint64 reach = qint64(1) << 20;
    // The longest partial word taken before the caret; a longer run is no word to complete.
    static constexpr qint64 longestPartialWord = 256;

    static bool isWordCharacter(QChar c);
    // The word characters that end at `caret`: empty when the caret follows no word character.
    static Range partialWordBefore(const TextSnapshot &text, qint64 caret);
    // The distinct words within `reach` of `partial` that start with its text and are longer, the
    // nearest first (by the gap between the word and the partial word); the word holding the
    // partial word itself is left out.
    static QStringList completions(const TextSnapshot &text, Range partial, qint64 reachEachSide = reach);
};

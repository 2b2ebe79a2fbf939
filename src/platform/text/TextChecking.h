#pragma once

// The text view's spelling and substitution switches. Continuous spelling underlines misspelled
// words, dash and quote substitution act while typing; the others are kept for the menus.
enum class TextChecking {
    automaticDashSubstitution,
    automaticDataDetection,
    automaticLinkDetection,
    automaticQuoteSubstitution,
    automaticSpellingCorrection,
    automaticTextReplacement,
    continuousSpellChecking,
    grammarChecking,
    smartInsertDelete,
};

#pragma once

// The text view's spelling and substitution switches. Continuous spelling underlines misspelled
// words; automatic correction, dash and quote substitution act while typing; smart insert and delete
// mind the spaces around pasted and cut words; the others are kept for the menus.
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

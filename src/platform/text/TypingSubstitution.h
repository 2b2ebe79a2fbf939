#pragma once

#include <QString>

// Smart dashes and quotes applied to typed text: two hyphens become an em dash, straight quotes
// become opening or closing curly quotes depending on the character before them.
class TypingSubstitution {
public:
    struct Result {
        QString text;       // what to insert
        int replacesBefore; // how many units before the insertion point it replaces
        friend bool operator==(const Result &, const Result &) = default;
    };

    // The substitution for typing `typed` right after `before` (a null QChar at the start of the
    // text); the typed text unchanged when no switch applies.
    static Result apply(const QString &typed, QChar before, bool dashes, bool quotes);
};

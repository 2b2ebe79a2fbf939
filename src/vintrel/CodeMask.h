#pragma once

#include "platform/text/TextSnapshot.h"

#include <QString>
#include <QStringList>
#include <vector>

// What of a syntax's text is not code to a function list: comments and strings, and for C the
// insides of braces (function bodies, initialisers) and preprocessor lines. Empty rules hide nothing.
struct CodeMaskRules {
    QStringList lineComments;
    QString blockCommentStart;
    QString blockCommentEnd;
    // Each character opens a string that the same character closes.
    QString quotes;
    // Quotes that take no backslash escapes (the shell's single quote).
    QString rawQuotes;
    // Python's """ and ''' strings, which span lines.
    bool tripleQuotes = false;
    // Strings may span lines (the shell); otherwise a line end closes one left open.
    bool multilineStrings = false;
    // A line comment starts only at the start of a word (the shell's "#", not "$#" or "${#a}").
    bool lineCommentAtWordStart = false;
    // "/…/" after an operator is a regular expression (JavaScript).
    bool regexLiterals = false;
    // "<<WORD" starts a here-document that ends at a line holding only WORD (the shell).
    bool hereDocuments = false;
    // "#" at the start of a line starts a directive, continued by a backslash at the line's end.
    bool preprocessorLines = false;
    // Only what lies outside every brace pair is code; the braces themselves stay.
    bool topLevelOnly = false;

    bool isEmpty() const {
        return lineComments.isEmpty() && blockCommentStart.isEmpty() && quotes.isEmpty() &&
               rawQuotes.isEmpty() && !preprocessorLines && !topLevelOnly && !hereDocuments;
    }
};

// A masked text without its blank lines, for searching: most of a C file is function bodies, blank
// once masked, and a search need not walk them.
struct CompactCode {
    QString text;
    // For each kept line, in order: where it starts in `text`, and its index among the masked
    // text's lines.
    std::vector<qint64> compactStarts;
    std::vector<qint64> originalLines;

    // The index in the masked text of the line that holds a character of `text`. O(log lines).
    qint64 originalLine(qint64 compactOffset) const;
};

class CodeMask {
public:
    // The text with every hidden character turned into a space, line ends kept, so offsets, lines
    // and anchors of the result are those of the text. Linear in the text; any thread.
    static QString masked(const TextSnapshot &text, const CodeMaskRules &rules);
    // The lines of `masked` that hold more than spaces and tabs, each with its line end. Linear.
    static CompactCode compacted(const QString &masked);
};

#pragma once

#include <QString>

// What the function list and the comment command ask of a syntax object.
class SyntaxPropertyProtocol {
public:
    virtual ~SyntaxPropertyProtocol() = default;
    // The line-comment marker ("//", "#"); empty when the syntax has none.
    virtual QString commentString() const = 0;
    // An ICU regular expression, matched with anchors at every line, whose whole match is one
    // declaration; empty when the syntax has no function list.
    virtual QString functionPattern() const = 0;
    // Removed from every matched name; may be empty.
    virtual QString functionStripString() const = 0;
};

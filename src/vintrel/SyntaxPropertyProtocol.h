#pragma once

#include "vintrel/CodeMask.h"

#include <QString>

// What the function list and the comment command ask of a syntax object.
class SyntaxPropertyProtocol {
public:
    virtual ~SyntaxPropertyProtocol() = default;
    // The line-comment marker ("//", "#"); empty when the syntax has none.
    virtual QString commentString() const = 0;
    // An ICU regular expression, matched with anchors at every line on the text less what
    // codeMaskRules hides, whose match is one declaration: the first capture group that took part,
    // or the whole match without one, is the name shown. Empty when the syntax has no function list.
    virtual QString functionPattern() const = 0;
    // What the function list does not search: comments, strings and the like.
    virtual CodeMaskRules codeMaskRules() const = 0;
    // Removed from every matched name; may be empty.
    virtual QString functionStripString() const = 0;
};

#pragma once

#include <QString>

// Hands the colouring engine the text it colours, one paragraph at a time. The text storage of a
// document implements it; the engine asks only for paragraphs it is about to colour.
class LineProvider {
public:
    virtual ~LineProvider() = default;
    // At least one: an empty text has one empty paragraph.
    virtual int paragraphCount() const = 0;
    // The paragraph's text without its terminator.
    virtual QString paragraphText(int index) const = 0;
};

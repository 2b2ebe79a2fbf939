#pragma once

#include "vintrel/LineSnapshot.h"

#include <QString>
#include <memory>

// Hands the colouring engine the text it colours, one paragraph at a time. The text storage of a
// document implements it; the engine asks only for paragraphs it is about to colour.
class LineProvider {
public:
    virtual ~LineProvider() = default;
    // At least one: an empty text has one empty paragraph.
    virtual int paragraphCount() const = 0;
    // The paragraph's text without its terminator.
    virtual QString paragraphText(int index) const = 0;
    // The text as it is now, for reading on other threads; null when the provider has none, and the
    // engine then colours on the main thread only.
    virtual std::shared_ptr<const LineSnapshot> snapshot() const { return nullptr; }
};

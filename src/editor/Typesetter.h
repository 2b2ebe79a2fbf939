#pragma once

#include "platform/text/Typesetter.h"

namespace Editor {

// Gives folded control characters no room and lays each paragraph out with the storage's folding
// view on, so that a fold's first character is placed as the placeholder attachment.
class Typesetter : public ::Typesetter {
public:
    ControlCharacterAction actionForControlCharacterAtIndex(qint64 characterIndex) override;

protected:
    void layoutParagraphAtPoint(QPointF *lineFragmentOrigin) override;
};

} // namespace Editor

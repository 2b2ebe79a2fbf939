#pragma once

#include "vintrel/Syntax.h"

class BasicTextView;

// Colours the theme preview of the preferences: a JavaScript sample, in the current theme's colours
// whatever the View menu's switches say, without a current-line highlight. It follows the colour
// settings like any syntax object, so the preview shows a new theme at once. A null view makes
// an object that does nothing.
class SyntaxDefinitionPreferences final : public Syntax {
    Q_OBJECT

public:
    explicit SyntaxDefinitionPreferences(BasicTextView *textView);
};

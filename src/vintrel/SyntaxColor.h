#pragma once

#include "vintrel/ColorRole.h"

#include <QColor>

// The colours the syntax colouring paints with, taken from the colour settings. Reading them is
// cheap (no settings lookup); they are read again by prepareColors(), which runs after the font or
// a colour setting changed. Other code recognises comments and strings by equality with
// commentColor() and stringColor(). Main thread.
class SyntaxColor {
public:
    static QColor commentColor();
    static QColor stringColor();
    static QColor color(ColorRole role);
    static void prepareColors();
};

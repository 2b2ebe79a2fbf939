/*
 * Keeps one shared table of colours with a slot per role, filled from the settings on the first
 * lookup and again whenever prepareColors() runs; lookups in between only index the table.
 */
#include "vintrel/SyntaxColor.h"

#include "pavisk/Defaults.h"
#include "pavisk/PrefsForms.h"

#include <array>

namespace {

// A role numbered above comment would index past the array.
constexpr size_t roleCount = size_t(ColorRole::comment) + 1;

struct Palette {
    bool prepared = false;
    std::array<QColor, roleCount> colors;
};

Palette &storage() {
    static Palette shared;
    return shared;
}

} // namespace

QColor SyntaxColor::commentColor() {
    return color(ColorRole::comment);
}

QColor SyntaxColor::stringColor() {
    return color(ColorRole::string);
}

QColor SyntaxColor::color(ColorRole role) {
    if (!storage().prepared)
        prepareColors();
    return storage().colors[size_t(role)];
}

void SyntaxColor::prepareColors() {
    Palette &palette = storage();
    for (size_t i = 0; i < roleCount; ++i)
        palette.colors[i] = Prefs::color(Defaults().colorArrayForKey(colorKey(ColorRole(i))));
    palette.prepared = true;
}

#pragma once

#include "vintrel/ColorRole.h"

#include <KSyntaxHighlighting/Theme>

// How the engine's styles map onto the theme colours. Everything that belongs to a comment
// (documentation, annotations, alerts, region markers) takes the comment role and everything that
// belongs to a string (characters, escapes, verbatim and special strings) the string role, because
// comments and strings are recognised elsewhere by exactly those two colours. Numbers are values
// beside variables; errors and the definitions' own extra styles stand out as attributes do. Only
// plain text and operators keep the text colour, as in most editors. Colours hard-coded in a
// definition are never consulted.
class StyleRoles {
public:
    static ColorRole roleForStyle(KSyntaxHighlighting::Theme::TextStyle style);
};

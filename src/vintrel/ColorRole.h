#pragma once

#include "pavisk/Prefs.h"

#include <QString>

// What a coloured stretch of text is, named after the theme colour it takes. Text that no run
// covers takes the text colour.
enum class ColorRole : quint8 {
    text,
    keyword,
    command,
    instruction,
    api,
    variable,
    attribute,
    string,
    comment
};

// The settings key of the role's colour.
inline QString colorKey(ColorRole role) {
    switch (role) {
    case ColorRole::keyword:
        return Prefs::Color::keyword;
    case ColorRole::command:
        return Prefs::Color::command;
    case ColorRole::instruction:
        return Prefs::Color::instruction;
    case ColorRole::api:
        return Prefs::Color::api;
    case ColorRole::variable:
        return Prefs::Color::variable;
    case ColorRole::attribute:
        return Prefs::Color::attribute;
    case ColorRole::string:
        return Prefs::Color::string;
    case ColorRole::comment:
        return Prefs::Color::comment;
    case ColorRole::text:
        break;
    }
    return Prefs::Color::text;
}

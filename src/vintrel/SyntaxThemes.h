#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// The theme list a first start offers. Each theme is a dictionary of settings keys: the text
// font (a font string) and the thirteen colours (arrays of four numbers, 0...1).
class SyntaxThemes {
public:
    // The fourteen keys a theme holds, font first.
    static QStringList themeKeys();
    // Light and dark themes made from the colouring library's bundled themes, all with `textFont`.
    // The chosen themes give comments and strings colours of their own (a test holds them to it),
    // since comments and strings are recognised by colour.
    static QVariantList defaultThemes(const QString &textFont);
};

#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// The theme list a first start offers. Each theme is a dictionary of settings keys: the text
// font (a font string) and the thirteen colours (arrays of four numbers, 0...1).
class SyntaxThemes {
public:
    // A theme's name is kept under this key beside its settings; it is no setting itself.
    static inline const QString nameKey = QStringLiteral("Name");
    // What menus call the theme at `index` of the list: its name, or "Theme n" for a theme
    // stored without one.
    static QString displayName(const QVariant &theme, int index);

    // The fourteen keys a theme holds, font first.
    static QStringList themeKeys();
    // Light and dark themes made from the colouring library's bundled themes, all with `textFont`.
    // The chosen themes give comments and strings colours of their own (a test holds them to it),
    // since comments and strings are recognised by colour.
    static QVariantList defaultThemes(const QString &textFont);
};

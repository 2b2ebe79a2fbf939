#include "vintrel/SyntaxThemes.h"

#include "pavisk/Prefs.h"
#include "vintrel/SyntaxRepository_p.h"

#include <KSyntaxHighlighting/Theme>
#include <QColor>
#include <QVariantMap>

namespace {

using KSyntaxHighlighting::Theme;

// Library themes in list order (the first is the default), light and dark in pairs.
const char *const libraryThemes[] = {
    "Breeze Light",   "Breeze Dark",    "GitHub Light",  "GitHub Dark", "Solarized Light",
    "Solarized Dark", "Atom One Light", "Atom One Dark", "Monokai",     "Dracula",
};

QVariantList colorArray(const QColor &color) {
    return {color.redF(), color.greenF(), color.blueF(), color.alphaF()};
}

QColor opaque(QRgb rgb) {
    return QColor::fromRgb(rgb | 0xff000000u);
}

QVariantMap themeFrom(const Theme &theme, const QString &textFont) {
    const auto color = [&theme](Theme::TextStyle style) {
        return colorArray(opaque(theme.textColor(style)));
    };
    const auto editorColor = [&theme](Theme::EditorColorRole role) {
        return colorArray(opaque(theme.editorColor(role)));
    };
    return {
        {Prefs::textFont, textFont},
        {Prefs::Color::command, color(Theme::Function)},
        {Prefs::Color::comment, color(Theme::Comment)},
        {Prefs::Color::instruction, color(Theme::Preprocessor)},
        {Prefs::Color::keyword, color(Theme::Keyword)},
        {Prefs::Color::api, color(Theme::DataType)},
        {Prefs::Color::variable, color(Theme::Variable)},
        {Prefs::Color::string, color(Theme::String)},
        {Prefs::Color::attribute, color(Theme::Attribute)},
        {Prefs::Color::background, editorColor(Theme::BackgroundColor)},
        {Prefs::Color::text, color(Theme::Normal)},
        {Prefs::Color::invisibleText, editorColor(Theme::TabMarker)},
        {Prefs::Color::selectedText, editorColor(Theme::TextSelection)},
        {Prefs::Color::highlightLine, editorColor(Theme::CurrentLine)},
    };
}

} // namespace

QStringList SyntaxThemes::themeKeys() {
    return {Prefs::textFont,
            Prefs::Color::command,
            Prefs::Color::comment,
            Prefs::Color::instruction,
            Prefs::Color::keyword,
            Prefs::Color::api,
            Prefs::Color::variable,
            Prefs::Color::string,
            Prefs::Color::attribute,
            Prefs::Color::background,
            Prefs::Color::text,
            Prefs::Color::invisibleText,
            Prefs::Color::selectedText,
            Prefs::Color::highlightLine};
}

QVariantList SyntaxThemes::defaultThemes(const QString &textFont) {
    QVariantList themes;
    for (const char *name : libraryThemes) {
        const Theme theme = SyntaxRepository::shared().theme(QString::fromLatin1(name));
        if (theme.isValid())
            themes.append(themeFrom(theme, textFont));
    }
    // A library without these themes still gives one usable theme.
    if (themes.isEmpty())
        themes.append(themeFrom(SyntaxRepository::shared().defaultTheme(), textFont));
    return themes;
}

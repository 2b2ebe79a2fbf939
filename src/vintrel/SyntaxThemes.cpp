#include "vintrel/SyntaxThemes.h"

#include "pavisk/Prefs.h"
#include "platform/core/Localized.h"
#include "vintrel/SyntaxRepository_p.h"

#include <KSyntaxHighlighting/Theme>
#include <QColor>
#include <QVariantMap>
#include <algorithm>
#include <initializer_list>
#include <iterator>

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

// A role's colour is the library colour of the first of its styles that stands out from the text,
// comment and string colours (some themes draw keywords in the text colour and rely on bold,
// which colour runs do not carry); the first style's colour when none does.
QColor distinctColor(const Theme &theme, std::initializer_list<Theme::TextStyle> styles) {
    const QRgb plain[] = {theme.textColor(Theme::Normal), theme.textColor(Theme::Comment),
                          theme.textColor(Theme::String)};
    for (const Theme::TextStyle style : styles) {
        const QRgb rgb = theme.textColor(style);
        if (std::find(std::begin(plain), std::end(plain), rgb) == std::end(plain))
            return opaque(rgb);
    }
    return opaque(theme.textColor(*styles.begin()));
}

// A translucent editor colour as it shows over the background (the library's current-line colour
// of some themes is a faint tint of the text colour).
QColor overBackground(const Theme &theme, QRgb rgb) {
    const QColor background = opaque(theme.editorColor(Theme::BackgroundColor));
    const QColor color = QColor::fromRgba(rgb);
    const double alpha = color.alphaF();
    return QColor::fromRgbF(color.redF() * alpha + background.redF() * (1 - alpha),
                            color.greenF() * alpha + background.greenF() * (1 - alpha),
                            color.blueF() * alpha + background.blueF() * (1 - alpha));
}

// The selection, made to stand out from the current line where the library gives both one colour:
// a quarter of the way towards the text colour.
QColor selectionColor(const Theme &theme) {
    const QColor selection = overBackground(theme, theme.editorColor(Theme::TextSelection));
    if (selection != overBackground(theme, theme.editorColor(Theme::CurrentLine)))
        return selection;
    const QColor text = opaque(theme.textColor(Theme::Normal));
    return QColor::fromRgbF(selection.redF() * 0.75 + text.redF() * 0.25,
                            selection.greenF() * 0.75 + text.greenF() * 0.25,
                            selection.blueF() * 0.75 + text.blueF() * 0.25);
}

QVariantMap themeFrom(const Theme &theme, const QString &textFont) {
    const auto color = [&theme](Theme::TextStyle style) {
        return colorArray(opaque(theme.textColor(style)));
    };
    const auto editorColor = [&theme](Theme::EditorColorRole role) {
        return colorArray(overBackground(theme, theme.editorColor(role)));
    };
    return {
        {SyntaxThemes::nameKey, theme.name()},
        {Prefs::textFont, textFont},
        {Prefs::Color::command, color(Theme::Function)},
        {Prefs::Color::comment, color(Theme::Comment)},
        {Prefs::Color::instruction, color(Theme::Preprocessor)},
        {Prefs::Color::keyword,
         colorArray(distinctColor(theme, {Theme::Keyword, Theme::ControlFlow, Theme::Extension}))},
        {Prefs::Color::api, color(Theme::DataType)},
        {Prefs::Color::variable,
         colorArray(distinctColor(theme, {Theme::DecVal, Theme::Variable, Theme::Constant}))},
        {Prefs::Color::string, color(Theme::String)},
        {Prefs::Color::attribute, color(Theme::Attribute)},
        {Prefs::Color::background, editorColor(Theme::BackgroundColor)},
        {Prefs::Color::text, color(Theme::Normal)},
        {Prefs::Color::invisibleText, editorColor(Theme::TabMarker)},
        {Prefs::Color::selectedText, colorArray(selectionColor(theme))},
        {Prefs::Color::highlightLine, editorColor(Theme::CurrentLine)},
    };
}

} // namespace

QString SyntaxThemes::displayName(const QVariant &theme, int index) {
    const QVariant name = theme.toMap().value(nameKey);
    if (name.userType() == QMetaType::QString && !name.toString().trimmed().isEmpty())
        return name.toString();
    return LString(QStringLiteral("Theme %1")).arg(index + 1);
}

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

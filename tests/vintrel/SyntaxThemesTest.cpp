/*
 * Checks the theme list that SyntaxThemes::defaultThemes builds around a given font, reading each
 * theme as a QVariantMap from preference key to value. Colours are lists of four numbers in that
 * map, and colorOf turns them into QColor so that the tests can compare them and measure their
 * lightness. The first test settles the shape of the maps; the later ones rely on that shape and
 * look at contrasts between colours and at names. Each loop traces the theme's index, so a failure
 * tells which theme broke the rule.
 */
#include "vintrel/SyntaxThemes.h"

#include "pavisk/Prefs.h"

#include <QColor>
#include <QSet>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace {

// A value that does not hold exactly four entries gives an invalid QColor. Two invalid colours
// compare equal, so EXPECT_NE also fails when both colours are missing from a theme.
QColor colorOf(const QVariant &value) {
    const QVariantList array = value.toList();
    if (array.size() != 4)
        return {};
    return QColor::fromRgbF(array[0].toDouble(), array[1].toDouble(), array[2].toDouble(),
                            array[3].toDouble());
}

} // namespace

TEST(SyntaxThemes, DefaultThemesHoldTheFontAndThirteenColors) {
    const QString font = QStringLiteral("DejaVu Sans Mono 13");
    const QVariantList themes = SyntaxThemes::defaultThemes(font);
    ASSERT_GE(themes.size(), 6);
    QStringList keys = SyntaxThemes::themeKeys();
    ASSERT_EQ(keys.size(), 14);
    // List comparison depends on order, so both key lists are sorted before they meet below.
    keys.sort();
    int light = 0;
    int dark = 0;
    for (int i = 0; i < themes.size(); ++i) {
        SCOPED_TRACE(i);
        const QVariantMap theme = themes[i].toMap();
        QStringList themeKeys = theme.keys();
        // The name is an extra entry beside the fourteen keys. removeOne does nothing when it is
        // absent, so this check does not demand a name.
        themeKeys.removeOne(SyntaxThemes::nameKey);
        themeKeys.sort();
        EXPECT_EQ(themeKeys, keys);
        EXPECT_EQ(theme.value(Prefs::textFont).toString(), font);
        for (const QString &key : keys) {
            // The font is a string and was compared above; the remaining keys must hold colours.
            if (key == Prefs::textFont)
                continue;
            const QVariantList array = theme.value(key).toList();
            ASSERT_EQ(array.size(), 4) << key.toStdString();
            for (const QVariant &component : array) {
                EXPECT_GE(component.toDouble(), 0.0);
                EXPECT_LE(component.toDouble(), 1.0);
            }
        }
        (colorOf(theme.value(Prefs::Color::background)).lightnessF() > 0.5 ? light : dark)++;
    }
    // A background lightness of exactly 0.5 counts as dark, as only values above it add to light.
    EXPECT_GE(light, 2);
    EXPECT_GE(dark, 2);
}

// Comments and strings are recognised by their colour, so no other syntax colour may equal them.
TEST(SyntaxThemes, CommentAndStringColorsAreUniqueInEveryTheme) {
    const QStringList others{Prefs::Color::command, Prefs::Color::instruction, Prefs::Color::keyword,
                             Prefs::Color::api,     Prefs::Color::variable,    Prefs::Color::attribute,
                             Prefs::Color::text};
    // An empty font will do, because only colours are read from these themes.
    const QVariantList themes = SyntaxThemes::defaultThemes(QString());
    for (int i = 0; i < themes.size(); ++i) {
        SCOPED_TRACE(i);
        const QVariantMap theme = themes[i].toMap();
        const QColor comment = colorOf(theme.value(Prefs::Color::comment));
        const QColor string = colorOf(theme.value(Prefs::Color::string));
        // Neither of these two is in the list of others, so the pair needs its own check.
        EXPECT_NE(comment, string);
        for (const QString &key : others) {
            const QColor color = colorOf(theme.value(key));
            EXPECT_NE(color, comment) << key.toStdString();
            EXPECT_NE(color, string) << key.toStdString();
        }
    }
}

// Some library themes draw keywords in the text colour (they rely on bold): ours must not.
TEST(SyntaxThemes, KeywordAndNumberColorsStandOutFromTheTextInEveryTheme) {
    const QVariantList themes = SyntaxThemes::defaultThemes(QString());
    for (int i = 0; i < themes.size(); ++i) {
        SCOPED_TRACE(i);
        const QVariantMap theme = themes[i].toMap();
        const QColor text = colorOf(theme.value(Prefs::Color::text));
        EXPECT_NE(colorOf(theme.value(Prefs::Color::keyword)), text);
        EXPECT_NE(colorOf(theme.value(Prefs::Color::variable)), text);
    }
}

// A selection on the current line must show, and the current line must not hide its text.
TEST(SyntaxThemes, EveryThemeHasANameAndASelectionThatStandsOutFromTheCurrentLine) {
    const QVariantList themes = SyntaxThemes::defaultThemes(QString());
    QStringList names;
    for (int i = 0; i < themes.size(); ++i) {
        SCOPED_TRACE(i);
        const QVariantMap theme = themes[i].toMap();
        // The index goes along because displayName falls back on it when the theme has no usable
        // name.
        names << SyntaxThemes::displayName(theme, i);
        const QColor selection = colorOf(theme.value(Prefs::Color::selectedText));
        const QColor line = colorOf(theme.value(Prefs::Color::highlightLine));
        const QColor background = colorOf(theme.value(Prefs::Color::background));
        const QColor text = colorOf(theme.value(Prefs::Color::text));
        EXPECT_NE(selection, line);
        EXPECT_NE(selection, background);
        // The current line stays on the background's side of the text: as light or as dark.
        EXPECT_EQ(line.lightnessF() > text.lightnessF(), background.lightnessF() > text.lightnessF());
    }
    // The first place matters: SyntaxHelper::addToDefaults registers this theme's font and colours
    // as the defaults.
    EXPECT_EQ(names.first(), QStringLiteral("Breeze Light"));
    EXPECT_TRUE(names.contains(QStringLiteral("Dracula")));
    // The set drops duplicates, so its size falls below the list's as soon as two themes share a
    // name.
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size()) << "each its own name";
    // A theme stored without a name, or with one of another type, is called by its place.
    EXPECT_EQ(SyntaxThemes::displayName(QVariantMap(), 2), QStringLiteral("Theme 3"));
    // The number 7 could be converted to the text "7", but it must not become the name. Places are
    // counted from one, so index 0 gives "Theme 1".
    EXPECT_EQ(SyntaxThemes::displayName(QVariantMap{{SyntaxThemes::nameKey, 7}}, 0),
              QStringLiteral("Theme 1"));
}

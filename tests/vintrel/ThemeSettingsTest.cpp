/*
 * Follows a theme from the default list into Defaults and on to the colours that SyntaxColor hands
 * out. SyntaxHelper::addToDefaults fills a map of default values, insertCurrentTheme copies the
 * chosen theme's entries to their own keys, and SyntaxColor::prepareColors then reads those keys.
 * Defaults is shared between tests, so the fixture clears the keys they use before and after each
 * one.
 */
#include "pavisk/Defaults.h"
#include "pavisk/Prefs.h"
#include "pavisk/PrefsForms.h"
#include "vintrel/SyntaxColor.h"
#include "vintrel/SyntaxHelper.h"
#include "vintrel/SyntaxThemes.h"

#include <gtest/gtest.h>

namespace {

const QStringList settingsKeys = SyntaxThemes::themeKeys() + QStringList{Prefs::themes, Prefs::currentTheme};

// Same four-number form as a stored colour, with full opacity.
QVariantList rgb(double red, double green, double blue) {
    return {red, green, blue, 1.0};
}

// Two small themes; the second carries an entry that is no theme key.
QVariantList twoThemes() {
    QVariantMap first{{Prefs::textFont, QStringLiteral("DejaVu Sans Mono 13")}};
    QVariantMap second{{Prefs::textFont, QStringLiteral("DejaVu Sans Mono 20")},
                       {QStringLiteral("ShowLineNumbers"), false}};
    // The first theme key is the font, which is already set; mid(1) skips it so that no colour
    // overwrites it.
    for (const QString &key : SyntaxThemes::themeKeys().mid(1)) {
        first.insert(key, rgb(0.1, 0.2, 0.3));
        second.insert(key, rgb(0.9, 0.8, 0.7));
    }
    // Comment and string get colours of their own, so a mix-up with the other roles shows in the
    // test.
    second.insert(Prefs::Color::comment, rgb(0.0, 0.5, 0.0));
    second.insert(Prefs::Color::string, rgb(0.5, 0.0, 0.0));
    return {first, second};
}

class ThemeSettings : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear() {
        // "ShowLineNumbers" is no theme key, so it has to be added to the list by hand.
        for (const QString &key : settingsKeys + QStringList{QStringLiteral("ShowLineNumbers")})
            Defaults().removeObjectForKey(key);
    }
};

} // namespace

TEST_F(ThemeSettings, AddToDefaultsRegistersTheListAndTheFirstTheme) {
    QVariantMap defaults{{QStringLiteral("TabWidth"), 4}, {Prefs::currentTheme, 2}};
    SyntaxHelper::addToDefaults(defaults);
    const QVariantList themes = SyntaxThemes::defaultThemes(Prefs::string(Prefs::defaultFont()));
    EXPECT_EQ(defaults.value(Prefs::themes).toList(), themes);
    EXPECT_EQ(defaults.value(QStringLiteral("TabWidth")), QVariant(4));
    // Entries already in the map survive. The index stays 2, yet the font and colours below come
    // from the first theme, not the third.
    EXPECT_EQ(defaults.value(Prefs::currentTheme), QVariant(2));
    for (const QString &key : SyntaxThemes::themeKeys())
        EXPECT_EQ(defaults.value(key), themes.first().toMap().value(key)) << key.toStdString();
    // Two entries were there before, one is the theme list, and the rest are the theme keys: 2 + 1
    // + 14 = 17.
    EXPECT_EQ(defaults.size(), 2 + 1 + SyntaxThemes::themeKeys().size());
}

TEST_F(ThemeSettings, InsertCurrentThemeCopiesOnlyTheFontAndColors) {
    Defaults().setObject(twoThemes(), Prefs::themes);
    Defaults().setInteger(1, Prefs::currentTheme);
    SyntaxHelper::insertCurrentTheme();
    const QVariantMap second = twoThemes().at(1).toMap();
    for (const QString &key : SyntaxThemes::themeKeys())
        EXPECT_EQ(Defaults().objectForKey(key), second.value(key)) << key.toStdString();
    // The theme holds false for this key, so the test asks whether the key exists at all; reading
    // it as a bool could not tell a copied false from a missing value.
    EXPECT_FALSE(Defaults().objectForKey(QStringLiteral("ShowLineNumbers")).isValid());

    // insertCurrentTheme only writes settings; the colours are read from them by this call.
    SyntaxColor::prepareColors();
    EXPECT_EQ(SyntaxColor::commentColor(), Prefs::color(rgb(0.0, 0.5, 0.0)));
    EXPECT_EQ(SyntaxColor::stringColor(), Prefs::color(rgb(0.5, 0.0, 0.0)));
    EXPECT_EQ(SyntaxColor::color(ColorRole::keyword), Prefs::color(rgb(0.9, 0.8, 0.7)));
}

TEST_F(ThemeSettings, InsertCurrentThemeIgnoresBadListsAndIndexes) {
    const struct {
        const char *name;
        QVariant themes;
        qint64 index;
    } cases[] = {
        {"index past the end", twoThemes(), 2},
        {"negative index", twoThemes(), -1},
        {"not a list", QStringLiteral("themes"), 0},
        {"list with a non-dictionary", QVariantList{twoThemes().at(0), 3}, 0},
    };
    // Index 2 is just past the end of a list of two. In the last row index 0 points at a good
    // theme, but the 3 beside it makes the whole list unusable.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Defaults().setObject(c.themes, Prefs::themes);
        Defaults().setInteger(c.index, Prefs::currentTheme);
        // A marker font that neither theme has: if it is still there afterwards, nothing was
        // copied over it.
        Defaults().setString(QStringLiteral("Keep 9"), Prefs::textFont);
        SyntaxHelper::insertCurrentTheme();
        EXPECT_EQ(Defaults().stringForKey(Prefs::textFont), QStringLiteral("Keep 9"));
        EXPECT_FALSE(Defaults().objectForKey(Prefs::Color::comment).isValid());
    }
}

TEST_F(ThemeSettings, ColorsChangeOnlyWhenPrepared) {
    Defaults().setObject(rgb(0.0, 0.0, 1.0), Prefs::Color::comment);
    SyntaxColor::prepareColors();
    EXPECT_EQ(SyntaxColor::commentColor(), Prefs::color(rgb(0.0, 0.0, 1.0)));
    Defaults().setObject(rgb(1.0, 0.0, 0.0), Prefs::Color::comment);
    // The new setting is stored but the old blue is still returned, since the colour changes only
    // at the next prepareColors.
    EXPECT_EQ(SyntaxColor::commentColor(), Prefs::color(rgb(0.0, 0.0, 1.0)));
    SyntaxColor::prepareColors();
    EXPECT_EQ(SyntaxColor::commentColor(), Prefs::color(rgb(1.0, 0.0, 0.0)));
}

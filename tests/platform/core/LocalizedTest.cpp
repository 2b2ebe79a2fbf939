/*
 * Checks the lookup of translated strings, the filling of their placeholders and the formatting of
 * numbers. Translator and default locale are global to the process, so the tests that change them
 * set them back at the end.
 */
#include "platform/core/Localized.h"

#include "support/QtPrinters.h"
#include "support/TableTranslator.h"

#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

TEST(LocalizedTest, TranslatesOrKeepsTheLiteral) {
    EXPECT_EQ(LString("Close"), "Close");
    TableTranslator translator(
        {{"Close", "Schließen"}, {"Found %@ matches for search-string %@", "%@ Treffer für %@"}});
    QCoreApplication::installTranslator(&translator);
    EXPECT_EQ(LString("Close"), "Schließen");
    EXPECT_EQ(LString("Untranslated \u2026"), "Untranslated \u2026");
    // The format is looked up with its placeholders still in it, and the values are filled into
    // the translation afterwards.
    EXPECT_EQ(LFString("Found %@ matches for search-string %@", LInt(3), "a b"), "3 Treffer für a b");
    QCoreApplication::removeTranslator(&translator);
}

TEST(LocalizedTest, FillsPlaceholdersInOrder) {
    // All formats get the same arguments 2, x and y. Each known placeholder takes the next one
    // whatever its letter, so "%d" may receive x. "%%" becomes a percent sign and uses up no
    // argument, and placeholders without an argument stay as they are.
    const struct {
        QString format;
        QString expected;
    } cases[] = {
        {"Replaced %@ occurrences of %@ with %@", "Replaced 2 occurrences of x with y"},
        {"Line %ld of %d", "Line 2 of x"},
        {"%lu%%, %i, %zd", "2%, x, y"},
        {"Too few: %@ %@ %@ %@", "Too few: 2 x y %@"},
        {"Untouched %s %5d %", "Untouched %s %5d %"},
        {"%%p and %%d stay", "%p and %d stay"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        EXPECT_EQ(LFString(c.format, 2, QStringLiteral("x"), "y"), c.expected);
    }
}

TEST(LocalizedTest, NumbersUseTheUserLocale) {
    EXPECT_EQ(LInt(1234567), "1,234,567");
    EXPECT_EQ(LInt(-42), "-42");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(LInt(1234567), "1.234.567");
    // Without this, later tests in the same process would get German digit grouping.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

} // namespace

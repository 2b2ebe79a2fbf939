/*
 * Checks three whitespace commands: removing trailing blanks, and turning indentation from spaces
 * into tabs and back. With a mere caret they work on the whole text, with a selection on its
 * lines, and the caret or selection has to follow the changed text.
 */
#include "pavisk/WhitespaceCommands.h"

#include "CommandHarness.h"

#include <gtest/gtest.h>

TEST(WhitespaceCommands, RemovesTrailingBlanks) {
    expectCases(WhitespaceCommands::removeNeedlessWhitespaceRegion,
                WhitespaceCommands::removeNeedlessWhitespace,
                {
                    {"whole text, caret follows", "a  \nb\t|", "a\nb|"},
                    {"selected CRLF lines only", "a \r\n[b \r\n]c ", "a \r\n[b\r\n]c "},
                    {"no-break space before a line separator", "x\u00A0\u2028y|", "x\u2028y|"},
                    {"nothing to remove", "a\nb|", ""},
                });
}

TEST(WhitespaceCommands, SpacesToTabRebuildsIndentation) {
    const QString four = QStringLiteral("    ");
    expectCases(WhitespaceCommands::spacesToTabRegion,
                [&](QStringView r, Range s) { return WhitespaceCommands::spacesToTab(r, s, four); },
                {
                    {"whole text; a short indent stays", "        a\n  b|", "\t\ta\n  b|"},
                    {"space before a tab fills its stop", " \tx|", "\tx|"},
                    {"selected CRLF lines", "[    a\r\n    b]\r\n    c", "[\ta\r\n\tb]\r\n    c"},
                    {"nothing to change", "\ta|", ""},
                });
    // An empty indentation string gives no tab width to work with, so no edit is expected.
    EXPECT_EQ(
        runCommand("    a|", WhitespaceCommands::spacesToTabRegion,
                   [](QStringView r, Range s) { return WhitespaceCommands::spacesToTab(r, s, QString()); }),
        QString());
}

TEST(WhitespaceCommands, TabToSpacesUsesTabStops) {
    const QString two = QStringLiteral("  ");
    expectCases(WhitespaceCommands::tabToSpacesRegion,
                [&](QStringView r, Range s) { return WhitespaceCommands::tabToSpaces(r, s, two); },
                {
                    {"whole text", "\ta\n \tb|", "  a\n  b|"},
                    {"last line without terminator", "x\r\n[\t\ty]", "x\r\n[    y]"},
                    {"tabs inside a line stay", "a\tb|", ""},
                });
    EXPECT_EQ(
        runCommand("\ta|", WhitespaceCommands::tabToSpacesRegion,
                   [](QStringView r, Range s) { return WhitespaceCommands::tabToSpaces(r, s, QString()); }),
        QString());
}

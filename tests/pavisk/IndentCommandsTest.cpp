/*
 * Runs the two indent shifts over marked texts, checking both the changed lines and where the
 * caret or selection lands.
 */
#include "pavisk/IndentCommands.h"

#include "CommandHarness.h"

#include <gtest/gtest.h>

TEST(IndentCommands, ShiftRightIndentsEveryLineWithContent) {
    const QString tab = QStringLiteral("\t");
    // A caret after the insertion moves with its text, from offset 2 to 3 in the first case, while
    // a selection starting at the line start stays there and grows over the new tab.
    expectCases(IndentCommands::shiftRightRegion,
                [&](QStringView r, Range s) { return IndentCommands::shiftRight(r, s, tab); },
                {
                    {"caret line, caret follows", "ab|c", "\tab|c"},
                    {"selection from a line start takes the indent in", "[a\n\nb]\nc", "[\ta\n\n\tb]\nc"},
                    {"CRLF selection inside lines", "x\r\na[b\r\nc]d", "x\r\n\ta[b\r\n\tc]d"},
                    {"the empty line after a final terminator", "a\n|", "a\n\t|"},
                    {"the line after a selection's end is not touched", "[a\nb\n]c", "[\ta\n\tb\n]c"},
                });
    // An empty indent changes nothing, so there is no edit.
    EXPECT_EQ(runCommand("a|", IndentCommands::shiftRightRegion,
                         [](QStringView r, Range s) { return IndentCommands::shiftRight(r, s, QString()); }),
              QString());
}

TEST(IndentCommands, ShiftLeftRemovesOneLevel) {
    // At a width of 4, six leading blanks become two, and a line with only two loses both. A caret
    // within the removed blanks lands at the line start.
    expectCases(IndentCommands::shiftLeftRegion,
                [](QStringView r, Range s) { return IndentCommands::shiftLeft(r, s, false, 4); },
                {
                    {"one tab", "\t\tab|", "\tab|"},
                    {"up to the indent width of spaces, caret line only", "  a\n      b|", "  a\n  b|"},
                    {"selected CRLF lines", "[  a\r\n\tb]", "[a\r\nb]"},
                    {"caret inside the removed blanks", "  |  a", "|a"},
                    {"no indentation", "a\n|b", ""},
                });
    // With the flag set, a selection widens to whole lines, including the last terminator: it ends
    // just before "c".
    expectCases(IndentCommands::shiftLeftRegion,
                [](QStringView r, Range s) { return IndentCommands::shiftLeft(r, s, true, 4); },
                {
                    {"select covers the shifted lines", "  [a\n  b]\nc", "[a\nb\n]c"},
                    {"a caret is not turned into a selection", "  a|", "a|"},
                });
}

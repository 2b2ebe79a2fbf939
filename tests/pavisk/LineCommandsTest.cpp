/*
 * Runs the line commands over tables of marked strings, in which | is the caret and [ ] encloses
 * the selection. Each test hands expectCases a region, the command and its cases, and an empty
 * result stands for a command that finds nothing to change. Much of the data is about terminators:
 * which one a moved, copied or dropped line ends up with.
 */
#include "pavisk/LineCommands.h"

#include "CommandHarness.h"

#include <gtest/gtest.h>

// Lines change places while terminators keep theirs. In "b\r\nc\na" the slots are CRLF, LF and
// none, so the sorted lines a, b, c come out as "a\r\nb\nc".
TEST(LineCommands, SortsByLocaleCollationKeepingTerminatorSlots) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The lambda binds the direction and a fixed locale, so the expected order does not depend on
    // the machine's own locale.
    expectCases(LineCommands::sortRegion,
                [&](QStringView r, Range s) { return LineCommands::sort(r, s, false, english); },
                {
                    {"no selection sorts everything, caret stays", "b\nc\na|", "a\nb\nc|"},
                    {"selection sorts only its lines", "z\n[c\nb\n]a", "z\n[b\nc\n]a"},
                    {"CRLF text ending in a terminator", "b\r\na\r\n|", "a\r\nb\r\n|"},
                    {"mixed terminators stay in place", "|b\r\nc\na", "|a\r\nb\nc"},
                    {"numbers by value", "[x10\nx9\nx100]", "[x9\nx10\nx100]"},
                    {"accents collate beside their letter", "[f\n\u00E9\ne]", "[e\n\u00E9\nf]"},
                    {"already sorted", "[a\nb]", ""},
                    {"one line", "b|", ""},
                });
}

// A plain character comparison would put x10 before x9, because '1' sorts before '9'; the C locale
// has to compare the numbers by value as well.
TEST(LineCommands, SortsNumbersByValueInTheCLocale) {
    expectCases(LineCommands::sortRegion,
                [](QStringView r, Range s) { return LineCommands::sort(r, s, false, QLocale::c()); },
                {{"numbers by value", "[x10\nx9]", "[x9\nx10]"}});
}

TEST(LineCommands, SortsDescending) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    expectCases(LineCommands::sortRegion,
                [&](QStringView r, Range s) { return LineCommands::sort(r, s, true, english); },
                {
                    {"reverse", "[a\nc\nb]", "[c\nb\na]"},
                    {"last terminator stays last", "[b\na\nc\u2028]", "[c\nb\na\u2028]"},
                });
}

// Dropping the later a and b also drops the LF behind the kept b, so the text still ends without a
// terminator. In the selection case the last a equals a kept line but lies outside the region and
// stays.
TEST(LineCommands, UniqueKeepsFirstOccurrence) {
    expectCases(LineCommands::uniqueRegion, LineCommands::unique,
                {
                    {"whole text, last line keeps having no terminator", "a\nb\na\nb|", "a\nb|"},
                    {"selection only", "x\n[a\na\n]a", "x\n[a\n]a"},
                    {"CRLF", "a\r\na\r\n|", "a\r\n|"},
                    {"nothing repeated", "a\nb|", ""},
                });
}

// The caret ends up in the lower copy: in "abc\nd" it moves from offset 2 to 6, the length of the
// line with its LF. A last line has no terminator to copy, so one is taken from the text, or LF if
// the text has none.
TEST(LineCommands, DuplicatesLineOrSelection) {
    expectCases(LineCommands::duplicateLineRegion, LineCommands::duplicateLine,
                {
                    {"caret line copied below, caret follows", "ab|c\nd", "abc\nab|c\nd"},
                    {"last line borrows the CRLF of the text", "a\r\nb|", "a\r\nb\r\nb|"},
                    {"single line gets LF", "x|", "x\nx|"},
                    {"selection copied behind itself", "a[bc]d", "abc[bc]d"},
                    {"selected whole lines come out as lines", "[a\nb\n]c", "a\nb\n[a\nb\n]c"},
                });
}

TEST(LineCommands, MovesLinesUp) {
    expectCases(LineCommands::moveUpRegion, LineCommands::moveUp,
                {
                    {"caret line", "a\nb|\nc", "b|\na\nc"},
                    {"first line stays", "a|\nb", ""},
                    {"last line without terminator trades CRLF", "a\r\nb|", "b|\r\na"},
                    {"selected lines move together", "x\n[a\nb]\nc", "[a\nb]\nx\nc"},
                    {"line separator", "a\u2028b|", "b|\u2028a"},
                });
}

// The empty line behind a final terminator does not count as a neighbour to swap with, so b in
// "a\nb\n" is already last.
TEST(LineCommands, MovesLinesDown) {
    expectCases(LineCommands::moveDownRegion, LineCommands::moveDown,
                {
                    {"caret line", "a|\nb\nc", "b\na|\nc"},
                    {"last line stays", "a\nb|", ""},
                    {"before a last line without terminator", "a|\r\nb", "b\r\na|"},
                    {"the empty line after a final terminator is no line", "a\nb|\n", ""},
                    {"selected lines move together", "[a\nb]\nc\n", "c\n[a\nb]\n"},
                });
}

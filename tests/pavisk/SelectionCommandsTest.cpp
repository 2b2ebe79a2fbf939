/*
 * Checks the selection commands, which return a range to select and edit nothing. select parses
 * the marked text, gives the command its region alone, and marks the returned range in the whole
 * text for comparison.
 */
#include "pavisk/SelectionCommands.h"

#include "CommandHarness.h"

#include <gtest/gtest.h>

namespace {

// The marked text with the selection the command chose, or "" when it chose none.
QString select(const QString &marked, TextRegion region,
               const std::function<std::optional<Range>(QStringView, Range)> &command) {
    const MarkedText input = parseMarked(marked);
    // The command counts offsets from the start of its region, so the selection is shifted down by
    // that start before the call and the result shifted up by it afterwards. For a region starting
    // at 3, a selection at 3 is passed as 0.
    const Range extracted = TextRegions::regionRange(region, input.selection, input.text);
    const std::optional<Range> chosen =
        command(QStringView(input.text).mid(extracted.location, extracted.length),
                {input.selection.location - extracted.location, input.selection.length});
    if (!chosen)
        return QString();
    return withMarks(input.text, {extracted.location + chosen->location, chosen->length});
}

} // namespace

TEST(SelectionCommands, SelectLineGrowsLineByLine) {
    // selectLine returns a plain range; wrapping it in an optional fits it to the signature select
    // expects.
    const auto selectLine = [](QStringView r, Range s) {
        return std::optional(SelectionCommands::selectLine(r, s));
    };
    for (const CommandCase &c : std::initializer_list<CommandCase>{
             {"caret line with its terminator", "a|b\ncd", "[ab\n]cd"},
             {"whole lines take the next one", "[ab\n]cd\r\nef", "[ab\ncd\r\n]ef"},
             {"partial lines become whole", "a[b\nc]d", "[ab\ncd]"},
             {"nothing follows the last line", "ab\n[cd]", "ab\n[cd]"},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(select(c.before, SelectionCommands::selectLineRegion, selectLine), c.after);
    }
}

// A caret touching a word selects the word, otherwise the line. Once whole lines are selected the
// command returns nothing, which leaves selecting everything to its caller.
TEST(SelectionCommands, SelectMoreGoesFromWordToLineToAll) {
    for (const CommandCase &c : std::initializer_list<CommandCase>{
             {"word around the caret", "x\nhe|llo world", "x\n[hello] world"},
             {"word ending at the caret", "hello| world", "[hello] world"},
             {"no word at the caret: the line", "a, |, b\r\nc", "[a, , b\r\n]c"},
             {"a word becomes its line", "[hello] world\nx", "[hello world\n]x"},
             {"whole lines: the caller selects all", "[hello world\n]x", ""},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(select(c.before, SelectionCommands::selectMoreRegion, SelectionCommands::selectMore),
                  c.after);
    }
}

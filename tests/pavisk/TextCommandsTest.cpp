/*
 * Runs the text commands on a real BasicTextView with an undo manager, where the tests of the
 * single command groups work on plain strings. Each case sets a marked text, runs the command and
 * compares text and selection together, then goes through undo and redo. The cases are therefore
 * few per command and aim at what the view adds: applying the edit, placing the selection and
 * recording one undo step. Commands that only select and a view that refuses edits have tests of
 * their own.
 */
#include "pavisk/TextCommands.h"

#include "CommandHarness.h"
#include "pavisk/BasicTextView.h"
#include "platform/core/UndoManager.h"
#include "support/QtPrinters.h"

#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>

namespace {

using ViewCommand = std::function<void(BasicTextView *)>;

struct ViewCase {
    const char *name;
    ViewCommand command;
    QString before;
    QString after; // "" when nothing changes
};

class TextCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { view.setUndoManager(&undo); }

    void setMarked(const QString &marked) {
        const MarkedText parsed = parseMarked(marked);
        view.setString(parsed.text);
        // The selection is set after the string because its offsets refer to the new text.
        view.setSelectedRange(parsed.selection);
        // Clears whatever the setup recorded, so that canUndo later speaks for the command alone.
        undo.removeAllActions();
    }
    QString marked() const { return withMarks(view.string(), view.selectedRange()); }

    // Each command must leave the marked result and be one undo step that brings the text and the
    // selection back exactly; a command that changes nothing adds no step.
    void expectCases(std::initializer_list<ViewCase> cases) {
        for (const ViewCase &c : cases) {
            SCOPED_TRACE(c.name);
            setMarked(c.before);
            c.command(&view);
            // With nothing changed there is no step to undo or redo, so the case ends after
            // checking that.
            if (c.after.isEmpty()) {
                EXPECT_EQ(marked(), c.before);
                EXPECT_EQ(undo.canUndo(), false);
                continue;
            }
            EXPECT_EQ(marked(), c.after);
            undo.undo();
            EXPECT_EQ(marked(), c.before);
            // After a single undo nothing may be left; a command that recorded two steps would
            // fail here.
            EXPECT_EQ(undo.canUndo(), false);
            // marked() includes the selection, so redo has to bring that back as well as the text.
            undo.redo();
            EXPECT_EQ(marked(), c.after);
        }
    }

    // Declared before the view, which is given its address in SetUp, so that it is destroyed after
    // the view.
    UndoManager undo;
    BasicTextView view;
};

// A ViewCommand receives the view and nothing else, so commands with further arguments are wrapped
// in lambdas that fix them.
const ViewCommand sortUp = [](BasicTextView *v) { Text::sort(v); };
const ViewCommand sortDown = [](BasicTextView *v) { Text::sort(v, true); };

TEST_F(TextCommandsTest, LineCommands) {
    expectCases({
        {"sort without selection sorts all", sortUp, "b\nc\na|", "a\nb\nc|"},
        {"sort a selection in the middle", sortUp, "z\n[c\nb\n]a", "z\n[b\nc\n]a"},
        {"sort CRLF descending", sortDown, "a\r\nc\r\nb|", "c\r\nb\r\na|"},
        {"unique, last line without terminator", Text::unique, "a\nb\na\nb|", "a\nb|"},
        {"unique of selected CRLF lines", Text::unique, "x\r\n[a\r\na\r\n]a", "x\r\n[a\r\n]a"},
        {"duplicate the caret's line", Text::duplicateLine, "x\nab|c\nd", "x\nabc\nab|c\nd"},
        {"duplicate a CRLF last line", Text::duplicateLine, "a\r\nb|", "a\r\nb\r\nb|"},
        {"move selected lines up", Text::moveUp, "a\n[b\nc]\nd", "[b\nc]\na\nd"},
        {"move up on the first line", Text::moveUp, "a|\nb", ""},
        {"move down onto the unterminated last line", Text::moveDown, "a|\nb", "b\na|"},
        {"move down on the last line", Text::moveDown, "a\r\nb|", ""},
    });
}

// Empty lines get no indent, which keeps shifting right from creating trailing blanks. Shifting
// left removes one tab or up to four spaces, so a line with just two spaces loses both.
TEST_F(TextCommandsTest, IndentCommands) {
    const ViewCommand tab = [](BasicTextView *v) { Text::shiftRight(v, "\t"); };
    const ViewCommand left = [](BasicTextView *v) { Text::shiftLeft(v); };
    // The second argument widens the selection to the whole shifted lines: it began behind a and
    // afterwards begins in front of it.
    const ViewCommand leftSelecting = [](BasicTextView *v) { Text::shiftLeft(v, true); };
    expectCases({
        {"right at a caret", tab, "x\na|b", "x\n\ta|b"},
        {"right over lines skips empty ones", tab, "[a\n\nb]", "[\ta\n\n\tb]"},
        {"right with an empty indent", [](BasicTextView *v) { Text::shiftRight(v, ""); }, "a|", ""},
        {"left on the caret's CRLF line", left, "\ta\r\n    b|", "\ta\r\nb|"},
        {"left selecting the whole lines", leftSelecting, "\tx\n\ta[\n  b]", "\tx\n[a\nb]"},
        {"left with nothing to remove", left, "a\n|b", ""},
    });
}

// Without a selection the whole text is treated, with one just its lines, so the blank behind d
// survives.
TEST_F(TextCommandsTest, WhitespaceCommands) {
    // Four spaces make one tab. The two in front of b are fewer than the width and stay as they
    // are.
    const ViewCommand entab = [](BasicTextView *v) { Text::spacesToTab(v, "    "); };
    const ViewCommand detab = [](BasicTextView *v) { Text::tabToSpaces(v, "  "); };
    expectCases({
        {"trailing blanks of every line", Text::removeNeedlessWhitespace, "a \nb\t|", "a\nb|"},
        {"trailing blanks of selected lines", Text::removeNeedlessWhitespace, "a \n[b  \nc ]\nd ",
         "a \n[b\nc]\nd "},
        {"trailing blanks before CRLF", Text::removeNeedlessWhitespace, "a  \r\nb|", "a\r\nb|"},
        {"entab every line", entab, "    a\n  b|", "\ta\n  b|"},
        {"detab a CRLF text", detab, "\ta\r\n|", "  a\r\n|"},
        {"entab with an empty width", [](BasicTextView *v) { Text::spacesToTab(v, ""); }, "    a|", ""},
    });
}

TEST_F(TextCommandsTest, CommentCommands) {
    // The mark goes in at the smallest indent of the lines that are not empty. For " a" and "  b"
    // that is 1, giving " // a" and " //  b", so b stays one column further in. Uncommenting takes
    // the blank behind the mark away too.
    const ViewCommand comment = [](BasicTextView *v) { Text::commentOrUncomment(v, "//"); };
    expectCases({
        {"comment the caret's line", comment, "a\n  b|", "a\n  // b|"},
        {"comment selected lines at the smallest indent", comment, "[ a\n\n  b]", "[ // a\n\n //  b]"},
        {"uncomment a CRLF line", comment, "// a\r\n// b|\r\n", "// a\r\nb|\r\n"},
        {"empty comment string", [](BasicTextView *v) { Text::commentOrUncomment(v, ""); }, "a|", ""},
    });
}

// Joining removes the terminators inside the selection and puts nothing in their place, so
// "b\r\nc\nd" becomes "bcd" and stays selected.
TEST_F(TextCommandsTest, LineEndingAndTagCommands) {
    expectCases({
        {"join the selected lines", Text::removeLineEndingsInSelection, "a[b\r\nc\nd]e", "a[bcd]e"},
        {"join without selection", Text::removeLineEndingsInSelection, "a|\nb", ""},
        {"close the open tag", Text::closeTag, "<a>\r\n<b>x|\r\n", "<a>\r\n<b>x</b>|\r\n"},
        {"close with nothing open", Text::closeTag, "<a></a>|", ""},
        {"wrap in a new tag", Text::newTag, "x[y\nz]", "x<|>y\nz</>"},
        {"new tag at a caret", Text::newTag, "a\n|", "a\n<|></>"},
        {"escape for XML", Text::prepareForXML, "a\n[<b & 'c'>]", "a\n[&lt;b &amp; &apos;c&apos;&gt;]"},
        {"escape without selection", Text::prepareForXML, "<|", ""},
    });
}

TEST_F(TextCommandsTest, TransformsAndSnippets) {
    const ViewCommand upper = [](BasicTextView *v) { Text::transform(StringTransform::upperCase, v); };
    // The snippet holds a bare LF. On insertion its second line gets the two blanks that indent
    // the current line, and the LF becomes CRLF where the current line ends in one.
    const ViewCommand snippet = [](BasicTextView *v) { Text::insertSnippet("b\nc", v); };
    expectCases({
        {"upper case of a selection over lines", upper, "a[b\r\nc]d", "a[B\r\nC]d"},
        {"transform without selection", upper, "ab|", ""},
        {"snippet keeps the line's indentation", snippet, "x\n  a|", "x\n  ab\n  c|"},
        {"snippet takes the line's CRLF", snippet, "  [a]\r\n", "  b\r\n  c|\r\n"},
    });
}

// expectCases runs a command once, so these growing selections need a loop of their own, where
// each run starts from the selection the last one left.
TEST_F(TextCommandsTest, SelectionCommandsGrowStepByStep) {
    struct Step {
        const char *name;
        ViewCommand command;
        QString before;
        QStringList after; // after each run of the command
    };
    // Select line stops growing at the end of the text, so its third run repeats the second
    // result. The third run of select more covers the whole text.
    const Step steps[] = {
        {"select line", Text::selectLine, "a\nb|c\r\nd", {"a\n[bc\r\n]d", "a\n[bc\r\nd]", "a\n[bc\r\nd]"}},
        {"select more",
         Text::selectMore,
         "x\na bc|d\ny",
         {"x\na [bcd]\ny", "x\n[a bcd\n]y", "[x\na bcd\ny]"}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        setMarked(step.before);
        for (const QString &expected : step.after) {
            step.command(&view);
            EXPECT_EQ(marked(), expected);
        }
        // Moving the selection is no edit and must leave nothing to undo.
        EXPECT_EQ(undo.canUndo(), false);
    }
}

TEST_F(TextCommandsTest, RefusedChangeLeavesTextAndUndoAlone) {
    // The lines are out of order on purpose: sorting would change them, so an unchanged text shows
    // that the read-only view refused the edit.
    setMarked("b\na|");
    view.setEditable(false);
    Text::sort(&view);
    EXPECT_EQ(marked(), "b\na|");
    EXPECT_EQ(undo.canUndo(), false);
}

} // namespace

/*
 * Checks which text a double-click on a bracket selects. A table of cases is run through a real
 * mouse sequence on the fixture's view, comparing the selection and the number of beeps. A second
 * test makes sure that single and triple clicks do no matching.
 */
#include "EditorViewFixture.h"

namespace {

class BracketMatchingTest : public EditorViewFixture {};

// A double-click on the character at `at`; `coloured` is marked as a string ("s") or comment ("c").
struct BracketCase {
    // Positions are character indexes, and selected is a location and a length. A coloured range
    // of length 0 means that nothing is coloured.
    const char *name;
    const char *text;
    qint64 at;
    Range selected;
    bool beeps = false;
    Range coloured{0, 0};
    char colour = 's';
};

// In the first case the brackets of "a(b(c)d)e" are at 1, 3, 5 and 7. The nested pair at 3 and 5
// cancels out, so the partner is at 7 and the selection is 7 long. Without a partner the clicked
// bracket alone is selected, with a beep. A bracket coloured as string or comment is skipped in
// the search, and clicking on one starts no search, hence no beep.
const std::vector<BracketCase> bracketCases = {
    {.name = "opening parenthesis past a nested pair", .text = "a(b(c)d)e", .at = 1, .selected = {1, 7}},
    {.name = "closing parenthesis back past a nested pair", .text = "(x(y))", .at = 5, .selected = {0, 6}},
    {.name = "partner behind a string-coloured bracket",
     .text = "(a\")\"b)",
     .at = 0,
     .selected = {0, 7},
     .coloured = {2, 3}},
    {.name = "partner before a comment-coloured bracket",
     .text = "{ /*{*/ }",
     .at = 8,
     .selected = {0, 9},
     .coloured = {2, 5},
     .colour = 'c'},
    {.name = "square brackets", .text = "x[[]]", .at = 1, .selected = {1, 4}},
    {.name = "angle brackets", .text = "<a<b>>", .at = 0, .selected = {0, 6}},
    {.name = "no partner", .text = "(abc", .at = 0, .selected = {0, 1}, .beeps = true},
    {.name = "opening bracket as the last character",
     .text = "ab(",
     .at = 2,
     .selected = {2, 1},
     .beeps = true},
    {.name = "closing bracket at index 0", .text = ")ab", .at = 0, .selected = {0, 1}, .beeps = true},
    {.name = "bracket coloured as a comment takes the word selection",
     .text = "a (b) c",
     .at = 2,
     .selected = {2, 1},
     .coloured = {2, 3},
     .colour = 'c'},
    {.name = "a word is no bracket", .text = "abc (d)", .at = 1, .selected = {0, 3}},
};

TEST_F(BracketMatchingTest, DoubleClickSelectsTheMatchingBracket) {
    for (const BracketCase &c : bracketCases) {
        SCOPED_TRACE(c.name);
        setText(QString::fromUtf8(c.text));
        // Has to follow setText, which removes the colours.
        if (c.coloured.length > 0)
            colour(c.coloured, c.colour == 'c' ? SyntaxColor::commentColor() : SyntaxColor::stringColor());
        // The application's count keeps growing, so each case compares the difference.
        const int beeps = application.beepCount();
        doubleClick(c.at);
        EXPECT_EQ(view->selectedRange(), c.selected);
        EXPECT_EQ(application.beepCount() - beeps, c.beeps ? 1 : 0);
    }
}

// A single click, and a triple click, keep the platform's selections: no bracket is matched.
TEST_F(BracketMatchingTest, OnlyADoubleClickMatches) {
    setText(QStringLiteral("f(a b)\nnext"));
    mouse(QEvent::MouseButtonPress, 1, 5000);
    mouse(QEvent::MouseButtonRelease, 1, 5010);
    pumpTurns();
    EXPECT_EQ(view->selectedRange().length, 0);
    doubleClick(1);
    // The pair in "f(a b)" is at 1 and 5, which makes 5 characters.
    EXPECT_EQ(view->selectedRange(), Range(1, 5));
    // Three presses 20 ms apart on the same bracket select the whole line with its line end, 7
    // characters, instead of the pair.
    mouse(QEvent::MouseButtonPress, 1, 200000);
    mouse(QEvent::MouseButtonRelease, 1, 200010);
    mouse(QEvent::MouseButtonPress, 1, 200020);
    mouse(QEvent::MouseButtonRelease, 1, 200030);
    mouse(QEvent::MouseButtonPress, 1, 200040);
    mouse(QEvent::MouseButtonRelease, 1, 200050);
    pumpTurns();
    EXPECT_EQ(view->selectedRange(), Range(0, 7));
}

} // namespace

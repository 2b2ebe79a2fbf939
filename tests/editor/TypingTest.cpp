/*
 * Sends keys and direct insertions to a text view, then compares its text, selection and undo
 * steps with what is expected. One test runs a table of cases for the closing brace, Tab, Return
 * and Shift-Tab; two more cover the line ending that Return and paste use and the split into undo
 * steps. The strings carry the caret as | and a selection as [ ], which setMarked puts into the
 * view and marked reads back. Indentation preferences are shared state and have to be set before
 * the keys are sent.
 */
#include "EditorViewFixture.h"
#include "platform/text/TextStorageBase.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// One typing case: the settings, the text with its selection, what is coloured as comment ("c")
// or string ("s"), the keys, and the text with its selection afterwards. Keys: "}" the closing
// brace, "Tab", "Return", "Backtab", "Shift+Tab", or "insert }" for a caller that inserts a brace
// over the current selection as Services and commands do.
struct TypingCase {
    const char *name;
    const char *before;
    // Sent in order. The undo check runs for a single key, so a longer case tests just the state
    // after its last key.
    std::vector<const char *> keys;
    const char *after;
    bool withSpaces = false;
    // With withSpaces on, Tab after text fills up to the next multiple of this width: at 4, five
    // columns get three spaces and eight columns get four. Shifting lines adds the full width to
    // each.
    int tabWidth = 4;
    bool autoIndent = true;
    // A length of 0 colours nothing. Offsets refer to the text without its marks: {2, 4} in "  //
    // {" covers the slashes, the blank and the brace.
    Range coloured{0, 0};
    char colour = 'c';
    // The brace that flashes, when one should.
    Range flashed{Range::notFound, 0};
};

class TypingTest : public EditorViewFixture {
protected:
    // Shift-Tab has two names because it can arrive as Key_Backtab or as Key_Tab with Shift, and
    // both must outdent. FAIL leaves this function only, so after an unknown name the test goes on
    // with the next key.
    void type(const char *keyName) {
        const QString name = QString::fromUtf8(keyName);
        if (name == QLatin1String("}"))
            key(Qt::Key_BraceRight, Qt::NoModifier, name);
        else if (name == QLatin1String("Tab"))
            key(Qt::Key_Tab);
        else if (name == QLatin1String("Shift+Tab"))
            key(Qt::Key_Tab, Qt::ShiftModifier);
        else if (name == QLatin1String("Backtab"))
            key(Qt::Key_Backtab, Qt::ShiftModifier);
        else if (name == QLatin1String("Return"))
            key(Qt::Key_Return);
        else if (name == QLatin1String("insert }"))
            view->insertText(QStringLiteral("}"), view->selectedRange());
        else
            FAIL() << "unknown key " << keyName;
    }
};

// Designated initialisers must follow the order of declaration; fields left out keep their
// defaults. A brace typed on a line of blanks takes the indentation of the line holding its
// unmatched partner: below "\t{", two spaces give way to one tab. Without a partner, or with other
// characters on the line, it goes in at the caret. Return copies the leading blanks and adds a
// level after an opening brace, unless that brace is coloured as a comment or string.
const std::vector<TypingCase> typingCases = {
    // Closing brace.
    {.name = "indented brace line, caret behind four spaces",
     .before = "  {\n    |",
     .keys = {"}"},
     .after = "  {\n  }|",
     .flashed = {2, 1}},
    {.name = "indented brace line, terminator follows",
     .before = "  {\n    |\nx",
     .keys = {"}"},
     .after = "  {\n  }|\nx",
     .flashed = {2, 1}},
    {.name = "blanks after the caret follow the brace",
     .before = "{\n  |  \nx",
     .keys = {"}"},
     .after = "{\n}|  \nx",
     .flashed = {0, 1}},
    {.name = "last line without terminator",
     .before = "{\n   |",
     .keys = {"}"},
     .after = "{\n}|",
     .flashed = {0, 1}},
    {.name = "last line through an explicit replacement range",
     .before = "{\n   |",
     .keys = {"insert }"},
     .after = "{\n}|",
     .flashed = {0, 1}},
    {.name = "explicit range below an indented brace",
     .before = "\t{\n  |\n",
     .keys = {"insert }"},
     .after = "\t{\n\t}|\n",
     .flashed = {1, 1}},
    {.name = "nested pair is passed over",
     .before = "    if {\n        x {\n        }\n  |",
     .keys = {"}"},
     .after = "    if {\n        x {\n        }\n    }|",
     .flashed = {7, 1}},
    {.name = "brace inside a comment still matches",
     .before = "  // {\n|",
     .keys = {"}"},
     .after = "  // {\n  }|",
     .coloured = {2, 4},
     .flashed = {5, 1}},
    {.name = "no unmatched brace before the caret", .before = "{}\n  |", .keys = {"}"}, .after = "{}\n  }|"},
    {.name = "line with other characters", .before = "{\n  a|", .keys = {"}"}, .after = "{\n  a}|"},
    {.name = "automatic indentation off",
     .before = "  {\n    |",
     .keys = {"}"},
     .after = "  {\n    }|",
     .autoIndent = false},
    {.name = "selection is replaced like other typing",
     .before = "  {\n[    ]\n",
     .keys = {"}"},
     .after = "  {\n}|\n"},
    {.name = "two braces in a row",
     .before = "  {\n    {\n|",
     .keys = {"}", "Return", "}"},
     .after = "  {\n    {\n    }\n  }|"},

    // Tab.
    {.name = "selection from a line start shifts by a tab",
     .before = "[a\nb]",
     .keys = {"Tab"},
     .after = "[\ta\n\tb]"},
    {.name = "selection inside the leading blanks shifts",
     .before = "  [ a\nb]",
     .keys = {"Tab"},
     .after = "\t  [ a\n\tb]"},
    {.name = "shift by TabWidth spaces",
     .before = "[a\nb]",
     .keys = {"Tab"},
     .after = "[  a\n  b]",
     .withSpaces = true,
     .tabWidth = 2},
    {.name = "soft tab at column 5",
     .before = "abcde|",
     .keys = {"Tab"},
     .after = "abcde   |",
     .withSpaces = true},
    {.name = "soft tab at column 8",
     .before = "x\nabcdefgh|",
     .keys = {"Tab"},
     .after = "x\nabcdefgh    |",
     .withSpaces = true},
    {.name = "a tab counts as one column",
     .before = "\tbcde|",
     .keys = {"Tab"},
     .after = "\tbcde   |",
     .withSpaces = true},
    {.name = "soft tab replaces a selection",
     .before = "ab[cd]",
     .keys = {"Tab"},
     .after = "ab  |",
     .withSpaces = true},
    {.name = "TabWidth 0 inserts nothing",
     .before = "ab[cd]",
     .keys = {"Tab"},
     .after = "ab|",
     .withSpaces = true,
     .tabWidth = 0},
    {.name = "hard tab at a caret", .before = "ab|", .keys = {"Tab"}, .after = "ab\t|"},
    {.name = "hard tab after text moves to the selection's end",
     .before = "ab[cd]ef",
     .keys = {"Tab"},
     .after = "abcd|ef"},

    // Return.
    {.name = "after an indented opening brace",
     .before = "    x {|",
     .keys = {"Return"},
     .after = "    x {\n    \t|"},
    {.name = "after a brace at column 0", .before = "{|", .keys = {"Return"}, .after = "{\n\t|"},
    {.name = "one level of spaces",
     .before = "    {|",
     .keys = {"Return"},
     .after = "    {\n        |",
     .withSpaces = true},
    {.name = "brace coloured as a comment",
     .before = "  // {|",
     .keys = {"Return"},
     .after = "  // {\n  |",
     .coloured = {2, 4}},
    {.name = "brace coloured as a string",
     .before = "  \"{|",
     .keys = {"Return"},
     .after = "  \"{\n  |",
     .coloured = {2, 2},
     .colour = 's'},
    {.name = "after a line of blanks", .before = " \t |", .keys = {"Return"}, .after = " \t \n \t |"},
    {.name = "automatic indentation off",
     .before = "  {|",
     .keys = {"Return"},
     .after = "  {\n|",
     .autoIndent = false},

    // Shift-Tab.
    {.name = "Backtab outdents", .before = "\ta\n|\tb", .keys = {"Backtab"}, .after = "\ta\n|b"},
    {.name = "Shift with Tab outdents", .before = "    a|", .keys = {"Shift+Tab"}, .after = "a|"},
};

TEST_F(TypingTest, KeysGiveTheTextAndOneUndoRestoresIt) {
    for (const TypingCase &c : typingCases) {
        SCOPED_TRACE(c.name);
        // All cases run in one fixture, so each writes all three preferences, or it would inherit
        // those of the case before.
        Defaults().setBool(c.withSpaces, Prefs::Indent::withSpaces);
        Defaults().setInteger(c.tabWidth, Prefs::tabWidth);
        Defaults().setBool(c.autoIndent, Prefs::Indent::newLinesAutomatically);
        setMarked(QString::fromUtf8(c.before));
        // Read back from the view, so it lacks the caret and selection marks and can be compared
        // after the undo.
        const QString original = view->string();
        if (c.coloured.length > 0)
            colour(c.coloured, c.colour == 's' ? SyntaxColor::stringColor() : SyntaxColor::commentColor());
        for (const char *name : c.keys)
            type(name);
        EXPECT_EQ(marked(), QString::fromUtf8(c.after));
        if (!c.flashed.isNotFound()) {
            EXPECT_TRUE(view->findIndicator().isVisible());
            EXPECT_EQ(view->findIndicator().range(), c.flashed);
        }
        // One key must be one undo step even when it does two things, such as removing four blanks
        // and inserting an indented brace. Several keys may make several steps.
        if (c.keys.size() == 1) {
            undo.undo();
            pumpTurns();
            EXPECT_EQ(view->string(), original);
        }
    }
}

// A new line ends as the text's first line does, so an edited file keeps its line endings; a text of
// one line (a new document) gets LF. Pasted line breaks of any kind become that ending too.
TEST_F(TypingTest, ReturnAndPasteTakeTheTextsLineEnding) {
    Defaults().setBool(true, Prefs::Indent::newLinesAutomatically);
    const struct {
        const char *name;
        QString ending;
        QString text;
    } cases[] = {
        {"CRLF", QStringLiteral("\r\n"), QStringLiteral("  {\r\nx\r\n")},
        {"CR", QStringLiteral("\r"), QStringLiteral("  {\rx\r")},
        {"LF", QStringLiteral("\n"), QStringLiteral("  {\nx\n")},
        {"one line", QStringLiteral("\n"), QStringLiteral("  {")},
        // NEL ends a line but is no line ending a file's lines take.
        {"NEL first", QStringLiteral("\n"), QStringLiteral("  {\u0085x")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setText(c.text);
        view->setSelectedRange(Range(3, 0)); // after "{"
        key(Qt::Key_Return);
        // The old ending follows the new indentation. For CRLF the result is "  {\r\n
        // \t\r\nx\r\n": two blanks copied, and a tab for the brace, which presumes that withSpaces
        // is off.
        EXPECT_EQ(view->string(), QStringLiteral("  {") + c.ending + QStringLiteral("  \t") + c.text.mid(3));

        // LF, CRLF and CR are converted, while U+2028 stays. Return has already ended the first
        // line, so the one-line and NEL texts have an LF there when the paste looks.
        QGuiApplication::clipboard()->setText(QStringLiteral("a\nb\r\nc\rd\u2028e"));
        view->setSelectedRange(Range(0, 0));
        view->paste();
        const QString pasted = QStringLiteral("a") + c.ending + "b" + c.ending + "c" + c.ending + "d\u2028e";
        EXPECT_EQ(view->string().left(pasted.size() + 3 + c.ending.size()), pasted + "  {" + c.ending);
    }
}

// Text that a command or a Service puts in through the view is an undo step of its own.
TEST_F(TypingTest, InsertedTextIsAStepOfItsOwn) {
    setMarked(QStringLiteral("  x|"));
    key(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // No turn of the event loop passes after the typed letter, so the insertion itself has to end
    // the typing step.
    view->insertText(QStringLiteral("Service"), view->selectedRange());
    pumpTurns();
    view->insertNewline();
    pumpTurns();
    EXPECT_EQ(marked(), QStringLiteral("  xaService\n  |"));
    // Takes back the line break together with the two blanks copied after it.
    undo.undo();
    EXPECT_EQ(view->string(), QStringLiteral("  xaService"));
    undo.undo();
    EXPECT_EQ(view->string(), QStringLiteral("  xa"));
    undo.undo();
    EXPECT_EQ(view->string(), QStringLiteral("  x"));
}

} // namespace

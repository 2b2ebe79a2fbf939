/*
 * Exercises the plain text view through the same entrances a user has: key events, selections,
 * menu validation and undo. Most texts are written with marks, "|" for the caret and "[...]" for a
 * selection, which the fixture turns into a string and a range and back again. The completion
 * tests extend that fixture with a shown, focused view and a fake clock, so pauses in typing pass
 * without real waiting. Settings are written to the shared defaults, and the completion fixture
 * removes them after each test.
 */
#include "pavisk/BasicTextView.h"

#include "CommandHarness.h"
#include "pavisk/Defaults.h"
#include "pavisk/Prefs.h"
#include "platform/core/UndoManager.h"
#include "platform/text/CompletionPopup.h"
#include "platform/text/SpellChecker.h"
#include "platform/text/StandardWords.h"
#include "platform/text/TextStorageBase.h"
#include "platform/ui/MenuItem.h"
#include "support/FakeClock.h"
#include "support/QtPrinters.h"
#include "support/TurnPump.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

// GoogleTest finds this overload through the namespace of its argument, so it stands outside the
// anonymous namespace below. Failed comparisons then print as "(3, 2)" rather than as raw bytes.
void PrintTo(const Range &range, std::ostream *out) {
    *out << "(" << range.location << ", " << range.length << ")";
}

namespace {

class BasicTextViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.setUndoManager(&undo);
        view.resize(300, 200);
    }

    // Clears the undo history last, so that setting up the text is not itself a step that a test
    // could undo.
    void setMarked(const QString &marked) {
        const MarkedText parsed = parseMarked(marked);
        view.setString(parsed.text);
        view.setSelectedRange(parsed.selection);
        undo.removeAllActions();
    }
    QString marked() const { return withMarks(view.string(), view.selectedRange()); }

    // Typed characters, each a key event and a turn of the event loop of its own.
    void type(const QString &characters) {
        for (const QChar c : characters) {
            // The key code is the same for every character; the text carried by the event is what
            // gets inserted.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&view, &press);
            pumpTurns();
        }
    }

    // Declared before the view because members are destroyed in reverse order: the view holds a
    // pointer to this manager and must go first.
    UndoManager undo;
    BasicTextView view;
};

TEST_F(BasicTextViewTest, LinesCountTheEmptyLineAfterAFinalTerminator) {
    struct Case {
        const char *name;
        QString marked;
        qint64 lines;
        qint64 current;
    };
    const Case cases[] = {
        {"empty text", "|", 1, 1},
        {"LF, no final terminator", "a\nb|", 2, 2},
        {"LF, final terminator", "a\nb\n|", 3, 3},
        {"between CR and LF", "a\r|\nb\r\n", 3, 1},
        {"after CRLF", "a\r\n|b\r\n", 3, 2},
        {"CR", "a\rb\r|", 3, 3},
        {"line separator", "a\u2028[b]\u2028", 3, 2},
        {"selection counts from its start", "a\n[b\nc]", 3, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setMarked(c.marked);
        EXPECT_EQ(view.numberOfLines(), c.lines);
        EXPECT_EQ(view.currentLineNumber(), c.current);
    }
}

TEST_F(BasicTextViewTest, SelectLineNumberSelectsTheWholeLine) {
    struct Case {
        qint64 line;
        Range selected;
    };
    const QString text = QStringLiteral("a\r\nb\u2028c\rd\n");
    const Case cases[] = {
        {1, {0, 3}}, {2, {3, 2}},  {3, {5, 2}}, {4, {7, 2}}, {5, {9, 0}}, // the empty last line
        {0, {0, 3}}, {99, {9, 0}},
    };
    view.setString(text);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        view.selectLineNumber(c.line);
        EXPECT_EQ(view.selectedRange(), c.selected);
        EXPECT_EQ(view.currentLineNumber(), std::clamp<qint64>(c.line, 1, 5));
    }
}

TEST_F(BasicTextViewTest, ReplacementIsAStepOfItsOwnBetweenTyping) {
    setMarked("x|");
    type("ab");
    // The third argument leaves the new text selected, as the marks below show; without it the
    // caret ends up behind the replacement.
    EXPECT_EQ(view.replaceWithUndo("NEW", Range(0, 1), true), true);
    EXPECT_EQ(marked(), "[NEW]ab");
    pumpTurns();
    // Typing would overwrite the selected "NEW", so the caret is first moved behind "ab", at
    // offset 5.
    view.setSelectedRange(Range(5, 0));
    type("cd");
    EXPECT_EQ(marked(), "NEWabcd|");
    // The text went from "x" to "xab", "NEWab" and "NEWabcd", and undo walks back through the same
    // stops. Were the replacement merged with the typing on either side, one undo would skip a
    // stop.
    const QStringList afterEachUndo{"NEWab", "xab", "x"};
    for (const QString &expected : afterEachUndo) {
        undo.undo();
        EXPECT_EQ(view.string(), expected);
    }
    EXPECT_EQ(undo.canUndo(), false);
}

TEST_F(BasicTextViewTest, ReplacementClampsItsRangeAndPlacesTheCaret) {
    setMarked("ab|c");
    // The text has three characters, so the range (2, 99) is cut to (2, 1) and replaces just the
    // "c". Undoing also brings the caret back to where it stood, between b and c.
    EXPECT_EQ(view.replaceWithUndo("Z", Range(2, 99)), true);
    EXPECT_EQ(marked(), "abZ|");
    undo.undo();
    EXPECT_EQ(marked(), "ab|c");
    // A view that cannot be edited reports false and leaves the text as it was, so callers can
    // tell that nothing was replaced.
    view.setEditable(false);
    EXPECT_EQ(view.replaceWithUndo("Z", Range(0, 1)), false);
    EXPECT_EQ(view.string(), "abc");
}

TEST_F(BasicTextViewTest, SelectionCountsGraphemesAndWordsOfEveryRange) {
    // Ranges count UTF-16 units, while the expected results count what a reader sees. The accented
    // e at the start takes two units, CRLF two and the flag four, which makes 22 units in all.
    view.setString(QStringLiteral("e\u0301t\u00E9 don't \r\n3.14 \U0001F1EB\U0001F1F7"));
    struct Case {
        const char *name;
        QList<Range> ranges;
        SelectionCount count;
    };
    // The first word is four units but three characters. The range (4, 9) holds a space, the five
    // characters of "don't", a space and one CRLF, which makes 8. In the last case "3.14", a space
    // and the flag add 6 characters and one word to the 3 and 1 of the first range.
    const Case cases[] = {
        {"caret", {Range(0, 0)}, {0, 0}},
        {"combining accent and word", {Range(0, 4)}, {3, 1}},
        {"CRLF is one character", {Range(4, 9)}, {8, 1}},
        {"two ranges add up, a flag is one character", {Range(0, 4), Range(13, 9)}, {9, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view.setSelectedRanges(c.ranges);
        const SelectionCount count = view.selectionCount();
        EXPECT_EQ(count.characters, c.count.characters);
        EXPECT_EQ(count.words, c.count.words);
    }
}

TEST_F(BasicTextViewTest, VisibleRangeCoversTheShownLinesOnly) {
    QString text;
    for (int i = 0; i < 1000; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    view.setString(text);
    const Range top = view.visibleRange();
    EXPECT_EQ(top.location, 0);
    EXPECT_GT(top.length, 0);
    // The view is 200 pixels high and the text a thousand lines long, so a range that covered the
    // whole text, or much of it, would fail here.
    EXPECT_LT(top.length, text.size() / 10);
    // Selecting a line must also scroll to it, or the visible range would still be the one at the
    // top.
    view.selectLineNumber(500);
    const Range middle = view.visibleRange();
    EXPECT_EQ(middle.contains(view.selectedRange().location), true);
}

// A shown, focused view, keys typed as a person types them, and the completion settings.
class BasicTextViewCompletionTest : public BasicTextViewTest {
protected:
    void SetUp() override {
        BasicTextViewTest::SetUp();
        view.show();
        QApplication::setActiveWindow(&view);
        view.setFocus();
    }
    // The defaults are shared by the whole test process, so a setting left behind would change how
    // later tests complete.
    void TearDown() override {
        for (const QString &key : {Prefs::Complete::includeStandardWords,
                                   Prefs::Complete::suggestAutomatically, Prefs::Complete::autoAfterDelay})
            Defaults().removeObjectForKey(key);
    }
    void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {}) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(&view, &press);
        pumpTurns();
    }
    // A missing popup reads as an empty list, so "nothing is shown" can be compared like any other
    // result.
    QStringList shown() const {
        return view.completionPopup() ? view.completionPopup()->words() : QStringList();
    }
    // Lets the time pass on the fake clock and runs what became due.
    void wait(double seconds) {
        clock.advance(seconds);
        pumpTurns(2);
    }

    FakeClock clock;
};

TEST_F(BasicTextViewCompletionTest, StandardWordsFollowTheTextsOwnWhenTheSettingIsOn) {
    // The expected words come from the dictionary, so without one the test is skipped rather than
    // failed.
    if (!SpellChecker::shared().isAvailable())
        GTEST_SKIP() << "no en_US Hunspell dictionary";
    setMarked("secx_value secede sec|");
    Defaults().setBool(false, Prefs::Complete::includeStandardWords);
    key(Qt::Key_Space, Qt::ControlModifier);
    // The text's own words come with the one nearest to the caret first, so "secede" stands before
    // "secx_value".
    EXPECT_EQ(shown(), (QStringList{"secede", "secx_value"}));
    key(Qt::Key_Escape);

    Defaults().setBool(true, Prefs::Complete::includeStandardWords);
    key(Qt::Key_Space, Qt::ControlModifier);
    // The dictionary is read off the main thread; the shown list takes its words once they are in.
    ASSERT_EQ(turnUntil([this] { return shown().contains(QStringLiteral("second")); }), true);
    const QStringList words = shown();
    EXPECT_EQ(words.mid(0, 2), (QStringList{"secede", "secx_value"}));
    // The dictionary's own "secede" is not offered twice.
    QStringList standard = StandardWords::shared().withPrefix(QStringLiteral("sec"));
    // Builds the expected rest of the list: the dictionary's words without the one the text
    // already offered, cut to the places that the text's two words leave free.
    standard.removeAll(QStringLiteral("secede"));
    EXPECT_EQ(words.mid(2), standard.mid(0, CompletionPopup::listedWords - 2));
    // Typing on narrows the open list instead of closing it: with the prefix now "seco", "second"
    // stays and "secede" drops out.
    key(Qt::Key_O, Qt::NoModifier, QStringLiteral("o"));
    EXPECT_EQ(shown().contains(QStringLiteral("second")), true);
    EXPECT_EQ(shown().contains(QStringLiteral("secede")), false);
    key(Qt::Key_Escape);

    // At a sentence's start the dictionary's words come capitalised, among its names.
    setMarked("Seco|");
    key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(shown().mid(0, 3), (QStringList{"Seconal", "Second", "Secondarily"}));
}

TEST_F(BasicTextViewCompletionTest, TheListShowsByItselfWhenTypingPausesAtAWordsEnd) {
    Defaults().setBool(false, Prefs::Complete::includeStandardWords);
    // With a delay of 0.5 s, the steps of 0.3 s below tell a restarted delay from one that kept
    // running.
    Defaults().setDouble(0.5, Prefs::Complete::autoAfterDelay);
    setMarked("second secret |");
    // Off: no list however long the pause.
    key(Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
    wait(2);
    EXPECT_EQ(shown(), QStringList());

    Defaults().setBool(true, Prefs::Complete::suggestAutomatically);
    key(Qt::Key_E, Qt::NoModifier, QStringLiteral("e"));
    wait(0.3);
    key(Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
    wait(0.3);
    // By now 0.6 s have passed since the "e" but 0.3 s since the "c". A delay counted from the
    // first key would already have shown the list; the next 0.3 s take it past 0.5 s from the last
    // key.
    EXPECT_EQ(shown(), QStringList()) << "a key within the delay starts it again";
    wait(0.3);
    EXPECT_EQ(shown(), (QStringList{"secret", "second"}));
    // Return takes the first word of the list, which replaces the typed "sec" instead of adding a
    // line break.
    key(Qt::Key_Return);
    EXPECT_EQ(marked(), "second secret secret|");

    struct Case {
        const char *name;
        const char *before;
        int key;
        QString text;
    };
    // Each of these keys is followed by a wait of one second, twice the delay, so an empty list
    // means that no suggestion was started and not that it is still to come.
    const Case quiet[] = {
        {"a space ends the word", "second sec|", Qt::Key_Space, QStringLiteral(" ")},
        {"inside a word", "second se|x", Qt::Key_C, QStringLiteral("c")},
        {"a move is no typing", "second sec|", Qt::Key_Left, QString()},
    };
    for (const Case &c : quiet) {
        SCOPED_TRACE(c.name);
        setMarked(c.before);
        key(c.key, Qt::NoModifier, c.text);
        wait(1);
        EXPECT_EQ(shown(), QStringList());
    }
    // The caret moved by a click before the delay: nothing.
    setMarked("second se|");
    key(Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
    // The delay has been started by the "c" at this point. When it runs out, the caret no longer
    // stands where the typing ended, so no list may appear.
    view.setSelectedRange(Range(0, 0));
    wait(1);
    EXPECT_EQ(shown(), QStringList());
}

// The spelling and substitution items show the view's switches; those with nothing behind them
// here are disabled.
TEST_F(BasicTextViewTest, SwitchItemsCarryTheViewsStateAndCompleteNeedsAnEditableView) {
    struct Case {
        const char *action;
        TextChecking kind;
        bool enabled;
    };
    // The flag tells whether the item can be chosen. It is independent of the check mark, which
    // must follow the view's switch for the disabled items as well.
    const Case cases[] = {
        {"toggleContinuousSpellChecking:", TextChecking::continuousSpellChecking, true},
        {"toggleGrammarChecking:", TextChecking::grammarChecking, false},
        {"toggleAutomaticSpellingCorrection:", TextChecking::automaticSpellingCorrection, true},
        {"toggleSmartInsertDelete:", TextChecking::smartInsertDelete, true},
        {"toggleAutomaticQuoteSubstitution:", TextChecking::automaticQuoteSubstitution, true},
        {"toggleAutomaticDashSubstitution:", TextChecking::automaticDashSubstitution, true},
        {"toggleAutomaticLinkDetection:", TextChecking::automaticLinkDetection, false},
        {"toggleAutomaticDataDetection:", TextChecking::automaticDataDetection, false},
        {"toggleAutomaticTextReplacement:", TextChecking::automaticTextReplacement, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        MenuItem item(QStringLiteral("x"), QString::fromLatin1(c.action));
        // The same item goes through on and then off, so the second pass fails if validation sets
        // the mark but never clears it.
        for (const bool on : {true, false}) {
            view.setTextCheckingEnabled(c.kind, on);
            // Validation does two things: it returns whether the item is enabled and sets the
            // item's state as it does so. The state is therefore read after this call.
            EXPECT_EQ(view.validateMenuItem(&item), c.enabled);
            EXPECT_EQ(item.state(), on ? MenuItem::State::on : MenuItem::State::off);
        }
    }
    MenuItem complete(QStringLiteral("Complete"), QStringLiteral("complete:"));
    EXPECT_EQ(view.validateMenuItem(&complete), true);
    // Completing inserts text, so the item that was enabled a moment ago must be disabled once the
    // view cannot be edited.
    view.setEditable(false);
    EXPECT_EQ(view.validateMenuItem(&complete), false);
}
} // namespace

/*
 * Drives a TextView with key, mouse and input method events and checks its text, selection, undo
 * steps, notifications, drawing and popups. Most tests write text and selection as one marked
 * string: setMarked() loads it and clears the undo stack, press() sends keys with a turn of the
 * event loop after each, and marked() reads the result back in the same notation. Two subclasses
 * of the view log the calls made to its overridable selection methods, and a rendering fixture
 * counts coloured pixels in a grabbed image. Cases in a table mostly start afresh, but the
 * selection funnel's run one after another on a single view.
 */
#include "platform/text/TextView.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/UndoManager.h"
#include "platform/text/AttributeName.h"
#include "platform/text/CompletionPopup.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/SpellChecker.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorageBase.h"
#include "platform/text/TextViewDelegate.h"
#include "support/QtPrinters.h"
#include "support/TurnPump.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

// Kept outside the unnamed namespace so that googletest finds it by argument-dependent lookup and
// prints a failed Range as numbers rather than bytes.
void PrintTo(const Range &range, std::ostream *out) {
    *out << "(" << range.location << ", " << range.length << ")";
}

namespace {
// A real key press and release, as the window system delivers them.
void keyClick(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString &text = {}) {
    // sendEvent delivers before it returns and does not take ownership, so the events can live on
    // the stack and a caller can check the outcome straight away.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// A left-button mouse event at the caret position of index, at a given time (for click counting).
void sendMouse(TextView &view, QEvent::Type type, qint64 index, ulong timestamp) {
    // The point is the middle of the caret's height, worked out in document coordinates and then
    // mapped to the viewport, which is the widget that receives the event.
    const QPoint at =
        view.viewportPointFromDocument(view.caretRectForIndex(index, SelectionAffinity::downstream).center())
            .toPoint();
    // Qt keeps two things apart: button is the one that caused the event, so a move has none, and
    // buttons are those held down after it, so a release of the single button leaves none.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
    // Set by hand so that counting clicks depends on the times written in a test and not on how
    // fast it runs.
    event.setTimestamp(timestamp);
    QApplication::sendEvent(view.viewport(), &event);
}

// Text with the selection marked: "|" a caret, "[" and "]" a selected range.
struct Marked {
    QString text;
    Range selection;
};

// Takes the markers out and records where they stood in the text that remains: "a[bc]d" gives
// "abcd" with Range(1, 2). The marker characters can therefore not be part of a test's text, and a
// closing bracket needs an opening one before it, since start is -1 until then. Without markers
// the selection keeps its default value.
Marked parse(const QString &marked) {
    Marked result;
    qint64 start = -1;
    for (const QChar c : marked) {
        if (c == QLatin1Char('|')) {
            result.selection = Range(result.text.size(), 0);
        } else if (c == QLatin1Char('[')) {
            start = result.text.size();
        } else if (c == QLatin1Char(']')) {
            result.selection = Range(start, result.text.size() - start);
        } else {
            result.text.append(c);
        }
    }
    return result;
}

// The inverse of parse(), for one range. An empty selection becomes a bar.
QString mark(const QString &text, Range selection) {
    QString result = text;
    if (selection.length == 0)
        return result.insert(int(selection.location), QLatin1Char('|'));
    // The closing bracket goes in first, because inserting the opening one would shift the end by
    // a unit. For "abcd" with Range(1, 2), "]" goes in at 3 and then "[" at 1, which gives
    // "a[bc]d".
    result.insert(int(selection.end()), QLatin1Char(']'));
    return result.insert(int(selection.location), QLatin1Char('['));
}

// A monospaced family makes equal columns line up, which the cases for moving up and down need,
// and a size in pixels does not depend on the screen's resolution.
QFont testFont() {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(14);
    return font;
}

class TextViewTest : public ::testing::Test {
protected:
    // The view is activated and given the focus because what it shows can depend on that: a
    // completion list, for one, goes when the focus does.
    void SetUp() override {
        view.setUndoManager(&undo);
        view.setFont(testFont());
        view.resize(400, 300);
        view.show();
        QApplication::setActiveWindow(&view);
        view.setFocus();
    }

    // The undo stack is emptied last, so that anything recorded while the text and selection were
    // set is not taken for a step of the test.
    void setMarked(const QString &marked) {
        const Marked parsed = parse(marked);
        view.setString(parsed.text);
        view.setSelectedRange(parsed.selection);
        undo.removeAllActions();
    }
    QString marked() const { return mark(view.string(), view.selectedRange()); }

    // Keys as QKeySequence text ("Ctrl+Shift+Left"), or a single character typed; each key is a
    // turn of the event loop of its own, as a person typing makes it.
    void press(const QStringList &keys) {
        for (const QString &key : keys) {
            // Qt's codes for letter keys are those of the capitals, so the key comes from the
            // upper-case form while the event's text keeps the character as given: "a" is sent as
            // Key_A with the text "a".
            if (key.size() == 1) {
                keyClick(&view, QKeySequence::fromString(key.toUpper())[0], Qt::NoModifier, key);
            } else {
                // The sequence packs key and modifiers into one number, which the mask takes apart
                // again: "Ctrl+Shift+Left" becomes Key_Left with two modifiers. These events carry
                // no text, so "Return" or "Tab" has to be recognised by its key code.
                const int combined = QKeySequence::fromString(key)[0];
                keyClick(&view, combined & ~Qt::KeyboardModifierMask,
                         Qt::KeyboardModifiers(combined & Qt::KeyboardModifierMask));
            }
            pumpTurns();
        }
    }

    // Declared before the view so that it outlives it; the view holds its address from SetUp() on.
    UndoManager undo;
    TextView view;
};

// Both strings are UTF-8 in the marked notation, and the keys are in the form press() takes.
struct EditCase {
    const char *before;
    QStringList keys;
    const char *after;
};

TEST_F(TextViewTest, KeysEditAndMoveThroughTheActionMethods) {
    // CR LF and an emoji's surrogate pair are each crossed or deleted as one character. Left or
    // Right on a selection collapses it to that side without moving further. Extending keeps its
    // anchor: from "ab|cd", one step left and two right end with c selected. Moving down from
    // column 4 through the short line "x" comes back to column 4, so the wanted column outlives a
    // line too short for it. One emoji literal is split before its b because b is a hex digit and
    // would be read as part of the escape.
    const EditCase cases[] = {
        {"|", {"a", "b", "c"}, "abc|"},
        {"ab|cd", {"Return"}, "ab\n|cd"},
        {"a|b", {"Tab"}, "a\t|b"},
        {"a[bc]d", {"x"}, "ax|d"},
        {"|ab", {"Backspace"}, "|ab"},
        {"ab|", {"Del"}, "ab|"},
        {"a[bc]d", {"Backspace"}, "a|d"},
        {"a\r\n|b", {"Backspace"}, "a|b"},
        {"a\r\n|b", {"Left"}, "a|\r\nb"},
        {"a|\r\nb", {"Del"}, "a|b"},
        {"a\xF0\x9F\x98\x80|b", {"Backspace"}, "a|b"},
        {"a|\xF0\x9F\x98\x80"
         "b",
         {"Right"},
         "a\xF0\x9F\x98\x80|b"},
        {"a[bc]d", {"Left"}, "a|bcd"},
        {"a[bc]d", {"Right"}, "abc|d"},
        {"one tw|o three", {"Ctrl+Left"}, "one |two three"},
        {"one tw|o three", {"Ctrl+Right"}, "one two| three"},
        {"one two |three", {"Ctrl+Backspace"}, "one |three"},
        {"one |two three", {"Ctrl+Del"}, "one | three"},
        {"ab|cd", {"Shift+Right", "Shift+Right"}, "ab[cd]"},
        {"ab|cd", {"Shift+Right", "Shift+Right", "Shift+Left"}, "ab[c]d"},
        {"ab|cd", {"Shift+Left", "Shift+Left"}, "[ab]cd"},
        {"ab|cd", {"Shift+Left", "Shift+Right", "Shift+Right"}, "ab[c]d"},
        {"one two| three", {"Ctrl+Shift+Left"}, "one [two] three"},
        {"ab\ncd|ef\ngh", {"Home"}, "ab\n|cdef\ngh"},
        {"ab\ncd|ef\ngh", {"End"}, "ab\ncdef|\ngh"},
        {"ab\ncd|ef\ngh", {"Shift+End"}, "ab\ncd[ef]\ngh"},
        {"ab\ncd|ef\ngh", {"Ctrl+Home"}, "|ab\ncdef\ngh"},
        {"ab\ncd|ef\ngh", {"Ctrl+Shift+End"}, "ab\ncd[ef\ngh]"},
        {"abc\nde|f\nghi", {"Up"}, "ab|c\ndef\nghi"},
        {"abc\nde|f\nghi", {"Down"}, "abc\ndef\ngh|i"},
        {"abcd|ef\nx\nabcdef", {"Down", "Down"}, "abcdef\nx\nabcd|ef"},
        {"abc\nde|f", {"Shift+Up"}, "ab[c\nde]f"},
        {"ab|cd", {"Ctrl+T"}, "acb|d"},
        {"abc|", {"Ctrl+A"}, "[abc]"},
    };
    for (const EditCase &c : cases) {
        SCOPED_TRACE(c.before);
        setMarked(QString::fromUtf8(c.before));
        press(c.keys);
        EXPECT_EQ(marked(), QString::fromUtf8(c.after));
    }
}

struct UndoCase {
    const char *name;
    std::function<void(TextViewTest &)> edit;
    QStringList undoSteps; // the text after each undo, until nothing is left to undo
};

TEST_F(TextViewTest, TypingIsOneUndoStepUntilTheCaretMoves) {
    setMarked("|");
    // A Backspace among the typed characters does not end the run: the text goes abc, ab, abd, and
    // a single undo takes it back to nothing.
    press({"a", "b", "c", "Backspace", "d"});
    EXPECT_EQ(marked(), "abd|");
    press({"Ctrl+Z"});
    EXPECT_EQ(marked(), "|");
    EXPECT_EQ(undo.canUndo(), false);
    // Ctrl+Shift+Z is redo, and it brings the whole run back in one step as well.
    press({"Ctrl+Shift+Z"});
    EXPECT_EQ(view.string(), "abd");

    setMarked("ab|");
    // Each caret move closes a step. The text grows from "ab" to "abx", then y goes in before x
    // for "abyx", then z at the end for "abyxz"; the three undos below go back through the same
    // states.
    press({"x", "Left", "y", "Right", "z"});
    EXPECT_EQ(view.string(), "abyxz");
    press({"Ctrl+Z"});
    EXPECT_EQ(view.string(), "abyx");
    press({"Ctrl+Z"});
    EXPECT_EQ(view.string(), "abx");
    press({"Ctrl+Z"});
    EXPECT_EQ(marked(), "ab|");
}

TEST_F(TextViewTest, BackspacingPastTheTypedTextIsUndoneWithIt) {
    setMarked("abc|");
    // The first Backspace removes the typed x, the next two remove c and b, which were there
    // before, and then y is typed. One undo has to restore "abc", and it selects the two units
    // that came back.
    press({"x", "Backspace", "Backspace", "Backspace", "y"});
    EXPECT_EQ(view.string(), "ay");
    press({"Ctrl+Z"});
    EXPECT_EQ(marked(), "a[bc]");
}

TEST_F(TextViewTest, PasteAndCallersInsertsAreStepsOfTheirOwn) {
    // The clipboard text has a CR LF on purpose, to see which line ending goes into the view.
    QGuiApplication::clipboard()->setText(QStringLiteral("P\r\nQ"));
    setMarked("|");
    press({"a", "Ctrl+V", "b"});
    // A location of notFound stands for the current selection, so Z lands at the caret, after b.
    view.insertText(QStringLiteral("Z"), Range(Range::notFound, 0));
    pumpTurns();
    // The pasted line ends as typed lines do: with LF in a text of one line.
    EXPECT_EQ(view.string(), "aP\nQbZ");
    // Four undos for four steps, newest first: the inserted Z, the typed b, the paste, the typed
    // a. Typing after a paste thus starts a new step instead of joining the paste.
    const QStringList afterEachUndo{"aP\nQb", "aP\nQ", "a", ""};
    for (const QString &expected : afterEachUndo) {
        press({"Ctrl+Z"});
        EXPECT_EQ(view.string(), expected);
    }
    EXPECT_EQ(undo.canUndo(), false);
}

TEST_F(TextViewTest, ViewsOfOneStorageShareUndoAndFollowEachOthersEdits) {
    TextView other;
    other.setUndoManager(&undo);
    // From here on the second view's layout reads the first view's storage, so both show one text
    // while each keeps its own selection.
    other.layoutManager()->replaceTextStorage(view.textStorage());
    setMarked("ab|cd");
    // In "abcd" these are the a and the d, one on each side of the caret in the typing view. Two
    // units typed at 2 leave the range before them alone and push the one behind them from 3 to 5.
    other.setSelectedRanges({Range(0, 1), Range(3, 1)});
    press({"X", "Y"});
    EXPECT_EQ(other.string(), "abXYcd");
    EXPECT_EQ(other.selectedRanges(), (QList<Range>{Range(0, 1), Range(5, 1)}));
    // Undone from the other view: the typing view selects what came back, the other one follows.
    other.undo();
    EXPECT_EQ(marked(), "ab|cd");
    EXPECT_EQ(other.selectedRanges(), (QList<Range>{Range(0, 1), Range(3, 1)}));

    // A step made in a view that has gone is undone by another view of the text.
    {
        // This view is destroyed at the end of the block while its step stays on the shared undo
        // stack, so undo and redo below have to work without the view that made the change.
        TextView closing;
        closing.setUndoManager(&undo);
        closing.layoutManager()->replaceTextStorage(view.textStorage());
        closing.setSelectedRange(Range(0, 0));
        closing.insertText(QStringLiteral("Z"), Range(Range::notFound, 0));
    }
    EXPECT_EQ(view.string(), "Zabcd");
    undo.undo();
    EXPECT_EQ(view.string(), "abcd");
    undo.redo();
    EXPECT_EQ(view.string(), "Zabcd");
}

TEST_F(TextViewTest, CutCopyPastePlainText) {
    setMarked("one [two] three");
    // Both spaces around the word stay. With smartInsertDelete on, the same cut would take one of
    // them with it.
    press({"Ctrl+X"});
    EXPECT_EQ(marked(), "one | three");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "two");
    press({"Ctrl+V", "Ctrl+V"});
    EXPECT_EQ(marked(), "one twotwo| three");
    // Each paste is a step of its own, so one undo removes the second "two" and leaves the first.
    press({"Ctrl+Z"});
    EXPECT_EQ(view.string(), "one two three");
}

TEST_F(TextViewTest, RefusedChangesLeaveTextAndSelection) {
    class Refusing : public QObject, public TextViewDelegate {
    public:
        // Turns down each change it is asked about. The three keys below cover typing over a
        // selection, deleting it and breaking the line.
        bool textViewShouldChangeTextInRanges(TextView *, const QList<Range> &,
                                              const QStringList *) override {
            return false;
        }
    } refusing;
    view.setDelegate(&refusing);
    setMarked("a[b]c");
    press({"x", "Backspace", "Return"});
    EXPECT_EQ(marked(), "a[b]c");
    // The delegate is a local object and the view belongs to the fixture, so the pointer is
    // cleared before the delegate goes out of scope.
    view.setDelegate(nullptr);
}

TEST_F(TextViewTest, ChangesAndFinalSelectionsAreAnnounced) {
    int textChanges = 0;
    QList<Range> oldRanges;
    // Declared after the two variables that the lambdas capture, so it is destroyed before them
    // and takes the signal connection with it.
    QObject context;
    NotificationCenter::defaultCenter().addObserver(
        &context, TextView::didChangeNotification, &view,
        [&](const NotificationCenter::Posted &) { ++textChanges; });
    QObject::connect(&view, &TextView::selectionDidChange, &context,
                     [&](Range old) { oldRanges.append(old); });
    setMarked("ab|");
    // setMarked() changes the text and selection too, so what it announced is thrown away before
    // counting starts.
    oldRanges.clear();
    textChanges = 0;
    press({"c", "Left"});
    view.setSelectedRange(Range(1, 0));
    view.setSelectedRange(Range(1, 0)); // no change: nothing announced
    EXPECT_EQ(textChanges, 1);
    // The signal carries the selection as it was before the change. The caret starts at 2, typing
    // c moves it to 3, Left moves it back to 2 and the first setter call takes it to 1, so the old
    // values are 2, 3 and 2.
    EXPECT_EQ(oldRanges, (QList<Range>{Range(2, 0), Range(3, 0), Range(2, 0)}));
}

// Records every call of the selection funnel.
class RecordingView : public TextView {
public:
    // One call with its arguments as they came in. The comparison lets a test match whole lists of
    // calls, and PrintTo makes a mismatch readable.
    struct Call {
        QList<Range> ranges;
        SelectionAffinity affinity;
        bool stillSelecting;
        friend bool operator==(const Call &, const Call &) = default;
        friend void PrintTo(const Call &call, std::ostream *out) {
            *out << "{";
            for (const Range range : call.ranges)
                PrintTo(range, out);
            *out << " affinity " << int(call.affinity) << " still " << call.stillSelecting << "}";
        }
    };
    using TextView::setSelectedRanges;
    // Logs the call before passing it on, so the list is in the order of asking and includes calls
    // that change nothing. The using declaration above is needed because this override would
    // otherwise hide the other overloads of the same name.
    void setSelectedRanges(const QList<Range> &ranges, SelectionAffinity affinity,
                           bool stillSelecting) override {
        calls.push_back({ranges, affinity, stillSelecting});
        TextView::setSelectedRanges(ranges, affinity, stillSelecting);
    }
    std::vector<Call> calls;
};

TEST_F(TextViewTest, EverySelectionChangeGoesThroughTheFunnel) {
    RecordingView recording;
    recording.setFont(testFont());
    recording.resize(400, 300);
    recording.show();
    QApplication::setActiveWindow(&recording);
    recording.setFocus();
    recording.setString(QStringLiteral("hello world\nsecond line"));
    using Call = RecordingView::Call;
    const auto mouse = [&](QEvent::Type type, qint64 index, ulong time) {
        sendMouse(recording, type, index, time);
    };
    // The paths run in this order on one view, and each starts from what the one before left
    // behind. Range(3, 2) collapses to 5 on Right, Shift+Left selects the unit at 4, and x
    // replaces it. The text keeps its length, so "world" is still at 6 and the second line at 12
    // for the clicks that follow. Adding or moving a path means working out the expected ranges
    // again.
    const struct {
        const char *name;
        std::function<void()> act;
        std::vector<Call> expected;
    } paths[] = {
        {"programmatic",
         [&] { recording.setSelectedRange(Range(3, 2)); },
         {{{Range(3, 2)}, SelectionAffinity::downstream, false}}},
        {"key move",
         [&] { keyClick(&recording, Qt::Key_Right); },
         {{{Range(5, 0)}, SelectionAffinity::downstream, false}}},
        {"key extend backward",
         [&] { keyClick(&recording, Qt::Key_Left, Qt::ShiftModifier); },
         {{{Range(4, 1)}, SelectionAffinity::upstream, false}}},
        {"typing",
         [&] { keyClick(&recording, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")); },
         {{{Range(5, 0)}, SelectionAffinity::downstream, false}}},
        {"mouse press, drag, release",
         [&] {
             // Press and drag arrive with stillSelecting set, and the release repeats the last
             // range with it cleared, which marks the selection as final. The times of the three
             // mouse paths start 10 seconds apart, so a click in one is not counted with clicks of
             // another.
             mouse(QEvent::MouseButtonPress, 1, 10000);
             mouse(QEvent::MouseMove, 4, 10010);
             mouse(QEvent::MouseButtonRelease, 4, 10020);
         },
         {{{Range(1, 0)}, SelectionAffinity::downstream, true},
          {{Range(1, 3)}, SelectionAffinity::downstream, true},
          {{Range(1, 3)}, SelectionAffinity::downstream, false}}},
        {"double click selects a word",
         [&] {
             // As Qt delivers it: the second press comes only as a double-click event.
             mouse(QEvent::MouseButtonPress, 8, 20000);
             mouse(QEvent::MouseButtonRelease, 8, 20010);
             // Unit 8 is inside "world", which covers 6 to 11, so the plain click puts a caret at
             // 8 and the double click widens it to Range(6, 5).
             mouse(QEvent::MouseButtonDblClick, 8, 20050);
             mouse(QEvent::MouseButtonRelease, 8, 20060);
         },
         {{{Range(8, 0)}, SelectionAffinity::downstream, true},
          {{Range(8, 0)}, SelectionAffinity::downstream, false},
          {{Range(6, 5)}, SelectionAffinity::downstream, true},
          {{Range(6, 5)}, SelectionAffinity::downstream, false}}},
        {"triple click selects a paragraph",
         [&] {
             // Three presses 50 ms apart, the middle one as a double-click event. The third comes
             // as an ordinary press, so it is the timing that makes it a triple click. Unit 14 is
             // in "second", which gives the word Range(12, 6) and then the paragraph Range(12,
             // 11), 11 units because the last line has no line break.
             for (ulong time : {30000, 30050, 30100}) {
                 mouse(time == 30050 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, 14, time);
                 mouse(QEvent::MouseButtonRelease, 14, time + 10);
             }
         },
         {{{Range(14, 0)}, SelectionAffinity::downstream, true},
          {{Range(14, 0)}, SelectionAffinity::downstream, false},
          {{Range(12, 6)}, SelectionAffinity::downstream, true},
          {{Range(12, 6)}, SelectionAffinity::downstream, false},
          {{Range(12, 11)}, SelectionAffinity::downstream, true},
          {{Range(12, 11)}, SelectionAffinity::downstream, false}}},
    };
    for (const auto &path : paths) {
        SCOPED_TRACE(path.name);
        // Drops the calls made by the setup or by the previous path, so that each comparison sees
        // its own path alone.
        recording.calls.clear();
        path.act();
        EXPECT_EQ(recording.calls, path.expected);
    }
}

// Logs which event was current at each request for a selection range, then leaves the answer to
// the base class, so the view behaves as it does without the hook.
class HookView : public TextView {
public:
    Range selectionRangeForProposedRange(Range proposed, SelectionGranularity granularity) override {
        const EventRecord *event = currentEvent();
        // There may be no current event, as when code rather than the mouse asks, and this is
        // logged as type none with no clicks.
        seen.push_back({event ? event->type : EventRecord::none, event ? event->clickCount : 0, granularity});
        return TextView::selectionRangeForProposedRange(proposed, granularity);
    }
    struct Seen {
        EventRecord::Type type;
        int clicks;
        SelectionGranularity granularity;
        friend bool operator==(const Seen &, const Seen &) = default;
    };
    std::vector<Seen> seen;
};

// Clicks as the platform delivers them: a double click selects the word, one more press in time
// the paragraph; a click after a pause starts over.
TEST_F(TextViewTest, DoubleAndTripleClicksSelectWordAndParagraph) {
    // This view hides the fixture's member of the same name for the rest of the test, so it needs
    // its own font, size and text.
    TextView view;
    view.setFont(testFont());
    view.resize(400, 100);
    view.show();
    view.setString(QStringLiteral("alpha beta gamma\nsecond line"));
    // Index 8 lies within "beta", which covers 6 to 10, so a double click gives Range(6, 4) and a
    // plain click puts the caret at 8.
    const QPoint beta =
        view.viewportPointFromDocument(view.caretRectForIndex(8, SelectionAffinity::downstream).center())
            .toPoint();
    // QTest spaces its events a double-click interval apart; the double-click event decides.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, beta);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, beta);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, beta);
    EXPECT_EQ(view.selectedRange(), Range(6, 4));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, beta);
    EXPECT_EQ(view.selectedRange(), Range(8, 0));
    // The real sequence, a third press in time: the paragraph.
    for (const auto &[type, time] :
         std::vector<std::pair<QEvent::Type, ulong>>{{QEvent::MouseButtonPress, 900000},
                                                     {QEvent::MouseButtonRelease, 900010},
                                                     {QEvent::MouseButtonDblClick, 900100},
                                                     {QEvent::MouseButtonRelease, 900110},
                                                     {QEvent::MouseButtonPress, 900200},
                                                     {QEvent::MouseButtonRelease, 900210}})
        sendMouse(view, type, 8, time);
    // The paragraph includes its line break: 16 units of "alpha beta gamma" and the newline make
    // 17.
    EXPECT_EQ(view.selectedRange(), Range(0, 17));
}

// The granularity hook sees the event that asked for the selection, with its click count.
TEST_F(TextViewTest, GranularityHookSeesPressDragAndReleaseWithTheirClickCount) {
    HookView hook;
    hook.setFont(testFont());
    hook.resize(300, 100);
    hook.show();
    hook.setString(QStringLiteral("alpha beta"));
    for (const auto &[type, time] :
         std::vector<std::pair<QEvent::Type, ulong>>{{QEvent::MouseButtonPress, 100},
                                                     {QEvent::MouseButtonRelease, 110},
                                                     {QEvent::MouseButtonDblClick, 150},
                                                     {QEvent::MouseMove, 160},
                                                     {QEvent::MouseButtonRelease, 170}})
        sendMouse(hook, type, 2, time);
    using S = HookView::Seen;
    // The double-click event is seen as a mouse down with a count of 2. The drag and the release
    // after it keep that count, so the selection goes on growing by whole words.
    const std::vector<S> expected{
        {EventRecord::leftMouseDown, 1, SelectionGranularity::character},
        {EventRecord::leftMouseUp, 1, SelectionGranularity::character},
        {EventRecord::leftMouseDown, 2, SelectionGranularity::word},
        {EventRecord::leftMouseDragged, 2, SelectionGranularity::word},
        {EventRecord::leftMouseUp, 2, SelectionGranularity::word},
    };
    EXPECT_EQ(hook.seen, expected);
    // The event is current only while it is being handled; afterwards the view must not hand out a
    // record of it.
    EXPECT_EQ(hook.currentEvent(), nullptr);
}
// Pixels of image inside rect (viewport coordinates) that are near colour.
int countColour(const QImage &image, const QRectF &rect, const QColor &colour) {
    // Near means that the differences in red, green and blue add up to less than 60, which lets
    // slightly blended pixels count. The rectangle is cut to the image first, so pixelColor() is
    // not asked for a point outside it, and a rectangle wholly outside gives 0.
    int count = 0;
    const QRect area = rect.toAlignedRect().intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) <
                60)
                ++count;
        }
    }
    return count;
}

// Gives text, background, caret and selection four colours far enough apart for countColour() to
// tell them from one another.
class TextViewRenderingTest : public TextViewTest {
protected:
    void SetUp() override {
        TextViewTest::SetUp();
        view.setBackgroundColor(Qt::white);
        view.setTextColor(Qt::black);
        view.setInsertionPointColor(Qt::red);
        view.setSelectedTextAttributes({{AttributeName::backgroundColor, QColor(Qt::blue)}});
        // Leaves 6 pixels free above the first line; the drawing test looks at the top 5 of them.
        view.setTextContainerInset(QSizeF(4, 6));
        // Offsets used below: "Hello" from 0 to 5, "world" from 6 to 11, the misspelled "teh" from
        // 12 to 15 and "second" from 16 to 22.
        view.setString(QStringLiteral("Hello world\nteh second line"));
    }
    // Takes the viewport alone, so the image has the same origin as the rectangles from
    // viewportRect().
    QImage grab() { return view.viewport()->grab().toImage(); }
    // Spans from the caret at the start to the caret at the end with the height of the first, so
    // the range has to lie on one line. The end is taken upstream so that, where a line wraps
    // right there, it stays on the line of the range and does not jump to the next.
    QRectF viewportRect(Range range) {
        const QRectF start = view.caretRectForIndex(range.location, SelectionAffinity::downstream);
        const QRectF end = view.caretRectForIndex(range.end(), SelectionAffinity::upstream);
        return QRectF(view.viewportPointFromDocument(start.topLeft()),
                      view.viewportPointFromDocument(QPointF(end.left(), start.bottom())));
    }
};

TEST_F(TextViewRenderingTest, TextSelectionAndCaretAreDrawnWhereTheyBelong) {
    view.setSelectedRange(Range(6, 5));
    QImage image = grab();
    // Text: dark pixels over "Hello", none right of the first line's text.
    EXPECT_GT(countColour(image, viewportRect(Range(0, 5)), Qt::black), 10);
    EXPECT_EQ(countColour(image, viewportRect(Range(0, 5)), Qt::blue), 0);
    // Selection: blue behind "world" only.
    const QRectF world = viewportRect(Range(6, 5));
    // A third of the area is enough, since the glyphs of "world" cover part of the blue.
    EXPECT_GT(countColour(image, world, Qt::blue), int(world.width() * world.height() / 3));
    EXPECT_EQ(countColour(image, viewportRect(Range(12, 3)), Qt::blue), 0);
    // The inset moves the text: nothing is drawn in the top margin.
    EXPECT_EQ(countColour(image, QRectF(0, 0, image.width(), 5), Qt::black), 0);
    EXPECT_EQ(countColour(image, QRectF(0, 0, image.width(), 5), Qt::blue), 0);

    view.setSelectedRange(Range(3, 0));
    image = grab();
    const QRectF caret = view.caretRectForIndex(3, SelectionAffinity::downstream);
    // The rectangle is widened by a pixel on each side to catch a caret drawn on a neighbouring
    // column, and red over more than half its height tells a caret from a stray pixel.
    EXPECT_GT(countColour(image, caret.adjusted(-1, 0, 1, 0), Qt::red), int(caret.height() / 2));
    EXPECT_EQ(countColour(image, viewportRect(Range(6, 5)), Qt::red), 0);
}

// A flash time of 0 is the desktop's "do not blink": the caret stays drawn. Otherwise it blinks.
TEST_F(TextViewRenderingTest, CaretBlinksOnlyWhenTheDesktopAsksForIt) {
    // The flash time belongs to the whole application, so it is put back at the end for the tests
    // that follow.
    const int saved = QApplication::cursorFlashTime();
    for (const int flashTime : {0, 200}) {
        SCOPED_TRACE(flashTime);
        QApplication::setCursorFlashTime(flashTime);
        view.setSelectedRange(Range(3, 0));
        view.setSelectedRange(Range(2, 0)); // a caret move takes the setting again
        const QRectF caret = view.caretRectForIndex(2, SelectionAffinity::downstream).adjusted(-1, 0, 1, 0);
        int shown = 0;
        int hidden = 0;
        // Eight looks 60 ms apart cover 480 ms, more than two full cycles of 200 ms, so a blinking
        // caret is caught both on and off. The local event loop keeps the timers running in
        // between, which a plain sleep would not.
        for (int i = 0; i < 8; ++i) {
            QEventLoop wait;
            QTimer::singleShot(60, &wait, &QEventLoop::quit);
            wait.exec();
            (countColour(grab(), caret, Qt::red) > 0 ? shown : hidden)++;
        }
        EXPECT_GT(shown, 0);
        if (flashTime == 0)
            EXPECT_EQ(hidden, 0);
        else
            EXPECT_GT(hidden, 0);
    }
    QApplication::setCursorFlashTime(saved);
}

TEST_F(TextViewRenderingTest, ContinuousSpellingUnderlinesOnlyMisspelledWords) {
    // The underline needs a dictionary on the machine, so without one the test is skipped instead
    // of failing.
    if (!SpellChecker::shared().isAvailable())
        GTEST_SKIP() << "no en_US Hunspell dictionary";
    // Keeps the caret on the first line, away from both words measured on the second.
    view.setSelectedRange(Range(0, 0));
    // Two more pixels at the bottom take in an underline drawn below the line's own rectangle.
    const QRectF misspelled = viewportRect(Range(12, 3)).adjusted(0, 0, 0, 2);
    const QRectF correct = viewportRect(Range(16, 6)).adjusted(0, 0, 0, 2);
    // The caret's pure red differs from this by 31 + 32 + 32 = 95, over the limit of 60 in
    // countColour(), so a caret cannot pass for an underline.
    const QColor red(0xe0, 0x20, 0x20);
    // Off comes first, to show that the word has no red under it until the switch is on.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        view.setTextCheckingEnabled(TextChecking::continuousSpellChecking, on);
        const QImage image = grab();
        EXPECT_EQ(countColour(image, misspelled, red) > 0, on);
        EXPECT_EQ(countColour(image, correct, red), 0);
    }
}

TEST_F(TextViewTest, HitTestingRoundTripsEveryCaretPosition) {
    // Runs once with unlimited width and once wrapped to the view, since a wrapped line adds
    // positions where one line ends and the next begins at the same index.
    for (const bool wraps : {false, true}) {
        SCOPED_TRACE(wraps);
        view.textContainer()->setWidthTracksTextView(wraps);
        if (!wraps)
            view.textContainer()->setSize(
                QSizeF(TextContainer::unlimitedWidth, TextContainer::unlimitedWidth));
        // The mix makes character widths differ: a tab, an accented letter, wide CJK characters, a
        // long line that can wrap, an empty line and a last line without a break.
        const QString text = QStringLiteral("a\tb\u00E9c\nwide \u4E2D\u6587 words that wrap when the view is "
                                            "narrow enough to need it\n\nend");
        view.setString(text);
        for (qint64 index = 0; index <= text.size(); ++index) {
            SCOPED_TRACE(index);
            // The downstream caret at a wrap is the one at the start of the lower line, which is
            // where a hit just right of it has to find the same index.
            const QRectF caret = view.caretRectForIndex(index, SelectionAffinity::downstream);
            // A quarter of a pixel right of the caret's left edge is still much nearer to this
            // position than to the next. The loop includes text.size(), the position after the
            // last character.
            EXPECT_EQ(view.characterIndexForPoint(QPointF(caret.left() + 0.25, caret.center().y())), index);
        }
    }
}

TEST_F(TextViewTest, WrappedLinesMoveByVisualLine) {
    view.textContainer()->setWidthTracksTextView(true);
    // Narrow enough for this single paragraph to wrap, so Home, End and Down have visual lines to
    // work with although the text has no line break.
    view.resize(200, 300);
    view.setString(QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa"));
    view.setSelectedRange(Range(0, 0));
    press({"End"});
    // Where the line wraps depends on the font's widths, so the offset is read from the view and
    // checked against bounds instead of a fixed number.
    const qint64 firstLineEnd = view.selectedRange().location;
    EXPECT_GT(firstLineEnd, 0);
    EXPECT_LT(firstLineEnd, view.string().size());
    // The caret stays at the end of the first line, not at the start of the second.
    EXPECT_EQ(view.selectionAffinity(), SelectionAffinity::upstream);
    const qreal firstLineTop = view.caretRectForIndex(0, SelectionAffinity::downstream).top();
    // One offset has two places at a wrap. Drawn with the view's upstream affinity it has the top
    // of the first line; the last check of this test finds the same offset lower down.
    EXPECT_EQ(view.caretRectForIndex(firstLineEnd, view.selectionAffinity()).top(), firstLineTop);
    // A second End has to stay put. Were the affinity lost, the caret would count as being on the
    // second line and move to that line's end.
    press({"End"});
    EXPECT_EQ(view.selectedRange(), Range(firstLineEnd, 0));
    press({"Home"});
    EXPECT_EQ(view.selectedRange(), Range(0, 0));
    // Down goes to the second visual line and Home to its start, which is the same offset as the
    // end of the first line.
    press({"Down", "Home"});
    EXPECT_EQ(view.selectedRange(), Range(firstLineEnd, 0));
    EXPECT_GT(view.caretRectForIndex(firstLineEnd, view.selectionAffinity()).top(), firstLineTop);
}

TEST_F(TextViewTest, HugeDocumentScrollsToItsMiddleAndEndWithTheRightLines) {
    // 2,000,000 lines of 50 units: 100 MB of text as UTF-16 in the rope.
    constexpr qint64 lines = 2'000'000;
    const QString line = QStringLiteral("%1 the quick brown fox jumps over the lazy dog\n");
    QString text;
    // Reserved up front so that two million appends do not make the string grow and copy itself
    // again and again.
    text.reserve(lines * 50);
    // The layout estimates unseen lines with the font its storage starts with; no horizontal
    // scroll bar comes and goes to cover the last line.
    view.setFont(LayoutManager::defaultFont());
    view.setHasHorizontalScroller(false);
    // The number is padded to three digits, 000 to 999, which gives all lines the same length.
    for (qint64 i = 0; i < lines; ++i)
        text.append(line.arg(i % 1000, 3, 10, QLatin1Char('0')));
    view.setString(text);
    // The view has its text by now, so the test's own large string need not stay in memory for the
    // rest of the run.
    text.clear();
    const TextSnapshot &buffer = view.textStorage()->string();
    const auto lineTop = [&](qint64 line) {
        return view.caretRectForIndex(buffer.offsetForLineIndex(line), SelectionAffinity::downstream).top();
    };
    lineTop(3);
    // The distance between the tops of two neighbouring lines, measured rather than taken from the
    // font, is the unit for the checks below.
    const qreal lineHeight = lineTop(2) - lineTop(1);
    ASSERT_GT(lineHeight, 0);
    for (const qint64 target : {lines / 2, lines - 1}) {
        SCOPED_TRACE(target);
        const qint64 offset = buffer.offsetForLineIndex(target);
        view.setSelectedRange(Range(offset, 0));
        view.scrollRangeToVisible(Range(offset, 0));
        const QRectF caret = view.caretRectForIndex(offset, SelectionAffinity::downstream);
        EXPECT_EQ(view.documentVisibleRect().contains(caret.center()), true);
        // Half a pixel of tolerance over a million lines is strict: an error of a millionth of a
        // pixel per line would already add up to a whole pixel at the middle of the document.
        EXPECT_NEAR(caret.top() - lineTop(0), target * lineHeight, 0.5);
        // What is drawn at the caret's place is the caret's line.
        const qint64 hit = view.characterIndexForPoint(caret.center() + QPointF(20, 0));
        EXPECT_EQ(buffer.lineIndexForOffset(hit), target);
    }
    press({"Ctrl+End"});
    EXPECT_EQ(view.selectedRange().location, buffer.length());
    const QRectF end = view.caretRectForIndex(buffer.length(), SelectionAffinity::downstream);
    EXPECT_EQ(view.documentVisibleRect().contains(end.center()), true);
    // Scrolled to the end, the visible part must stop within one line height of the document's
    // bottom.
    EXPECT_NEAR(view.documentVisibleRect().bottom(), view.documentSize().height(), lineHeight);
}

TEST_F(TextViewTest, InputMethodPreeditIsNotTextUntilCommitted) {
    setMarked("ab|");
    // The event has a preedit string and no commit string, so it shows "ni" as a composition while
    // text and selection stay as they were.
    QInputMethodEvent preedit(QStringLiteral("ni"), {});
    QApplication::sendEvent(&view, &preedit);
    EXPECT_EQ(marked(), "ab|");
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u4F60"));
    QApplication::sendEvent(&view, &commit);
    EXPECT_EQ(marked(), "ab\u4F60|");
    // The view tells the input method about the text including what was committed, with the cursor
    // after it: two letters and one character make position 3.
    EXPECT_EQ(view.inputMethodQuery(Qt::ImSurroundingText).toString(), "ab\u4F60");
    EXPECT_EQ(view.inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
    // The commit is one undo step, and undoing it brings back neither the character nor the
    // preedit.
    press({"Ctrl+Z"});
    EXPECT_EQ(view.string(), "ab");
}

TEST_F(TextViewTest, SubstitutionsWhileTypingFollowTheirSwitches) {
    setMarked("|");
    // First with the switches as a new view has them: quotes and hyphens go in as typed.
    press({"\"", "a", "-", "-", "b", "\""});
    EXPECT_EQ(view.string(), "\"a--b\"");
    // These calls flip the switches, so each turns its substitution on here because it was off
    // before. The same keys then give an opening quote at the start, a dash for the two hyphens
    // and a closing quote after b.
    view.toggleAutomaticDashSubstitution();
    view.toggleAutomaticQuoteSubstitution();
    setMarked("|");
    press({"\"", "a", "-", "-", "b", "\""});
    EXPECT_EQ(view.string(), "\u201Ca\u2014b\u201D");
    EXPECT_EQ(view.isTextCheckingEnabled(TextChecking::automaticDashSubstitution), true);
    EXPECT_EQ(view.isTextCheckingEnabled(TextChecking::continuousSpellChecking), false);
}

TEST_F(TextViewTest, FindIndicatorAndContextMenuAndAccessibleName) {
    setMarked("one [two] three");
    // The indicator's range is unlike the selection on purpose: it is kept apart from it and does
    // not follow it.
    view.showFindIndicatorForRange(Range(8, 5));
    EXPECT_EQ(view.findIndicator().isVisible(), true);
    EXPECT_EQ(view.findIndicator().range(), Range(8, 5));
    // The caller owns the menu, so it is held in a unique_ptr.
    std::unique_ptr<QMenu> menu(view.menuForEvent(QPoint()));
    QStringList titles;
    for (QAction *action : menu->actions())
        titles.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(titles, (QStringList{"Cut", "Copy", "Paste", "-", "Select All"}));

    class Labelled : public TextView {
    public:
        // A subclass names itself for assistive technology by overriding this, and the widget's
        // accessibleName has to return the same string.
        QString accessibilityLabel() const override { return QStringLiteral("Document"); }
    } labelled;
    labelled.show();
    EXPECT_EQ(labelled.accessibleName(), "Document");
}

// A view without a popup and a popup without words both read as an empty list, so the rows below
// need no separate check for a null pointer.
QStringList shownCompletions(const TextView &view) {
    return view.completionPopup() ? view.completionPopup()->words() : QStringList();
}

TEST_F(TextViewTest, CtrlSpaceListsTheTextsWordsAndTheKeysChooseInsertOrDismiss) {
    struct Case {
        const char *name;
        QStringList keys;
        const char *after;
        QStringList shown; // the list still shown afterwards, none when dismissed
    };
    const QStringList nearestFirst{"second", "secret"};
    // The list starts on its first word, so Return alone takes "second". Three times Down stops at
    // the second word instead of going round, so one Up leads back to the first. Typing r narrows
    // the list to the word that begins with "secr", while x leaves no match and closes it. The
    // other keys close the list and still do their usual work, apart from Esc, which only closes
    // it.
    const Case cases[] = {
        {"shown, nothing typed yet", {}, "secret second\nsec|", nearestFirst},
        {"Return inserts the nearest", {"Return"}, "secret second\nsecond|", {}},
        {"Down then Tab inserts the next", {"Down", "Tab"}, "secret second\nsecret|", {}},
        {"the choice stops at the ends",
         {"Down", "Down", "Down", "Up", "Return"},
         "secret second\nsecond|",
         {}},
        {"Escape dismisses", {"Esc"}, "secret second\nsec|", {}},
        {"a word character narrows the list", {"r"}, "secret second\nsecr|", {"secret"}},
        {"and the narrowed word goes in", {"r", "Return"}, "secret second\nsecret|", {}},
        {"nothing left to offer", {"x"}, "secret second\nsecx|", {}},
        {"a space dismisses and is typed", {" "}, "secret second\nsec |", {}},
        {"a move dismisses and moves", {"Left"}, "secret second\nse|c", {}},
        {"Backspace dismisses and deletes", {"Backspace"}, "secret second\nse|", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each row, so that neither the text nor a list left open by one row reaches
        // the next.
        setMarked("secret second\nsec|");
        press({"Ctrl+Space"});
        press(c.keys);
        EXPECT_EQ(marked(), c.after);
        EXPECT_EQ(shownCompletions(view), c.shown);
    }
    // Text an input method commits narrows the list as keys do.
    setMarked("secret second\nsec|");
    press({"Ctrl+Space"});
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("r"));
    QApplication::sendEvent(&view, &commit);
    EXPECT_EQ(shownCompletions(view), QStringList{"secret"});
    // The list never takes the focus from typing, and goes when the view loses it.
    setMarked("secret second\nsec|");
    press({"Ctrl+Space"});
    // Shift on its own neither types nor moves, so the list has to survive it. The popup is
    // asserted before the focus check, which would say nothing about a list that had gone.
    keyClick(&view, Qt::Key_Shift, Qt::ShiftModifier);
    ASSERT_NE(view.completionPopup(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), &view);
    view.clearFocus();
    EXPECT_EQ(view.completionPopup(), nullptr);
    // Needed for the cases below: without the focus a missing list would prove nothing about the
    // words.
    view.setFocus();
    // No partial word, or no word to offer: no list.
    for (const char *text : {"secret |", "secret xy|"}) {
        setMarked(text);
        press({"Ctrl+Space"});
        EXPECT_EQ(view.completionPopup(), nullptr) << text;
    }
}

TEST_F(TextViewTest, ACompletionIsOneUndoStepAfterTheTyping) {
    setMarked("secret second\n|");
    // Three typed letters and the chosen word are two steps: the first undo goes back to "sec",
    // the second to the empty line, and two redos bring both back.
    press({"s", "e", "c", "Ctrl+Space", "Return"});
    EXPECT_EQ(marked(), "secret second\nsecond|");
    press({"Ctrl+Z"});
    EXPECT_EQ(marked(), "secret second\nsec|");
    press({"Ctrl+Z"});
    EXPECT_EQ(marked(), "secret second\n|");
    press({"Ctrl+Shift+Z", "Ctrl+Shift+Z"});
    EXPECT_EQ(view.string(), "secret second\nsecond");
}

TEST_F(TextViewTest, AMisspelledWordsContextMenuOffersItsGuessesAndTeachesTheChecker) {
    if (!SpellChecker::shared().isAvailable())
        GTEST_SKIP() << "no en_US Hunspell dictionary";
    setMarked("Hello wrld and zqxjkv again|");
    // Two pixels right of the caret's middle puts the point on the character after the index
    // rather than on the edge between two characters.
    const auto pointOn = [this](qint64 index) {
        return view.viewportPointFromDocument(
                       view.caretRectForIndex(index, SelectionAffinity::downstream).center())
                   .toPoint() +
               QPoint(2, 0);
    };
    const auto titles = [](const QMenu &menu) {
        QStringList result;
        for (const QAction *action : menu.actions())
            result.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return result;
    };
    // "wrld" covers 6 to 10 and "zqxjkv" 15 to 21, so index 7 is on the first misspelled word, 17
    // on the second and 1 on "Hello".
    const QStringList standard{"Cut", "Copy", "Paste", "-", "Select All"};
    // Off, or on a word spelled right: the standard menu.
    EXPECT_EQ(titles(*std::unique_ptr<QMenu>(view.menuForEvent(pointOn(7)))), standard);
    view.setTextCheckingEnabled(TextChecking::continuousSpellChecking, true);
    EXPECT_EQ(titles(*std::unique_ptr<QMenu>(view.menuForEvent(pointOn(1)))), standard);

    std::unique_ptr<QMenu> menu(view.menuForEvent(pointOn(7)));
    // The expected list is asked from the same checker, so the test does not depend on which words
    // a dictionary suggests or in what order, as long as "world" is among them.
    const QStringList guesses = SpellChecker::shared().suggestions(QStringLiteral("wrld"));
    ASSERT_EQ(guesses.contains(QStringLiteral("world")), true);
    const QStringList spelling{"-", "Ignore Spelling", "Learn Spelling", "-"};
    EXPECT_EQ(titles(*menu), guesses + spelling + standard);
    // The guesses come first in the menu, so a word's index in the list is also the index of its
    // action. Choosing it replaces the word under the pointer, although the caret was at the end
    // of the text, and leaves the caret after the new word.
    menu->actions().at(int(guesses.indexOf(QStringLiteral("world"))))->trigger();
    EXPECT_EQ(marked(), "Hello world| and zqxjkv again");
    press({"Ctrl+Z"});
    EXPECT_EQ(view.string(), "Hello wrld and zqxjkv again");

    // Learning the word keeps it in the personal word list, and its menu is the standard one again.
    std::unique_ptr<QMenu> learn(view.menuForEvent(pointOn(17)));
    const QList<QAction *> items = learn->actions();
    const auto learnItem = std::find_if(
        items.begin(), items.end(), [](QAction *a) { return a->text() == QLatin1String("Learn Spelling"); });
    // The iterator is dereferenced next, so the test has to stop here when there is no such item.
    ASSERT_NE(learnItem, items.end());
    (*learnItem)->trigger();
    EXPECT_EQ(titles(*std::unique_ptr<QMenu>(view.menuForEvent(pointOn(17)))), standard);
    // The file may be written after the click has been handled, so the look is repeated over turns
    // of the event loop. Splitting into lines makes sure that the whole word is an entry and not a
    // part of a longer one.
    EXPECT_EQ(turnUntil([] {
                  QFile list(SpellChecker::personalWordListPath());
                  return list.open(QIODevice::ReadOnly) && list.readAll().split('\n').contains("zqxjkv");
              }),
              true);
}

TEST_F(TextViewTest, AutomaticCorrectionReplacesAMisspelledWordAsTypingEndsIt) {
    if (!SpellChecker::shared().isAvailable())
        GTEST_SKIP() << "no en_US Hunspell dictionary";
    // The rows below expect "world", so the test stops at once if the dictionary's first
    // suggestion is another word.
    const QString guess = SpellChecker::shared().suggestions(QStringLiteral("wrold")).value(0);
    ASSERT_EQ(guess, QStringLiteral("world"));
    struct Case {
        const char *name;
        QStringList keys;
        const char *after;
    };
    // The correction waits for a character that ends the word. A space, a full stop or a line
    // break does, and each is kept after the corrected word. An apostrophe does not, since the
    // word may go on, and a word with an underscore and a digit is left alone as an identifier.
    // "wold" is in the dictionary and stays.
    const Case cases[] = {
        {"a space ends the word", {"w", "r", "o", "l", "d", " "}, "hello world |"},
        {"so does punctuation", {"w", "r", "o", "l", "d", "."}, "hello world.|"},
        {"and a line break", {"w", "r", "o", "l", "d", "Return"}, "hello world\n|"},
        {"a word spelled right stays", {"w", "o", "l", "d", " "}, "hello wold |"},
        {"an apostrophe goes on with the word", {"w", "r", "o", "l", "d", "'"}, "hello wrold'|"},
        {"identifiers stay", {"w", "r", "o", "l", "d", "_", "2", " "}, "hello wrold_2 |"},
    };
    view.setTextCheckingEnabled(TextChecking::automaticSpellingCorrection, true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setMarked("hello |");
        press(c.keys);
        EXPECT_EQ(marked(), c.after);
    }
    // One undo brings the word back as typed, selected.
    setMarked("hello |");
    // The undo takes away the correction together with the space that set it off, and selects the
    // word as it was typed.
    press({"w", "r", "o", "l", "d", " ", "Ctrl+Z"});
    EXPECT_EQ(marked(), "hello [wrold]");
    // The same keys with the switch off must leave the word alone.
    view.setTextCheckingEnabled(TextChecking::automaticSpellingCorrection, false);
    setMarked("hello |");
    press({"w", "r", "o", "l", "d", " "});
    EXPECT_EQ(marked(), "hello wrold |");
}

TEST_F(TextViewTest, SmartCopyPasteMindsTheSpacesAroundAWord) {
    struct Case {
        const char *name;
        const char *before;
        QString key; // Ctrl+X cuts, Ctrl+V pastes the clipboard
        QString clipboard;
        const char *on;
        const char *off;
    };
    // With the switch on, cutting "two" from "one two three" leaves one space instead of two, and
    // before a full stop or a line break the space in front goes as well. Pasting "new" between
    // two letters adds a space on each side, and where a space is there already it adds only the
    // missing one. A hyphen is not a word, so both columns agree.
    const Case cases[] = {
        {"a word cut between spaces takes one", "one [two] three", "Ctrl+X", {}, "one |three", "one | three"},
        {"a word cut before punctuation takes the space before",
         "one [two].",
         "Ctrl+X",
         {},
         "one|.",
         "one |."},
        {"a word deleted at a line's end", "one [two]\nx", "Backspace", {}, "one|\nx", "one |\nx"},
        {"a word pasted between words gets spaces", "one|two", "Ctrl+V", "new", "one new |two", "onenew|two"},
        {"no space where one is", "one |two", "Ctrl+V", "new", "one new |two", "one new|two"},
        {"text that is no word is pasted as it is", "one|two", "Ctrl+V", "-", "one-|two", "one-|two"},
    };
    for (const bool on : {true, false}) {
        view.setTextCheckingEnabled(TextChecking::smartInsertDelete, on);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (on ? " (on)" : " (off)"));
            // The cut and delete rows bring no clipboard text; only a paste needs it set
            // beforehand.
            if (!c.clipboard.isEmpty())
                QGuiApplication::clipboard()->setText(c.clipboard);
            setMarked(c.before);
            press({c.key});
            EXPECT_EQ(marked(), on ? c.on : c.off);
        }
    }
}

// Uses a window of its own with the view as a child, since the fixture's view is itself the window
// and here the parent has to move.
TEST(TextViewCompletionListTest, GoesWhenItsWindowMoves) {
    QWidget window;
    // Declared after its parent, so it is destroyed first and leaves the parent's list of
    // children; the window then does not delete it a second time.
    TextView view(&window);
    window.resize(300, 200);
    view.resize(300, 200);
    window.show();
    QApplication::setActiveWindow(&window);
    view.setFocus();
    view.setString(QStringLiteral("second sec"));
    // The caret goes to the end of "sec", and "second" earlier in the text is the word to offer.
    view.setSelectedRange(Range(10, 0));
    keyClick(&view, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_NE(view.completionPopup(), nullptr);
    // Only the window moves; the view keeps its place inside it, so the list has to notice a move
    // of the window. The turns that follow let the move be delivered before the check.
    window.move(window.pos() + QPoint(40, 30));
    pumpTurns();
    EXPECT_EQ(view.completionPopup(), nullptr);
}
} // namespace

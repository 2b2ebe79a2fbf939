/*
 * Plays short scripts of edits, groups, undos and event loop turns against an UndoManager and
 * compares the text, action names and grouping level with tables. Editor makes changes that
 * register their own inverse, so running an undo registers the redo and the other way round.
 * Session ties one manager, one text and two editors together, interprets the scripts and logs the
 * manager's signals; expectStates gives each row a new Session. The last tests register actions
 * directly, for targets that are destroyed and actions that throw.
 */
#include "platform/core/UndoManager.h"

#include "support/TurnPump.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// One view of a shared text. Every change registers its inverse, as an editor's changes do; typing
// folds into the run it started until the manager ends the run.
class Editor : public QObject {
public:
    Editor(UndoManager &undo, QString &text)
        : m_undo(undo)
        , m_text(text) {}

    void add(const QString &s) {
        m_text += s;
        m_undo.registerUndo(this, [s](Editor *editor) { editor->remove(s); });
    }
    void remove(const QString &s) {
        // Searches for the text instead of remembering a position, so undo still works when
        // earlier changes lost their actions. Only the last occurrence goes: removing "b" from
        // "abcb" leaves "abc".
        m_text.remove(m_text.lastIndexOf(s), s.size());
        m_undo.registerUndo(this, [s](Editor *editor) { editor->add(s); });
    }
    void type(const QString &s) {
        m_text += s;
        // Within a run only the shared string grows and nothing new is registered. The action from
        // the run's first call reads the same string when it runs, so typing a, b and c gives one
        // step that removes "abc".
        if (m_undo.isCoalescing(this)) {
            *m_run += s;
            return;
        }
        // Each run needs a string of its own. Appending to the previous one would change what the
        // action of the finished run removes.
        m_run = std::make_shared<QString>(s);
        m_undo.registerUndo(this, [run = m_run](Editor *editor) { editor->remove(*run); });
        m_undo.setActionName(QStringLiteral("Typing"));
        m_undo.startCoalescing(this);
    }

private:
    UndoManager &m_undo;
    QString &m_text;
    std::shared_ptr<QString> m_run;
};

// A manager, a text and two views of it, driven by a script of space-separated operations:
//   +x / *x   the first / second view adds x      tx / Tx   the first / second view types x
//   n:Name    setActionName                      [ ]       begin / end grouping
//   u r       undo / redo                        .         end of an event loop turn
//   - =       disable / enable registration      |         breakUndoCoalescing
//   X         removeAllActions                   ~         removeAllActionsWithTarget(second)
struct Session {
    // Declaration order matters: both editors hold references to undo and text, so these two are
    // constructed before them and destroyed after them.
    UndoManager undo;
    QString text;
    Editor first{undo, text};
    Editor second{undo, text};
    QStringList signalLog;

    explicit Session(bool groupsByEvent, int levels = 0) {
        undo.setGroupsByEvent(groupsByEvent);
        undo.setLevelsOfUndo(levels);
        // Takes a signal name and returns the slot that appends it. The slot keeps just the
        // pointer, which is enough because the names passed in are string literals.
        const auto log = [this](const char *name) {
            return [this, name] { signalLog << QString::fromLatin1(name); };
        };
        QObject::connect(&undo, &UndoManager::didOpenUndoGroup, log("open"));
        QObject::connect(&undo, &UndoManager::willCloseUndoGroup, log("willClose"));
        QObject::connect(&undo, &UndoManager::didCloseUndoGroup, log("didClose"));
        QObject::connect(&undo, &UndoManager::willUndoChange, log("willUndo"));
        QObject::connect(&undo, &UndoManager::didUndoChange, log("didUndo"));
        QObject::connect(&undo, &UndoManager::willRedoChange, log("willRedo"));
        QObject::connect(&undo, &UndoManager::didRedoChange, log("didRedo"));
        QObject::connect(&undo, &UndoManager::changed, [this](UndoManager::Change kind) {
            signalLog << QString::fromLatin1(kind == UndoManager::Change::done     ? "done"
                                             : kind == UndoManager::Change::undone ? "undone"
                                                                                   : "redone");
        });
    }

    void play(const char *script) {
        // Empty parts are skipped because op.at(0) below needs at least one character; doubled
        // spaces in a script do no harm.
        for (const QString &op : QString::fromUtf8(script).split(u' ', Qt::SkipEmptyParts)) {
            // Cuts off the operation character, or both characters of "n:", and keeps the rest:
            // "+a" gives "a" and "n:Outer" gives "Outer". Operations without an argument get an
            // empty string.
            const QString arg = op.mid(op.startsWith(QLatin1String("n:")) ? 2 : 1);
            switch (op.at(0).toLatin1()) {
            case '+':
                first.add(arg);
                break;
            case '*':
                second.add(arg);
                break;
            case 't':
                first.type(arg);
                break;
            case 'T':
                second.type(arg);
                break;
            case 'n':
                undo.setActionName(arg);
                break;
            case '[':
                undo.beginUndoGrouping();
                break;
            case ']':
                undo.endUndoGrouping();
                break;
            case 'u':
                undo.undo();
                break;
            case 'r':
                undo.redo();
                break;
            case '.':
                undo.closeEventGroup();
                break;
            case '-':
                undo.disableUndoRegistration();
                break;
            case '=':
                undo.enableUndoRegistration();
                break;
            case '|':
                undo.breakUndoCoalescing();
                break;
            case 'X':
                undo.removeAllActions();
                break;
            case '~':
                undo.removeAllActionsWithTarget(&second);
                break;
            default:
                // A mistyped script fails its test here, but the remaining operations are still
                // played.
                ADD_FAILURE() << "unknown operation " << op.toStdString();
            }
        }
    }

    // text | undo name or "-" when nothing to undo | redo name or "-" | grouping level
    QString state() const {
        // An empty name and a dash mean different things. In "a|-||0" there is nothing to undo,
        // while there is a step to redo that was never given a name.
        return QStringLiteral("%1|%2|%3|%4")
            .arg(text, undo.canUndo() ? undo.undoActionName() : QStringLiteral("-"),
                 undo.canRedo() ? undo.redoActionName() : QStringLiteral("-"))
            .arg(undo.groupingLevel());
    }
};

// groupsByEvent and levels configure the Session that plays script, and state is what
// Session::state must then return. With levels at 0 the rows can undo each step they made. The row
// with 2 makes three changes and can undo only the newest two, so its third u does nothing and "a"
// stays.
struct Sequence {
    bool groupsByEvent;
    int levels;
    const char *script;
    const char *state;
};

void expectStates(std::initializer_list<Sequence> table) {
    for (const Sequence &row : table) {
        SCOPED_TRACE(row.script);
        Session session(row.groupsByEvent, row.levels);
        session.play(row.script);
        EXPECT_EQ(session.state(), row.state);
    }
}

// Event grouping is off, so a change outside brackets is a step of its own. In "+a n:A +b n:B u u
// r" the text goes a, ab, a, empty, a, which leaves A to undo and B to redo. In the rows with ~,
// the second view's b and d lose their actions and stay: the first u takes out c, the next one a,
// leaving "bd". Disabling nests, so after two "-" and one "=" a change is still not registered.
TEST(UndoManagerTest, SequencesLeaveTheExpectedTextAndStacks) {
    expectStates({
        {false, 0, "+a n:A +b n:B", "ab|B|-|0"},
        {false, 0, "+a n:A +b n:B u", "a|A|B|0"},
        {false, 0, "+a n:A +b n:B u u", "|-|A|0"},
        {false, 0, "+a n:A +b n:B u u r", "a|A|B|0"},
        {false, 0, "+a n:A +b n:B u u r r", "ab|B|-|0"},
        {false, 0, "+a n:A +b n:B u +c n:C", "ac|C|-|0"}, // a new change clears the redo stack
        {false, 0, "u r", "|-|-|0"},
        {false, 0, "+a n:A +b n:B u X", "a|-|-|0"},
        {false, 0, "[ +a X +b ] u", "a|-||0"}, // an emptied group stays open for its end
        {false, 0, "+a *b [ +c *d ] ~ u", "abd|||0"},
        {false, 0, "+a *b [ +c *d ] ~ u u", "bd|-||0"},
        {false, 0, "+a n:A - +b = +c n:C u", "ab|A|C|0"},
        {false, 0, "- - = +a", "a|-|-|0"},
        {false, 2, "+a n:A +b n:B +c n:C u u u", "a|-|B|0"},
    });
}

// A step carries the name set last, so Inner replaces Outer for the whole outer group. With event
// grouping on, "+a n:A" ends at level 1 because the turn's group is still open. In "+a [ . +b ]
// n:S . u" the first "." can't close the turn's group while the bracket is open, so a and b become
// one step and a single undo empties the text.
TEST(UndoManagerTest, GroupsMakeOneStep) {
    expectStates({
        {false, 0, "[ +a +b n:G ] u", "|-|G|0"},
        {false, 0, "[ +a n:Outer [ +b n:Inner ] ] u", "|-|Inner|0"}, // a nested group is its parent's
        {false, 0, "[ +a n:Outer [ +b n:Inner ] ] u r", "ab|Inner|-|0"},
        {false, 0, "[ +a [ +b u", "ab||-|2"},  // no undo inside nested groups
        {false, 0, "[ +a +b n:G u", "|-|G|0"}, // undo closes an open top-level group first
        {false, 0, "+a n:A [ ] u", "|-|A|0"},  // an empty group is no step
        {false, 0, "] +a n:A u", "|-|A|0"},    // an unmatched end is ignored
        {true, 0, "+a n:A", "a|A|-|1"},
        {true, 0, "+a +b n:T . u", "|-|T|0"},
        {true, 0, "+a n:A . +b n:B . u", "a|A|B|0"},
        {true, 0, "+a n:A u", "|-|A|0"},
        {true, 0, "+a n:A . n:Change +b . u", "a|A|Change|0"}, // a name may come first
        {true, 0, "+a [ . +b ] n:S . u", "|-|S|0"},            // the turn's group waits for [ ]
    });
}

// A run survives the end of a turn, so three turns of typing are undone at once. It ends at a
// break, at another registered change, at an undo, when the other view types, or when typing
// happens with registration disabled. In that last row b has no action and stays in the text: the
// undo takes out c alone and "ab" remains.
TEST(UndoManagerTest, TypingCoalescesUntilTheRunIsBroken) {
    expectStates({
        {true, 0, "ta . tb . tc . u", "|-|Typing|0"},
        {true, 0, "ta . tb . | tc . u", "ab|Typing|Typing|0"},
        {true, 0, "ta . +x . tb . u", "ax||Typing|0"},
        {true, 0, "ta . u tb . u", "|-|Typing|0"},
        {true, 0, "ta . Tb . u", "a|Typing|Typing|0"},
        {true, 0, "ta . - tb = tc . u", "ab|Typing|Typing|0"},
    });
}

TEST(UndoManagerTest, SignalsLetAChangeCountFollow) {
    // Each log lists the signals in the order they are sent. "done" comes once for a step, after
    // the outermost group has closed, and not at all for "n:A .", where a group opened but no
    // action was registered. In "+a u" the undo first closes the turn's group, so "done" is logged
    // before "willUndo".
    const struct {
        bool groupsByEvent;
        const char *script;
        const char *signalLog;
    } table[] = {
        {true, "+a .", "open willClose didClose done"},
        {true, "n:A .", "open willClose didClose"},
        {true, "+a . u r", "open willClose didClose done willUndo didUndo undone willRedo didRedo redone"},
        {true, "+a u", "open willClose didClose done willUndo didUndo undone"},
        {false, "[ +a [ +b ] ]", "open open willClose didClose willClose didClose done"},
        {false, "u r", ""},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.script);
        Session session(row.groupsByEvent);
        session.play(row.script);
        EXPECT_EQ(session.signalLog.join(u' ').toStdString(), row.signalLog);
    }
}

TEST(UndoManagerTest, EventGroupClosesWhenTheTurnEnds) {
    Session session(true);
    session.play("+a");
    EXPECT_EQ(session.undo.groupingLevel(), 1);
    // No script operation closes the group here; it's the real end of an event loop turn that
    // does, unlike the "." used in the tables.
    pumpTurns();
    EXPECT_EQ(session.state(), "a||-|0");

    // An explicit group spanning turns keeps the turn's group open until it ends.
    session.play("+b [");
    pumpTurns();
    // Two levels are open: the turn's own group and the explicit one inside it, which has kept the
    // first from closing.
    EXPECT_EQ(session.undo.groupingLevel(), 2);
    session.play("+c ]");
    pumpTurns();
    EXPECT_EQ(session.undo.groupingLevel(), 0);
    session.play("u");
    // b and c were typed in different turns but fell into the same waiting group, so one undo
    // removes both.
    EXPECT_EQ(session.text.toStdString(), "a");
}

TEST(UndoManagerTest, ActionsSeeWhetherTheyUndoOrRedo) {
    UndoManager undo;
    QObject target;
    QStringList seen;
    // The action registers itself again on each run, so an undo leaves a redo and a redo leaves an
    // undo. It notes isUndoing and isRedoing as two digits: "10" while undoing, "01" while
    // redoing. The lambda refers to change by reference, so change has to live as long as the
    // actions can run.
    std::function<void(QObject *)> change = [&](QObject *object) {
        seen << QStringLiteral("%1%2").arg(int(undo.isUndoing())).arg(int(undo.isRedoing()));
        undo.setActionName(QStringLiteral("Change Encoding"));
        undo.registerUndo(object, change);
    };
    undo.setActionName(QStringLiteral("Change Encoding"));
    undo.registerUndo(&target, change);
    undo.closeEventGroup();

    undo.undo();
    EXPECT_EQ(undo.redoActionName().toStdString(), "Change Encoding");
    undo.redo();
    undo.undo();
    EXPECT_EQ(seen.join(u' ').toStdString(), "10 01 10");
    EXPECT_EQ(undo.isUndoing(), false);
    EXPECT_EQ(undo.canRedo(), true);
    EXPECT_EQ(undo.canUndo(), false);
}

TEST(UndoManagerTest, ActionsOfADestroyedTargetAreDropped) {
    for (const bool widget : {false, true}) { // a widget announces its end before its weak pointers clear
        SCOPED_TRACE(widget ? "widget" : "object");
        UndoManager undo;
        undo.setGroupsByEvent(false);
        QObject kept;
        QObject *gone = widget ? new QWidget : new QObject;
        QStringList ran;
        const auto record = [&ran](const char *name) { return [&ran, name](QObject *) { ran << name; }; };

        undo.beginUndoGrouping();
        undo.registerUndo(&kept, record("kept"));
        undo.registerUndo(gone, record("gone"));
        undo.endUndoGrouping();
        undo.registerUndo(gone, record("alone"));
        // The run belongs to kept, which stays alive. Deleting the other target must end it all
        // the same, as the check after the delete shows.
        undo.startCoalescing(&kept);
        delete gone;

        EXPECT_EQ(undo.isCoalescing(&kept), false);
        // The newest step held only the "alone" action and is gone with its target, so this undo
        // reaches the group below and runs what is left of it.
        undo.undo();
        EXPECT_EQ(ran.join(u' ').toStdString(), "kept");
        EXPECT_EQ(undo.canUndo(), false);
    }
}

TEST(UndoManagerTest, ThrowingActionIsDroppedAndTheStepCompletes) {
    // One action throws a standard exception and the other a plain int, so catching std::exception
    // alone would not be enough.
    const std::function<void()> throws[] = {[] { throw std::runtime_error("failed"); }, [] { throw 7; }};
    for (const auto &fail : throws) {
        Session session(false);
        session.play("[ +a");
        // The failing action sits between the two adds of one group. Both removals must still run,
        // giving an empty text, and the redo must bring back "ab" with no trace of the failure.
        session.undo.registerUndo(&session.first, [fail](Editor *) { fail(); });
        session.play("+b n:G ] u");
        EXPECT_EQ(session.state(), "|-|G|0");
        EXPECT_EQ(session.undo.isUndoing(), false);
        session.play("r");
        EXPECT_EQ(session.state(), "ab|G|-|0");
    }
}

} // namespace

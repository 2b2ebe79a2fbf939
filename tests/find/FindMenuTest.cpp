/*
 * Tests Find Next, Find Previous, Find and Use Selection for Find at two levels. The first test
 * calls the match search directly on text snapshots, with no window. The others load the real main
 * menu, open a document and send shortcuts to its window, then read the outcome from the view's
 * selection, the find window's field and the count of beeps. The search string passes from one
 * command to the next through the find window's controller, which app() holds, so the order of the
 * key presses matters.
 */
#include "DocumentFixture.h"
#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppDelegate.h"
#include "app/AppPrefs.h"
#include "app/MainStoryboard.h"
#include "find/FindMenuController.h"
#include "find/FindPattern.h"
#include "find/FindStoryboard.h"
#include "find/FindViewController.h"
#include "find/FindWindowController.h"
#include "pavisk/Defaults.h"
#include "platform/text/TextBuffer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/SearchField.h"
#include "platform/ui/Window.h"
#include "support/FieldFades.h"
#include "support/QtPrinters.h"
#include "support/TurnPump.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>

// Outside any namespace, as the resource initialiser's declaration requires.
static void initAppResources() {
    Q_INIT_RESOURCE(AppResources);
}

namespace {

// Forward, the search starts at the selection's end; backward, a match must end no later than the
// selection's start. Backward from (7, 0) the match at 5 counts, as it ends at 7. From (1, 0) the
// one at 0 does not, as it ends at 2, and the search wraps to 10.
TEST(FindMenuNextMatch, GoesFromTheSelectionAndWrapsAroundTheEnds) {
    // "ab" at 0, 5 and 10.
    const TextSnapshot text = TextBuffer(QStringLiteral("ab - ab - ab")).snapshot();
    // The first flag asks for a regular expression, the second ignores case, so "AB" finds "ab".
    const std::shared_ptr<const FindPattern> ab = FindPattern::make(QStringLiteral("AB"), false, true);
    const struct {
        Range selection;
        bool forward;
        Range found;
        bool wrapped;
    } cases[] = {
        {Range(0, 0), true, Range(0, 2), false},  {Range(0, 2), true, Range(5, 2), false},
        {Range(3, 0), true, Range(5, 2), false},  {Range(10, 2), true, Range(0, 2), true},
        {Range(11, 0), true, Range(0, 2), true},  {Range(10, 2), false, Range(5, 2), false},
        {Range(7, 0), false, Range(5, 2), false}, {Range(0, 2), false, Range(10, 2), true},
        {Range(1, 0), false, Range(10, 2), true},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.selection.location << "+" << entry.selection.length
                                        << (entry.forward ? " forward" : " backward"));
        const auto match = FindMenuController::nextMatch(text, ab, entry.selection, entry.forward);
        ASSERT_TRUE(match);
        EXPECT_EQ(match->range, entry.found);
        EXPECT_EQ(match->wrapped, entry.wrapped);
    }
    // The only match, selected: found again, round the end.
    const TextSnapshot once = TextBuffer(QStringLiteral("x ab y")).snapshot();
    const auto again = FindMenuController::nextMatch(once, ab, Range(2, 2), true);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->range, Range(2, 2));
    EXPECT_TRUE(again->wrapped);
    EXPECT_FALSE(FindMenuController::nextMatch(once, FindPattern::make(QStringLiteral("zz"), false, true),
                                               Range(0, 0), true));
    // A regular expression's matches, as the find window's switch asks.
    const auto digits = FindMenuController::nextMatch(TextBuffer(QStringLiteral("a1 b22 c333")).snapshot(),
                                                      FindPattern::make(QStringLiteral("\\d+"), true, false),
                                                      Range(2, 0), true);
    ASSERT_TRUE(digits);
    EXPECT_EQ(digits->range, Range(4, 2));
}

// The Edit menu's Find items through the main menu's key equivalents, as the user presses them
// in a document window.
class FindMenuTest : public DocumentFixture {
protected:
    // The resources must be registered before the menu is read from them, and the menu installed
    // before a test presses a key. A constructor cannot use fatal assertions, so the tests check
    // document themselves. In the text "two" stands at 4 and 18, "Two" at 8 and "three" at 12.
    FindMenuTest() {
        initAppResources();
        registerFindControllers(storyboard());
        QFile description(AppDelegate::mainMenuResource);
        EXPECT_TRUE(description.open(QIODevice::ReadOnly));
        application.setMainMenu(AppDelegate::loadMainMenu(description.readAll()));
        document = open(files.write("notes.txt", "one two\nTwo three\ntwo"));
        window()->makeKeyAndOrderFront(nullptr);
    }
    // app() holds the find window's controller, not the fixture, so it is dropped here, while the
    // member application still exists. The cast gives null when there is no such controller.
    ~FindMenuTest() override {
        if (auto *controller = qobject_cast<FindWindowController *>(app().findWindowController.get())) {
            finishFieldFades(controller->window()->widget());
            controller->window()->orderOut(nullptr);
        }
        app().findWindowController.reset();
        Defaults().removeObjectForKey(Prefs::AdvancedFind::ignoreCase);
    }

    Window *window() const { return DocumentWindowRole::windowOf(document); }
    BasicTextView *view() const { return document->textViewController()->textView(); }
    // Null while no command has created the find window's controller, so the tests assert it
    // before the first use.
    FindViewController *find() const {
        auto *controller = qobject_cast<FindWindowController *>(app().findWindowController.get());
        return controller ? controller->findViewController() : nullptr;
    }
    // sendEvent delivers the event before it returns, so a test can check the result at once and
    // the event can live on the stack.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(window()->widget(), &event);
    }
    int beeps() const { return application.beepCount(); }

    Application application;
    Documents::Document *document = nullptr;
};

TEST_F(FindMenuTest, FindShowsTheWindowWithTheSelectionAndNextAndPreviousWalkItsMatches) {
    ASSERT_NE(document, nullptr);
    Defaults().setBool(true, Prefs::AdvancedFind::ignoreCase);
    // Without a search, Find Next has nothing to look for.
    const int silent = beeps();
    press(Qt::Key_F3);
    EXPECT_EQ(beeps(), silent + 1);
    EXPECT_EQ(view()->selectedRange(), Range(0, 0));

    view()->setSelectedRange(Range(4, 3)); // "two"
    press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(find(), nullptr);
    EXPECT_TRUE(find()->windowController()->window()->isVisible());
    EXPECT_EQ(find()->findSearchField->text(), QStringLiteral("two"));
    // The find window was just shown, so the document window is made key again before it gets more
    // shortcuts.
    window()->makeKeyAndOrderFront(nullptr);

    const int before = beeps();
    // The beeps add up over the whole walk. Each wrap adds one, so the second wrap expects 2, and
    // the last step, which does not wrap, expects 2 as well.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        Range selected;
        int beeps;
    } steps[] = {
        {Qt::Key_F3, Qt::NoModifier, Range(8, 3), 0},                         // "Two", case ignored
        {Qt::Key_G, Qt::ControlModifier, Range(18, 3), 0},                    // the last "two"
        {Qt::Key_F3, Qt::NoModifier, Range(4, 3), 1},                         // round the end
        {Qt::Key_F3, Qt::ShiftModifier, Range(18, 3), 2},                     // back round the start
        {Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier, Range(8, 3), 2}, // previous
    };
    int expectedBeeps = before;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.selected.location);
        press(step.key, step.modifiers);
        EXPECT_EQ(view()->selectedRange(), step.selected);
        expectedBeeps = before + step.beeps;
        EXPECT_EQ(beeps(), expectedBeeps);
    }

    // The window's switch is the search's: with case, "Two" is no longer a match.
    Defaults().setBool(false, Prefs::AdvancedFind::ignoreCase);
    view()->setSelectedRange(Range(0, 0));
    // The first press finds "two" at 4; the second passes over "Two" at 8 and lands on 18. The
    // search string is not entered again, so the switch has to be read when the search runs.
    press(Qt::Key_F3);
    press(Qt::Key_F3);
    EXPECT_EQ(view()->selectedRange(), Range(18, 3));
}

TEST_F(FindMenuTest, UseSelectionForFindFillsTheFieldWithoutShowingTheWindow) {
    ASSERT_NE(document, nullptr);
    view()->setSelectedRange(Range(12, 5)); // "three"
    // Creates the controller and its field but must leave the window hidden. Find Next below then
    // has to work from that field alone, going from 0 to the match at 12.
    press(Qt::Key_E, Qt::ControlModifier);
    ASSERT_NE(find(), nullptr);
    EXPECT_EQ(find()->findSearchField->text(), QStringLiteral("three"));
    EXPECT_FALSE(find()->windowController()->window()->isVisible());
    view()->setSelectedRange(Range(0, 0));
    press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(view()->selectedRange(), Range(12, 5));

    // An empty selection leaves the search as it was.
    const int before = beeps();
    view()->setSelectedRange(Range(0, 0));
    press(Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(find()->findSearchField->text(), QStringLiteral("three"));
    EXPECT_EQ(beeps(), before + 1);
}

} // namespace

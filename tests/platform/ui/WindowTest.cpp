/*
 * Checks the window model: front-to-back order, key and main windows, sheets, full screen, stored
 * frames, accessories, alerts and cascading. Windows made by the fixture share one delegate, which
 * logs callbacks under the window's title, so a single list shows the order of events across
 * windows. Most checks follow the call directly, without pumping events, because the model has to
 * change at once and not when the window manager answers. Frames and positions are compared with
 * the primary screen's available area, not with fixed screen sizes.
 */
#include "UiTestSupport.h"
#include "platform/core/GeometryString.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WindowController.h"
#include "platform/ui/WindowDelegate.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

// One instance serves all windows of a test. Entries read like "A resignKey", title first, so
// events of different windows can be told apart and compared as one sequence.
class RecordingWindowDelegate final : public QObject, public WindowDelegate {
    Q_OBJECT
public:
    std::vector<QString> events;
    // The answer to windowShouldClose; the question is logged whatever the answer is.
    bool allowClose = true;

    bool windowShouldClose(Window *w) override {
        record(w, "shouldClose");
        return allowClose;
    }
    void windowWillClose(Window *w) override { record(w, "willClose"); }
    void windowDidBecomeKey(Window *w) override { record(w, "becomeKey"); }
    void windowDidResignKey(Window *w) override { record(w, "resignKey"); }
    void windowDidBecomeMain(Window *w) override { record(w, "becomeMain"); }
    void windowDidResignMain(Window *w) override { record(w, "resignMain"); }
    void windowWillBeginSheet(Window *w) override { record(w, "willBeginSheet"); }
    void windowDidResize(Window *w) override { record(w, "resize"); }
    void windowDidMove(Window *w) override { record(w, "move"); }

private:
    void record(Window *w, const char *what) {
        events.push_back(w->title() + QLatin1Char(' ') + QLatin1String(what));
    }
};

class WindowTest : public UiTest {
protected:
    // The title is set before the delegate, so that events logged from then on carry it. The
    // delegate is only lent: it belongs to the fixture and outlives the windows, which are locals
    // of the tests.
    std::unique_ptr<Window> make(const QString &title, Window::Kind kind = Window::Kind::standard) {
        auto window = std::make_unique<Window>(kind);
        window->setTitle(title);
        window->setDelegate(&delegate);
        return window;
    }
    std::vector<QString> titles(const std::vector<Window *> &windows) {
        std::vector<QString> result;
        for (Window *w : windows)
            result.push_back(w->title());
        return result;
    }
    // An empty string stands for no key window, so a comparison fails readably instead of going
    // through a null pointer; main() does the same.
    QString key() { return application.keyWindow() ? application.keyWindow()->title() : QString(); }
    QString main() { return application.mainWindow() ? application.mainWindow()->title() : QString(); }

    RecordingWindowDelegate delegate;
};

TEST_F(WindowTest, OrderKeyAndMainAreTrackedByTheModel) {
    auto a = make(QStringLiteral("A"));
    auto b = make(QStringLiteral("B"));
    auto panel = make(QStringLiteral("P"), Window::Kind::panel);

    a->makeKeyAndOrderFront(nullptr);
    b->makeKeyAndOrderFront(nullptr);
    EXPECT_EQ(titles(application.orderedWindows()), (std::vector<QString>{"B", "A"}));
    EXPECT_EQ(key(), QStringLiteral("B"));
    EXPECT_EQ(main(), QStringLiteral("B"));

    panel->makeKeyAndOrderFront(nullptr);
    EXPECT_EQ(key(), QStringLiteral("P"));
    EXPECT_EQ(main(), QStringLiteral("B")); // a panel never becomes main

    // Hiding the main window passes main on to the next window that can have it, A. The panel
    // keeps key, as the two roles move independently.
    b->orderOut(nullptr);
    EXPECT_EQ(key(), QStringLiteral("P"));
    EXPECT_EQ(main(), QStringLiteral("A"));

    // Puts the hidden window B back on screen behind A, without making it key or main.
    b->orderWindow(Window::Ordering::below, a.get());
    EXPECT_EQ(titles(application.orderedWindows()), (std::vector<QString>{"P", "A", "B"}));

    // Destroying a window has to take it out of the order as well; key goes to A, now the
    // frontmost.
    panel.reset();
    EXPECT_EQ(key(), QStringLiteral("A"));
    // A miniaturized window cannot stay key or main, so both roles pass to B although it lay
    // behind.
    a->miniaturize(nullptr);
    EXPECT_EQ(key(), QStringLiteral("B"));
    EXPECT_EQ(main(), QStringLiteral("B"));
}

TEST_F(WindowTest, KeyAndMainChangesReachTheDelegate) {
    auto a = make(QStringLiteral("A"));
    auto b = make(QStringLiteral("B"));
    a->makeKeyAndOrderFront(nullptr);
    // Drops the events from showing A, so the list holds only the handover from A to B.
    delegate.events.clear();
    b->makeKeyAndOrderFront(nullptr);
    // The old window resigns a role before the new one gets it, and key is handed over completely
    // before main.
    EXPECT_EQ(delegate.events,
              (std::vector<QString>{"A resignKey", "B becomeKey", "A resignMain", "B becomeMain"}));
}

TEST_F(WindowTest, CloseAsksTheDelegateFirst) {
    auto a = make(QStringLiteral("A"));
    a->makeKeyAndOrderFront(nullptr);
    delegate.events.clear();
    // A refusal leaves one trace in the log, the question itself, and the window stays visible.
    delegate.allowClose = false;
    a->performClose(nullptr);
    EXPECT_TRUE(a->isVisible());
    delegate.allowClose = true;
    a->performClose(nullptr);
    EXPECT_FALSE(a->isVisible());
    // willClose is reported before the window resigns key and main, so the delegate hears of the
    // closing while the window still has both.
    EXPECT_EQ(delegate.events, (std::vector<QString>{"A shouldClose", "A shouldClose", "A willClose",
                                                     "A resignKey", "A resignMain"}));
}

TEST_F(WindowTest, ASheetIsKeyWhileItRunsAndReportsItsCode) {
    auto a = make(QStringLiteral("A"));
    auto sheet = make(QStringLiteral("S"), Window::Kind::panel);
    a->makeKeyAndOrderFront(nullptr);
    // Starts at 0 so that the 7 below can only have come through the completion handler.
    int code = 0;
    a->beginSheet(sheet.get(), [&code](int returned) { code = returned; });
    EXPECT_EQ(a->attachedSheet(), sheet.get());
    // The sheet takes key from its window but not main, being a panel.
    EXPECT_EQ(key(), QStringLiteral("S"));
    EXPECT_EQ(main(), QStringLiteral("A"));
    a->performClose(nullptr); // a window with a sheet does not close
    EXPECT_TRUE(a->isVisible());

    a->endSheet(sheet.get(), 7);
    // The handler has already run when endSheet returns, which is why nothing is pumped here.
    EXPECT_EQ(code, 7);
    EXPECT_EQ(a->attachedSheet(), nullptr);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(key(), QStringLiteral("A"));
    // Counted under A's title because the callback names the window that gets the sheet, not the
    // sheet.
    EXPECT_EQ(std::count(delegate.events.begin(), delegate.events.end(), QStringLiteral("A willBeginSheet")),
              1);
}

TEST_F(WindowTest, FullScreenFollowsTheCollectionBehaviour) {
    auto standard = make(QStringLiteral("A"));
    auto panel = make(QStringLiteral("P"), Window::Kind::panel);
    standard->makeKeyAndOrderFront(nullptr);
    standard->toggleFullScreen(nullptr);
    EXPECT_TRUE(standard->isFullScreen());
    standard->toggleFullScreen(nullptr);
    EXPECT_FALSE(standard->isFullScreen());
    // A panel does not go full screen by default; the toggle is ignored without an error.
    panel->toggleFullScreen(nullptr);
    EXPECT_FALSE(panel->isFullScreen());
    // With the default behaviour set explicitly, the standard window loses an ability it had a
    // moment ago, so what decides is the behaviour and not the window's kind.
    standard->setCollectionBehavior(Window::collectionDefault);
    standard->toggleFullScreen(nullptr);
    EXPECT_FALSE(standard->isFullScreen());
}

TEST_F(WindowTest, FrameAutosaveNamesKeepTheFrameAcrossWindows) {
    const QRect frame(40, 50, 300, 200);
    {
        // The inner scope destroys both windows, which frees the autosave name for the third one
        // below.
        auto first = make(QStringLiteral("A"));
        EXPECT_TRUE(first->setFrameAutosaveName(QStringLiteral("Shared")));
        // Setting the frame after the name stores it under "WindowFrame Shared" straight away.
        first->setFrame(frame);
        auto second = make(QStringLiteral("B"));
        EXPECT_FALSE(second->setFrameAutosaveName(QStringLiteral("Shared"))); // one live window per name
    }
    EXPECT_EQ(
        rectFromString(UserDefaults::standard().stringForKey(QStringLiteral("WindowFrame Shared"))).toRect(),
        frame);
    auto later = make(QStringLiteral("C"));
    // Claiming the name succeeds now and applies the stored frame, with no call to setFrame.
    EXPECT_TRUE(later->setFrameAutosaveName(QStringLiteral("Shared")));
    EXPECT_EQ(later->frame(), frame);
}

TEST_F(WindowTest, StoredFramesAreFittedToTheScreenAndFramesWithoutAreaRefused) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Sizes are cut to the available area and positions then moved until the frame lies inside it.
    // In the bottom right case the offset is (299, 199) because QRect's right edge is left + width
    // - 1. A width or height of zero or less, or text that cannot be parsed, gives a null
    // rectangle. 1e30 does not fit an int, so it has to be limited before it is converted.
    const struct {
        const char *stored;
        QRect expected;
    } table[] = {
        {"{{30, 40}, {300, 200}}", QRect(30, 40, 300, 200)},
        {"{{0, 0}, {2e9, 2e9}}", area},
        {"{{0, 0}, {1e30, 1e30}}", area},
        {"{{-50000, -50000}, {300, 200}}", QRect(area.topLeft(), QSize(300, 200))},
        {"{{50000, 50000}, {300, 200}}", QRect(area.bottomRight() - QPoint(299, 199), QSize(300, 200))},
        {"{{0, 0}, {0, 200}}", QRect()},
        {"{{0, 0}, {-5, 200}}", QRect()},
        {"garbage", QRect()},
    };
    for (const auto &row : table)
        EXPECT_EQ(Window::frameFromString(QString::fromLatin1(row.stored)), row.expected) << row.stored;

    // What is stored is fitted too, and a damaged stored frame is fitted when it is applied.
    UserDefaults::standard().setString(QStringLiteral("{{-50000, 0}, {2e9, 300}}"),
                                       QStringLiteral("WindowFrame Fitted"));
    auto window = make(QStringLiteral("A"));
    EXPECT_TRUE(window->setFrameAutosaveName(QStringLiteral("Fitted")));
    // The width of 2e9 is cut to the area's width and the left edge moves from -50000 to the
    // area's; the height of 300 already fits and stays.
    EXPECT_EQ(window->frame(), QRect(area.topLeft(), QSize(area.width(), 300)));
    // The saved text does not repeat this x: -9000 becomes the area's left edge, while y, width
    // and height are kept.
    window->setFrame(QRect(-9000, 10, 300, 200));
    EXPECT_EQ(Window::frameFromString(window->frameString()), QRect(area.left(), 10, 300, 200));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("WindowFrame Fitted")),
              window->frameString());
    // Removed so that the damaged frame's key does not stay behind in the shared defaults.
    UserDefaults::standard().removeObjectForKey(QStringLiteral("WindowFrame Fitted"));
}

// Logs the view callbacks in the order they arrive; one list for all of them lets a test check
// order and number together.
class LifecycleController final : public ViewController {
    Q_OBJECT
public:
    std::vector<QString> events;

protected:
    void viewDidLoad() override { events.push_back(QStringLiteral("didLoad")); }
    void viewWillAppear() override { events.push_back(QStringLiteral("willAppear")); }
    void viewDidAppear() override { events.push_back(QStringLiteral("didAppear")); }
    void viewWillDisappear() override { events.push_back(QStringLiteral("willDisappear")); }
    void viewDidDisappear() override { events.push_back(QStringLiteral("didDisappear")); }
};

TEST_F(WindowTest, AViewControllerLoadsOnceAndFollowsItsWindowOnAndOffScreen) {
    auto window = make(QStringLiteral("A"));
    auto owned = std::make_unique<LifecycleController>();
    LifecycleController *controller = owned.get();
    // Making the controller does not load its view; that waits until the view is needed, here by
    // the window.
    EXPECT_FALSE(controller->isViewLoaded());
    window->setContentViewController(std::move(owned));
    EXPECT_EQ(ViewController::forView(controller->view()), controller);
    EXPECT_EQ(controller->viewWindow(), window.get());
    window->makeKeyAndOrderFront(nullptr);
    window->orderOut(nullptr);
    // didLoad stands once and first, and the will and did callbacks pair up around showing and
    // hiding.
    EXPECT_EQ(controller->events,
              (std::vector<QString>{"didLoad", "willAppear", "didAppear", "willDisappear", "didDisappear"}));
}

TEST_F(WindowTest, AccessoriesStackUnderTheToolbarAndGoWithTheirViews) {
    auto window = make(QStringLiteral("A"));
    auto first = std::make_unique<ViewController>();
    auto second = std::make_unique<ViewController>();
    // A QPointer turns null when its widget is destroyed, so it can be checked safely after the
    // removal. Calling view() also loads the view before the controller is moved away.
    QPointer<QWidget> firstView = first->view();
    ViewController *secondController = second.get();
    window->addTitlebarAccessoryViewController(std::move(first));
    window->addTitlebarAccessoryViewController(std::move(second));
    EXPECT_EQ(window->titlebarAccessoryViewControllers().size(), 2u);
    // The window owns its accessories: removing one destroys its controller and view at once, and
    // the second moves down to index 0.
    window->removeTitlebarAccessoryViewControllerAtIndex(0);
    EXPECT_EQ(window->titlebarAccessoryViewControllers(), std::vector<ViewController *>{secondController});
    EXPECT_TRUE(firstView.isNull());
    window->removeTitlebarAccessoryViewControllerAtIndex(5); // out of range: nothing
    EXPECT_EQ(window->titlebarAccessoryViewControllers().size(), 1u);
}

// A question on a window is answered by Escape and by its close button as by "Cancel"; one
// without a "Cancel" stays until a button is pressed, unless it has just one.
TEST_F(WindowTest, AnAlertClosedByEscapeOrItsCloseButtonAnswersCancel) {
    const struct {
        const char *name;
        // Answers are numbered in the order the buttons are added, so "Cancel", added second,
        // answers firstButtonReturn + 1.
        QStringList buttons;
        bool escape;
        int answer; // 0: none yet
    } cases[] = {
        {"save question, Escape", {"Save", "Cancel", "Don’t Save"}, true, Alert::firstButtonReturn + 1},
        {"save question, close button",
         {"Save", "Cancel", "Don’t Save"},
         false,
         Alert::firstButtonReturn + 1},
        {"one button, Escape", {"OK"}, true, Alert::firstButtonReturn},
        {"no Cancel, Escape", {"Save", "Don’t Save"}, true, 0},
        {"no Cancel, close button", {"Save", "Don’t Save"}, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = make(QStringLiteral("Document"));
        parent->makeKeyAndOrderFront(nullptr);
        // 0 serves as "not answered", which works because the button and abort codes checked here
        // differ from it.
        int answer = 0;
        auto *alert = new Alert;
        for (const QString &title : c.buttons)
            alert->addButtonWithTitle(title);
        alert->beginSheetModalForWindow(parent.get(), [&answer](int response) { answer = response; });
        Window *sheet = parent->attachedSheet();
        ASSERT_NE(sheet, nullptr);
        QApplication::setActiveWindow(sheet->widget());
        if (c.escape)
            QTest::keyClick(sheet->widget(), Qt::Key_Escape);
        else
            sheet->widget()->close();
        EXPECT_EQ(answer, c.answer);
        // The sheet must be gone exactly when an answer was given: with "Save" and "Don’t Save"
        // alone, Escape leaves it attached.
        EXPECT_EQ(parent->attachedSheet() == nullptr, c.answer != 0);
        // Closing the window it is on ends it unanswered.
        parent->close();
        EXPECT_EQ(parent->attachedSheet(), nullptr);
        // Unlike performClose, close() goes through with a sheet attached, and the handler then
        // gets the abort code. In the other cases the answer has been given already.
        if (c.answer == 0) {
            EXPECT_EQ(answer, Alert::abortResponse);
        }
        // Pumped while the parent and the answer variable still exist, since the alert's handler
        // refers to that variable.
        pumpTurns(2);
    }
}

// Windows shown one after the other (as a batch of opened files is) cascade from the one placed
// before, the first centred on the screen; near the screen's edge the cascade starts again.
TEST_F(WindowTest, WindowsShownTogetherCascadeFromTheLastOnePlaced) {
    // Keeps the controllers, and so their windows, alive; the cascade starts from the window
    // placed before.
    std::vector<std::unique_ptr<WindowController>> controllers;
    const auto show = [&controllers] {
        controllers.push_back(std::make_unique<WindowController>());
        // Sized before it is shown, because showing is what places the window and the place
        // depends on its size.
        controllers.back()->window()->widget()->resize(300, 200);
        controllers.back()->showWindow(nullptr);
        return controllers.back()->window()->frame();
    };
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect first = show();
    EXPECT_EQ(first.center(), area.center());
    const QPoint step(Window::cascadeOffset, Window::cascadeOffset);
    EXPECT_EQ(show().topLeft(), first.topLeft() + step);
    EXPECT_EQ(show().topLeft(), first.topLeft() + 2 * step);

    // Moves the last placed window to where 11 pixels remain to its right and below: area.right()
    // - 310 + 299 is area.right() - 11. That is too little for another step, so the next window
    // starts again at the area's top left.
    controllers.back()->window()->setFrame(QRect(area.right() - 310, area.bottom() - 210, 300, 200));
    EXPECT_EQ(show().topLeft(), area.topLeft());
}

// The order follows the window the user activates; activations that follow the program's own
// showing and raising (late answers of the window manager, as while a session is restored) leave
// it alone.
TEST_F(WindowTest, TheOrderFollowsTheWindowTheUserActivates) {
    auto a = make(QStringLiteral("A"));
    auto b = make(QStringLiteral("B"));
    auto c = make(QStringLiteral("C"));
    // The setting is static and would leak into other tests, so it is put back at the end. The
    // checks in between are all EXPECTs, which do not leave the function early.
    const int kept = Window::programActivationTime();
    // Long enough for the activation below to count as an echo of the program's own showing.
    Window::setProgramActivationTime(60000);
    a->makeKeyAndOrderFront(nullptr);
    b->makeKeyAndOrderFront(nullptr);
    c->makeKeyAndOrderFront(nullptr);
    QApplication::setActiveWindow(a->widget()); // late, and the program's
    EXPECT_EQ(titles(application.orderedWindows()), (std::vector<QString>{"C", "B", "A"}));
    // Key does follow such an activation; just the order is protected.
    EXPECT_EQ(key(), QStringLiteral("A"));

    // Once the program's time has passed, activations are the user's.
    Window::setProgramActivationTime(0);
    // Sending A, B and C to the back in turn leaves the order A, B, C.
    for (Window *w : {a.get(), b.get(), c.get()})
        w->orderBack(nullptr);
    // Traced from A, B, C: activating B gives B, A, C; A gives A, B, C; C gives C, A, B; and B
    // again gives B, C, A.
    for (Window *clicked : {b.get(), a.get(), c.get(), b.get()})
        QApplication::setActiveWindow(clicked->widget());
    EXPECT_EQ(titles(application.orderedWindows()), (std::vector<QString>{"B", "C", "A"}));
    EXPECT_EQ(key(), QStringLiteral("B"));
    EXPECT_EQ(main(), QStringLiteral("B"));
    Window::setProgramActivationTime(kept);
}

// Full Screen is offered only to a window that can enter it (merged windows cannot), and to one
// in full screen already, so that it can leave.
TEST_F(WindowTest, FullScreenIsEnabledOnlyWhereItWorks) {
    auto w = make(QStringLiteral("W"));
    w->makeKeyAndOrderFront(nullptr);
    // The item names an action but no target, so its validation depends on the window currently in
    // use.
    MenuItem item(QStringLiteral("Full Screen"), QStringLiteral("toggleFullScreen:"));
    EXPECT_TRUE(item.validate());
    w->toggleFullScreen(nullptr);
    // Takes the ability away while the window is in full screen. The item must stay enabled, or
    // there would be no way back.
    w->setCollectionBehavior(Window::collectionDefault);
    EXPECT_TRUE(item.validate());
    w->toggleFullScreen(nullptr);
    EXPECT_FALSE(w->isFullScreen());
    EXPECT_FALSE(item.validate());
    // Calling the action directly has no effect either, so the rule holds in the window itself and
    // not just in the menu item.
    w->toggleFullScreen(nullptr);
    EXPECT_FALSE(w->isFullScreen());
}

} // namespace

#include "WindowTest.moc"

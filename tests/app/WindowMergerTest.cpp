/*
 * Checks how document windows are merged into one place, laid out again and swapped. Tests go
 * through the controller's toggle, switch and show calls or drive the WindowMerger directly, then
 * compare frames, visibility and key state of three windows. Merging has an animated phase and a
 * repeating timer, both run from the fake clock, so time has to be advanced in small steps with
 * turns pumped between them. The merge and swap settings live in the shared defaults, which the
 * tests write and read.
 */
#include "app/WindowMerger.h"

#include "AppCoreTestSupport.h"
#include "app/App.h"
#include "app/AppPrefs.h"
#include "pavisk/Notification.h"
#include "platform/core/NotificationCenter.h"
#include "support/FakeClock.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Three documents with windows at different frames, the application active and the third
// document's window key.
class WindowMergerTest : public AppCoreTest {
protected:
    // Both position and width depend on the number, so no two frames are equal: the second is at
    // 200, 160 and 502 wide. The third window is made key last and is therefore the current one
    // when a test begins.
    WindowMergerTest() {
        application.setActive(true);
        for (int number = 1; number <= 3; ++number) {
            documents.push_back(newDocument(number));
            windowOf(documents.back())->setFrame(QRect(100 * number, 80 * number, 500 + number, 400));
        }
        windowOf(documents[2])->makeKeyAndOrderFront(nullptr);
    }
    // Stops the merge timer before the fixture's members go, and removes the swap setting so that
    // it does not carry over into another test.
    ~WindowMergerTest() override {
        controller().windowMerger().stopTimer();
        Defaults().removeObjectForKey(Prefs::swapWindows);
    }
    // Moves the clock in steps of 0.01 with a turn after each, so timers and animation see time
    // pass gradually. The 0.0005 absorbs rounding in the sum: 0.05 takes five steps, not a sixth.
    // Other lengths are rounded up, so 0.013 advances 0.02.
    void advance(double seconds) {
        for (double done = 0; done + 0.0005 < seconds; done += 0.01) {
            clock.advance(0.01);
            pumpTurns(1);
        }
    }
    // One flag per document, in the order they were made, so {false, false, true} means that just
    // the third window is on screen.
    std::vector<bool> visibility() const {
        std::vector<bool> shown;
        for (CoreDocument *document : documents)
            shown.push_back(windowOf(document)->isVisible());
        return shown;
    }

    FakeClock clock;
    std::vector<CoreDocument *> documents;
};

TEST_F(WindowMergerTest, SwitchingOnGivesEveryWindowOneFrameWithOnlyTheCurrentOnScreen) {
    const QRect current = windowOf(documents[2])->frame();
    // A miniaturized window has to come out of that state in the merge, even though it then stays
    // off screen.
    windowOf(documents[0])->miniaturize(nullptr);
    controller().toggleMergeAllWindows();
    EXPECT_TRUE(Defaults().boolForKey(Prefs::mergeAllWindows));
    EXPECT_EQ(visibility(), (std::vector<bool>{false, false, true}));
    for (CoreDocument *document : documents) {
        EXPECT_EQ(windowOf(document)->frame(), current);
        EXPECT_EQ(windowOf(document)->collectionBehavior(), Window::CollectionBehavior());
    }
    EXPECT_FALSE(windowOf(documents[0])->isMiniaturized());
    EXPECT_TRUE(controller().windowMerger().isTimerRunning());

    // Until the animated merge completes, frame changes are not passed on.
    EXPECT_TRUE(controller().isPerformingMergeOfAllWindows);
    controller().documentChangedFrame(documents[2], QRect(1, 2, 300, 300));
    EXPECT_EQ(windowOf(documents[0])->frame(), current);
    // The extra 0.05 carries the clock safely past the end of the animation, after which the same
    // frame change reaches the other windows.
    advance(WindowMerger::animationDuration + 0.05);
    EXPECT_FALSE(controller().isPerformingMergeOfAllWindows);
    controller().documentChangedFrame(documents[2], QRect(1, 2, 300, 300));
    EXPECT_EQ(windowOf(documents[0])->frame(), QRect(1, 2, 300, 300));

    // Switching documents stays in place: one window on screen, now the next one's.
    controller().switchToNextDocument();
    EXPECT_EQ(visibility(), (std::vector<bool>{true, false, false}));
    // Checks again after a turn, so that work put off until then cannot bring another window back
    // unnoticed.
    pumpTurns(1);
    EXPECT_EQ(visibility(), (std::vector<bool>{true, false, false}));
}

TEST_F(WindowMergerTest, SwitchingOffLaysTheWindowsOutAgainInACascade) {
    // Puts an empty file where the security bookmarks are kept, since its absence at the end
    // proves something only if it existed before.
    const QString bookmarks = app().securityBookmarksURL().toLocalFile();
    QDir().mkpath(QFileInfo(bookmarks).absolutePath());
    QFile file(bookmarks);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    controller().toggleMergeAllWindows();
    advance(WindowMerger::animationDuration + 0.05);
    const QPoint corner = windowOf(documents[2])->frame().topLeft();
    controller().toggleMergeAllWindows();
    EXPECT_FALSE(Defaults().boolForKey(Prefs::mergeAllWindows));
    EXPECT_FALSE(controller().windowMerger().isTimerRunning());
    EXPECT_EQ(visibility(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(windowOf(documents[2])->isKeyWindow());
    // The cascade starts from the corner of the merged frame: the first document's window is one
    // step from it, the second's two steps, down and to the right.
    const QPoint step(Window::cascadeOffset, Window::cascadeOffset);
    EXPECT_EQ(windowOf(documents[0])->frame().topLeft(), corner + step);
    EXPECT_EQ(windowOf(documents[1])->frame().topLeft(), corner + 2 * step);
    EXPECT_EQ(windowOf(documents[0])->collectionBehavior(), Window::fullScreenPrimary);
    EXPECT_FALSE(QFileInfo::exists(bookmarks));
}

TEST_F(WindowMergerTest, AMergeWaitsForTheApplicationAndADocumentWindowToBeKey) {
    // Writes the setting without the toggle, so no merge has started yet. The call below then
    // hides nothing while the application is inactive.
    Defaults().setBool(true, Prefs::mergeAllWindows);
    application.setActive(false);
    controller().windowMerger().hideAllDocumentWindowsExceptCurrent(false);
    EXPECT_EQ(visibility(), (std::vector<bool>{true, true, true}));
    application.setActive(true);
    // Starting the timer merges at once: the windows are already hidden although the clock has not
    // moved.
    controller().windowMerger().startTimer();
    EXPECT_EQ(visibility(), (std::vector<bool>{false, false, true}));
    // A window that comes on screen by another way is merged again by the timer.
    windowOf(documents[0])->orderBack(nullptr);
    pumpTurns(2);
    // The third window must be key again, because a merge needs a key document window. The
    // assertion that follows makes sure the first window is still showing before the timer gets
    // its chance.
    windowOf(documents[2])->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(windowOf(documents[0])->isVisible());
    advance(WindowMerger::timerInterval + 0.05);
    EXPECT_EQ(visibility(), (std::vector<bool>{false, false, true}));
}

// A swap needs both the setting and a true second argument. The three showDocument calls try the
// argument alone, the setting alone and then both.
TEST_F(WindowMergerTest, WindowsSwapPlacesOnlyWhenAskedAndSwitchedOn) {
    const QRect first = windowOf(documents[0])->frame();
    const QRect current = windowOf(documents[2])->frame();
    controller().showDocument(documents[0], true); // "SwapWindows" off
    EXPECT_EQ(windowOf(documents[0])->frame(), first);

    // Showing the first document moved the focus, so the third is made current again to be the one
    // whose place is traded.
    windowOf(documents[2])->makeKeyAndOrderFront(nullptr);
    Defaults().setBool(true, Prefs::swapWindows);
    int focusChanges = 0;
    QObject context;
    // Counts from here to the end of the test, across both remaining showDocument calls, and
    // expects one notification in total.
    NotificationCenter::defaultCenter().addObserver(&context, Notification::tabFocusChanged, nullptr,
                                                    [&focusChanges](const auto &) { ++focusChanges; });
    controller().showDocument(documents[0], false);
    EXPECT_EQ(windowOf(documents[0])->frame(), first);
    windowOf(documents[2])->makeKeyAndOrderFront(nullptr);
    controller().showDocument(documents[0], true);
    EXPECT_EQ(windowOf(documents[0])->frame(), current);
    EXPECT_EQ(windowOf(documents[2])->frame(), first);
    EXPECT_TRUE(windowOf(documents[0])->isKeyWindow());
    EXPECT_EQ(focusChanges, 1);
}

} // namespace

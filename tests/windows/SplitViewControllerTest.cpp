/*
 * Checks how the split view of sidebar and text pane reacts to resizing, to the sidebar setting
 * and to a stored width. The fixture puts a SplitViewController into a real window and records the
 * object of each width-changed post. Tests change a setting or a frame, pump turns or move the
 * fake clock, then compare the divider position, the collapsed state and the recorded posts.
 * Timing matters throughout: posts start only after the first turn, and the setting causes one
 * more post when the animation time is over.
 */
#include "windows/SplitViewController.h"

#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppPrefs.h"
#include "pavisk/AnimationDuration.h"
#include "pavisk/Defaults.h"
#include "pavisk/Notification.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/SplitViewItem.h"
#include "platform/ui/Window.h"
#include "support/FakeClock.h"
#include "support/TurnPump.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// A window whose content is the split view of a sidebar and a pane, shown, with the
// width-changed posts counted.
class SplitViewControllerTest : public ::testing::Test {
protected:
    SplitViewControllerTest() {
        Defaults().setBool(true, Prefs::showSidebar);
        NotificationCenter::defaultCenter().addObserver(
            &observer, Notification::widthChanged, nullptr,
            [this](const NotificationCenter::Posted &posted) { posts.push_back(posted.object); });
    }
    // The window owns the split view and goes first, so removing the settings afterwards finds no
    // split view to react to them. `split` dangles from here on.
    ~SplitViewControllerTest() override {
        window.reset();
        pumpTurns(2);
        app().hasFinishedStartup = false;
        Defaults().removeObjectForKey(Prefs::showSidebar);
        Defaults().removeObjectForKey(Const::mainSplitViewFrames);
    }

    // Loads the split view (shown when asked) and lets its first turn pass.
    void open(bool show = true) {
        // Two identical plain controllers are enough: the split view can tell sidebar from pane
        // only by their place in the list.
        std::vector<std::unique_ptr<ViewController>> items;
        items.push_back(std::make_unique<ViewController>());
        items.push_back(std::make_unique<ViewController>());
        auto content = std::make_unique<SplitViewController>(std::move(items));
        // Taken before the move below hands ownership to the window; the pointer is good only
        // while `window` holds its content.
        split = content.get();
        window = std::make_unique<Window>();
        window->setFrame(QRect(0, 0, 800, 500));
        window->setContentViewController(std::move(content));
        if (show)
            window->orderFront();
    }
    SplitViewItem *sidebar() const { return split->splitViewItem(SplitViewItems::documents); }
    ViewController *pane() const { return split->itemViewController(SplitViewItems::text); }
    // The sidebar starts at the left edge, so the position of the first divider is also its width.
    double sidebarWidth() const { return split->splitView()->dividerPosition(0); }
    void reshow() {
        window->orderOut();
        window->orderFront();
    }

    FakeClock clock;
    QObject observer;
    std::vector<QObject *> posts;
    std::unique_ptr<Window> window;
    SplitViewController *split = nullptr;
};

TEST_F(SplitViewControllerTest, ResizesPostFromTheTurnAfterLoadingWithThePaneAsObject) {
    open();
    // open() pumps no turn, so this resize still falls into the turn of loading and must not be
    // posted.
    window->setFrame(QRect(0, 0, 900, 500));
    EXPECT_FALSE(split->shouldReactToResize());
    EXPECT_TRUE(posts.empty());

    pumpTurns(1);
    EXPECT_TRUE(split->shouldReactToResize());
    window->setFrame(QRect(0, 0, 1000, 500));
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0], pane());
    window->setFrame(QRect(0, 0, 950, 500));
    EXPECT_EQ(posts.size(), 2u);
}

// The four rows cover every pairing of state and setting. Rows that change nothing still expect
// the settled post, even though they write the value the setting already has.
TEST_F(SplitViewControllerTest, ShowSidebarCollapsesOrExpandsAndAlwaysPostsOnceItSettled) {
    const struct {
        const char *name;
        bool collapsedBefore;
        bool showSidebar;
        bool collapsedAfter;
    } table[] = {
        {"hide an expanded sidebar", false, false, true},
        {"hide a collapsed sidebar", true, false, true},
        {"show an expanded sidebar", false, true, false},
        {"show a collapsed sidebar", true, true, false},
    };
    open();
    pumpTurns(1);
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        Defaults().setBool(!row.collapsedBefore, Prefs::showSidebar);
        // Lets the settled post caused by preparing the row go out before the list is cleared;
        // otherwise it would be counted with the row's own posts.
        clock.advance(AnimationDuration);
        pumpTurns(1);
        ASSERT_EQ(sidebar()->isCollapsed(), row.collapsedBefore);
        posts.clear();

        Defaults().setBool(row.showSidebar, Prefs::showSidebar);
        EXPECT_EQ(sidebar()->isCollapsed(), row.collapsedAfter);
        // The collapse itself resizes the panes at once; the settled post comes later.
        const size_t immediate = row.collapsedBefore == row.collapsedAfter ? 0 : 1;
        EXPECT_EQ(posts.size(), immediate);
        // Stops just short of the delay, then completes it, to pin the post to the full duration.
        // Hiding an expanded sidebar goes from 1 post to 2, hiding a collapsed one from 0 to 1.
        clock.advance(AnimationDuration - 0.01);
        pumpTurns(1);
        EXPECT_EQ(posts.size(), immediate);
        clock.advance(0.01);
        pumpTurns(1);
        ASSERT_EQ(posts.size(), immediate + 1);
        EXPECT_EQ(posts.back(), pane());
    }
}

// Only the width of the first frame counts, yet one entry that is not a string, such as the 12,
// voids the whole array. A width of 500 is not refused but cut to 384.
TEST_F(SplitViewControllerTest, TheStoredSidebarWidthIsTakenOnlyOnceStartUpHasFinished) {
    const QVariant frame = QStringLiteral("{{0, 0}, {200, 500}}");
    const struct {
        const char *name;
        QVariant stored;
        bool finished;
        double expected;
    } table[] = {
        {"stored width", QVariantList{frame, QStringLiteral("{{205, 0}, {595, 500}}")}, true, 200},
        {"during start-up", QVariantList{frame}, false, 150},
        {"width 0", QVariantList{QStringLiteral("{{0, 0}, {0, 500}}")}, true, 150},
        {"empty array", QVariantList{}, true, 150},
        {"not an array", frame, true, 150},
        {"not all strings", QVariantList{frame, 12}, true, 150},
        {"wider than the sidebar may be", QVariantList{QStringLiteral("{{0, 0}, {500, 500}}")}, true, 384},
        {"the platform's own form", QVariantList{QStringLiteral("0.000000, 0.000000, 222.0, 500.0, NO, NO")},
         true, 222},
    };
    open();
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        // 150 marks the case where nothing stored was taken. It is set while the window is still
        // shown, and the stored value is written while it is hidden, so that only the next
        // appearance can apply it.
        split->splitView()->setPosition(150, 0);
        window->orderOut();
        Defaults().setObject(row.stored, Const::mainSplitViewFrames);
        app().hasFinishedStartup = row.finished;
        window->orderFront();
        EXPECT_EQ(sidebarWidth(), row.expected);
    }
}

TEST_F(SplitViewControllerTest, TheSidebarStaysWithinItsLimitsAndADragNeverCollapsesIt) {
    open();
    split->splitView()->setPosition(0, 0);
    EXPECT_FALSE(sidebar()->isCollapsed());
    EXPECT_EQ(sidebarWidth(), SplitViewController::minimumWidth);
    split->splitView()->setPosition(600, 0);
    EXPECT_EQ(sidebarWidth(), SplitViewController::maximumWidth);
    // In a window this narrow the pane's minimum wins: the sidebar does not get the 384 asked for.
    window->setFrame(QRect(0, 0, 500, 500));
    split->splitView()->setPosition(384, 0);
    EXPECT_EQ(pane()->view()->width(), SplitViewController::minimumTextWidth);
    // Moving the divider, even to 0, leaves the setting on.
    EXPECT_TRUE(Defaults().boolForKey(Prefs::showSidebar));
}

TEST_F(SplitViewControllerTest, WithShowSidebarOffEveryAppearanceCollapsesTheSidebarAgain) {
    Defaults().setBool(false, Prefs::showSidebar);
    // Loaded without being shown, so that the orderFront() below is the first appearance.
    open(false);
    window->orderFront();
    EXPECT_TRUE(sidebar()->isCollapsed());
    // The toggle overrides the setting only until the next appearance, which collapses the sidebar
    // again.
    split->toggleSidebar();
    EXPECT_FALSE(sidebar()->isCollapsed());
    reshow();
    EXPECT_TRUE(sidebar()->isCollapsed());
}

} // namespace

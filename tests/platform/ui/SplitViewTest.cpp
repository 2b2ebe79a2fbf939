/*
 * Checks the divider limits, collapsing and saved frames of a split view with two panes. The tests
 * move the divider or collapse the sidebar, then compare the divider position, the pane widths,
 * the resize signal and the frames written to the user defaults.
 */
#include "platform/ui/SplitView.h"

#include "platform/core/GeometryString.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/ViewController.h"
#include "support/TurnPump.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A sidebar and a content pane side by side in a 600-point wide split view on screen.
class SplitViewTest : public ::testing::Test {
protected:
    SplitViewTest() {
        sidebar = splitView.addSplitViewItem(&sidebarController, SplitViewItem::Behavior::sidebar);
        content = splitView.addSplitViewItem(&contentController, SplitViewItem::Behavior::standard);
        sidebar->setMinimumThickness(100);
        sidebar->setMaximumThickness(300);
        content->setMinimumThickness(200);
        splitView.resize(600, 400);
        splitView.setSizes({150, 450});
        splitView.show();
        pumpTurns(1);
    }
    // The defaults are shared by the whole process, so saved frames would otherwise be there for a
    // later test that uses the same name.
    ~SplitViewTest() override {
        UserDefaults::standard().removeObjectForKey(SplitView::subviewFramesKey(name));
    }

    // The sidebar starts at the left edge, so the divider's position is also its width.
    double sidebarWidth() const { return splitView.dividerPosition(0); }

    const QString name = QStringLiteral("TestSplit");
    // Both controllers are declared before the split view, so they are destroyed after it.
    ViewController sidebarController;
    ViewController contentController;
    SplitView splitView;
    SplitViewItem *sidebar = nullptr;
    SplitViewItem *content = nullptr;
};

TEST_F(SplitViewTest, MovingTheDividerKeepsEveryPaneWithinItsLimits) {
    const struct {
        double position;
        // With limits of 100 and 300, a request for 40 ends at 100 and one for 350 at 300.
        double expected;
    } table[] = {{180, 180}, {40, 100}, {350, 300}, {120, 120}};
    // Otherwise a position far below the minimum could collapse the sidebar instead of stopping at
    // 100.
    sidebar->setCanCollapse(false);
    for (const auto &row : table) {
        SCOPED_TRACE(row.position);
        splitView.setPosition(row.position, 0);
        EXPECT_EQ(sidebarWidth(), row.expected);
        EXPECT_GE(contentController.view()->width(), 200);
    }
    // The content pane's minimum wins over the sidebar's room when the view is narrow.
    splitView.resize(360, 400);
    splitView.setPosition(300, 0);
    // In 360 points the content keeps its 200, which leaves the sidebar less than 160 once the
    // handle is taken off.
    EXPECT_EQ(contentController.view()->width(), 200);
}

TEST_F(SplitViewTest, ADragCollapsesOnlyAnItemThatAllowsIt) {
    sidebar->setCanCollapse(false);
    splitView.setPosition(0, 0);
    EXPECT_FALSE(sidebar->isCollapsed());
    EXPECT_EQ(sidebarWidth(), 100);

    sidebar->setCanCollapse(true);
    splitView.setPosition(0, 0);
    EXPECT_TRUE(sidebar->isCollapsed());
}

TEST_F(SplitViewTest, CollapsingHidesThePaneAndExpandingGivesBackItsWidth) {
    QSignalSpy resized(&splitView, &SplitView::didResizeSubviews);
    splitView.setPosition(170, 0);
    // Drops signals from the move, so the counts below cover collapsing and expanding alone.
    resized.clear();

    sidebar->setCollapsed(true);
    EXPECT_TRUE(sidebarController.view()->isHidden());
    EXPECT_EQ(contentController.view()->width(), 600);
    EXPECT_EQ(resized.count(), 1);

    sidebar->setCollapsed(true);
    // Collapsing twice changes nothing and must not signal again.
    EXPECT_EQ(resized.count(), 1);

    sidebar->setCollapsed(false);
    EXPECT_FALSE(sidebarController.view()->isHidden());
    // The width from just before the collapse returns, not the initial 150.
    EXPECT_EQ(sidebarWidth(), 170);
    EXPECT_EQ(resized.count(), 2);
}

TEST_F(SplitViewTest, TheAutosaveNameKeepsTheFramesOfEverySubview) {
    splitView.setAutosaveName(name);
    splitView.setPosition(160, 0);
    const QVariantList frames = UserDefaults::standard().arrayForKey(SplitView::subviewFramesKey(name));
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(rectFromString(frames[0].toString()).width(), 160);
    // The handle belongs to neither pane and is missing from both frames.
    EXPECT_EQ(rectFromString(frames[1].toString()).width(), 600 - 160 - splitView.handleWidth());

    sidebar->setCollapsed(true);
    const QVariantList collapsed = UserDefaults::standard().arrayForKey(SplitView::subviewFramesKey(name));
    ASSERT_EQ(collapsed.size(), 2);
    EXPECT_EQ(rectFromString(collapsed[0].toString()).width(), 0);
    // A collapsed pane stays in the list with width 0, so the entries still match the panes by
    // position. The handle's space goes to the content, which gets all 600.
    EXPECT_EQ(rectFromString(collapsed[1].toString()).width(), 600);
}

} // namespace

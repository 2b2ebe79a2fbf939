/*
 * Drives a small view over a much taller document and checks where it ends up. The fixture sets a
 * 200 by 100 view on a 200 by 10000 document, and the tests then move it by point, by rectangle or
 * through the scroll bar. The visible rectangle, the scroll bar's value and the change signal must
 * all agree on one origin.
 */
#include "platform/text/ScrollView.h"

#include <QScrollBar>
#include <gtest/gtest.h>

namespace {
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.resize(200, 100);
        view.setHasHorizontalScroller(false);
        view.setHasVerticalScroller(false);
        view.show();
        view.setDocumentSize(QSizeF(200, 10000));
    }
    ScrollView view;
};

TEST_F(ScrollViewTest, ScrollingIsClampedToTheDocument) {
    const struct {
        QPointF target;
        QPointF expected;
    } cases[] = {
        {{0, 500.5}, {0, 500.5}},
        {{0, -20}, {0, 0}},
        {{50, 20000}, {0, 9900}},
    };
    for (const auto &c : cases) {
        view.scrollToPoint(c.target);
        EXPECT_EQ(view.documentVisibleRect(), QRectF(c.expected, QSizeF(200, 100)));
    }
}

TEST_F(ScrollViewTest, ScrollRectToVisibleMovesAsLittleAsNeeded) {
    EXPECT_EQ(view.scrollRectToVisible(QRectF(0, 50, 10, 20)), false);
    EXPECT_EQ(view.scrollRectToVisible(QRectF(0, 300, 10, 20)), true);
    // The rectangle ends at 320, so the view moves down only until its bottom edge is there: 320 -
    // 100 = 220.
    EXPECT_EQ(view.documentVisibleRect().top(), 220);
    view.scrollRectToVisible(QRectF(0, 100, 10, 20));
    EXPECT_EQ(view.documentVisibleRect().top(), 100);
    // Taller than the view: its top is shown.
    view.scrollRectToVisible(QRectF(0, 2000, 10, 500));
    EXPECT_EQ(view.documentVisibleRect().top(), 2000);
}

TEST_F(ScrollViewTest, ScrollBarFollowsAndDrivesTheOrigin) {
    int notified = 0;
    QObject::connect(&view, &ScrollView::boundsDidChange, [&] { ++notified; });
    view.verticalScrollBar()->setValue(1234);
    EXPECT_EQ(view.documentVisibleRect().top(), 1234);
    view.scrollToPoint(QPointF(0, 40));
    EXPECT_EQ(view.verticalScrollBar()->value(), 40);
    // One signal for each move: updating the scroll bar from scrollToPoint must not come back as a
    // second change.
    EXPECT_EQ(notified, 2);
}

TEST_F(ScrollViewTest, DocumentsBeyondTheScrollBarsRangeStillReachTheirEnd) {
    view.setDocumentSize(QSizeF(200, 5.0e9));
    // A scroll bar counts in int, which ends near 2.1e9, so its maximum has to stand for the
    // document's end.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    EXPECT_EQ(view.documentVisibleRect().bottom(), 5.0e9);
    view.scrollToPoint(QPointF(0, 2.5e9));
    EXPECT_EQ(view.documentVisibleRect().top(), 2.5e9);
}
} // namespace

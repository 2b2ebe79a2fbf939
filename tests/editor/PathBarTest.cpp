/*
 * Checks the path bar by sending mouse events to its control and comparing what the recording
 * workspace was asked to open. The fixture installs that workspace before any click, so the opened
 * URLs can be read back as a list. Alerts are looked up after a turn of the event loop, not
 * straight after the click. The background view drawn with a rule is checked pixel by pixel at the
 * end.
 */
#include "editor/PathViewController.h"
#include "editor/TextSubView.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/PathControl.h"
#include "platform/ui/RecordingWorkspace.h"
#include "platform/ui/Workspace.h"
#include "support/TurnPump.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

class PathBarTest : public ::testing::Test {
protected:
    PathBarTest() {
        auto recording = std::make_unique<RecordingWorkspace>();
        // The raw pointer is taken before the move, because the application owns the workspace
        // afterwards and `recording` is null.
        workspace = recording.get();
        application.setWorkspace(std::move(recording));
        bar.view()->resize(500, 22);
    }

    void clickItem(int index) {
        PathControl *control = bar.pathControl();
        const QPoint at = control->rectForItem(index).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(control, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &release);
    }

    Application application;
    RecordingWorkspace *workspace = nullptr;
    PathViewController bar;
};

} // namespace

TEST_F(PathBarTest, ShowsTheRootFolderUntilADocumentURLArrives) {
    EXPECT_EQ(bar.pathControl()->url(), QUrl(QStringLiteral("file:///")));
    EXPECT_EQ(bar.pathControl()->accessibleName(), QStringLiteral("Path Bar"));
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/srv/project/main.cpp"));
    bar.updateURL(file);
    EXPECT_EQ(bar.pathControl()->url(), file);
}

TEST_F(PathBarTest, AClickOnAFolderOpensItAndOneOnTheFileDoesNothing) {
    // This path gives the items 0 "/", 1 "srv", 2 "project" and 3 "main.cpp", so clicking 3, 2 and
    // 0 leaves two entries, in click order.
    bar.updateURL(QUrl::fromLocalFile(QStringLiteral("/srv/project/main.cpp")));
    bar.pathControl()->resize(490, 21);
    clickItem(3); // the file itself
    clickItem(2);
    clickItem(0);
    EXPECT_EQ(workspace->opened, (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/srv/project")),
                                              QUrl::fromLocalFile(QStringLiteral("/"))}));
    pumpTurns(1);
    EXPECT_TRUE(Alert::presentedAlerts().empty());

    // A folder nothing opens is named.
    workspace->accepts = false;
    clickItem(2);
    pumpTurns(1);
    ASSERT_EQ(Alert::presentedAlerts().size(), 1u);
    EXPECT_EQ(Alert::presentedAlerts().front()->messageText(),
              QStringLiteral("“/srv/project” could not be opened."));
    // Alerts are listed by a static function, not by the fixture, so this one is answered before
    // the test ends.
    Alert::presentedAlerts().front()->pressButton(0);
}

TEST(TextSubView, FillsItsBackgroundUnderARuleAlongTheTopEdge) {
    TextSubView view;
    view.resize(60, 22);
    const QImage image = view.grab().toImage();
    // The view is 60 by 22, so 0 and 59 are its outer columns and 21 its last row. Background
    // already in row 1 pins the rule to one pixel.
    for (const int x : {0, 30, 59}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(image.pixelColor(x, 0), TextSubView::lineColor());
        EXPECT_EQ(image.pixelColor(x, 1), TextSubView::backgroundColor());
        EXPECT_EQ(image.pixelColor(x, 21), TextSubView::backgroundColor());
    }
    EXPECT_EQ(TextSubView::lineColor(), QColor(Qt::lightGray));
}

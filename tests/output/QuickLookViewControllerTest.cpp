/*
 * Drives a document's Quick Look window and checks the picture it ends up showing. The tests open
 * or create a document, show Quick Look, fetch the controller from the document and wait for its
 * queue before they read the image, the title or the render count. Rendering is asynchronous, so a
 * count is taken after such a wait and compared with a later one. Tests that depend on the resize
 * delay install a fake clock before the document opens, so that a timer cannot add a render in
 * between.
 */
#include "output/QuickLookViewController.h"

#include "PrintFixture.h"
#include "support/FakeClock.h"

#include <QLabel>
#include <QProgressBar>
#include <QThread>

namespace {

// The cast yields null when the document has no Quick Look controller or one of another class, so
// callers that go on to use it can assert on the pointer first.
QuickLookViewController *quickLookOf(Documents::Document *document) {
    return qobject_cast<QuickLookViewController *>(document->quickLookViewController());
}

// Turns until the controller's queue is idle (its worker may be slow on a loaded machine) and its
// hand-overs have run.
void settle(QuickLookViewController *controller) {
    // The sleep makes 10000 turns last at least ten seconds. A queue that never empties ends the
    // loop there, and the expectations after it fail instead of the test hanging.
    for (int turn = 0; turn < 10000 && controller->operationQueue().operationCount() > 0; ++turn) {
        pumpTurns(1);
        QThread::msleep(1);
    }
    pumpTurns(3);
}

int darkPixels(const QImage &image) {
    // Grey values run from 0 to 255, so a pixel counts as dark in the lower half. Drawn text gives
    // a positive count where an empty white page gives 0.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

} // namespace

using QuickLookViewControllerTest = PrintFixture;

TEST_F(QuickLookViewControllerTest, ASavedFileShowsItsFirstLinesAndComesForwardAgain) {
    // The window's first resizes schedule a render once they rest; on the real clock that render
    // may land among the saves counted below. Here time moves only when the test moves it.
    FakeClock clock;
    Documents::Document *document = open(QStringLiteral("notes.txt"), "Hello Quick Look\nsecond line\n");
    document->showQuickLook(nullptr);
    QuickLookViewController *controller = quickLookOf(document);
    ASSERT_TRUE(controller);
    settle(controller);
    const QImage image = controller->imageView()->pixmap(Qt::ReturnByValue).toImage();
    ASSERT_FALSE(image.isNull());
    // A non-null image could still be blank; more than 20 dark pixels show that something was
    // drawn on it.
    EXPECT_GT(darkPixels(image), 20);
    EXPECT_TRUE(controller->progressIndicator()->isHidden());
    EXPECT_EQ(controller->viewWindow()->title(), QStringLiteral("Quick Look — notes.txt"));
    document->showQuickLook(nullptr);
    EXPECT_EQ(quickLookOf(document), controller);
    // A second hand-over registers nothing twice: one save, one render.
    controller->setDocument(document);
    settle(controller);
    // Taken after the queue has settled, so the render that opened the window is already in the
    // baseline.
    const int renders = controller->renderCount();
    NotificationCenter::defaultCenter().post(Notification::documentSaved, document);
    // The second post carries another document and must not count: two posts, yet the total below
    // rises by one.
    NotificationCenter::defaultCenter().post(Notification::documentSaved,
                                             this->open(QStringLiteral("other.txt"), "x"));
    settle(controller);
    EXPECT_EQ(controller->renderCount(), renders + 1);
}

TEST_F(QuickLookViewControllerTest, AFileWithoutTextShowsTheIconOfItsType) {
    // The length is passed because the data holds zero bytes: without it the array would end at
    // the first one and hold a single byte instead of four.
    Documents::Document *document = open(QStringLiteral("data.bin"), QByteArray("\x01\x00\x02\x00", 4));
    document->showQuickLook(nullptr);
    QuickLookViewController *controller = quickLookOf(document);
    settle(controller);
    const QImage image = controller->imageView()->pixmap(Qt::ReturnByValue).toImage();
    EXPECT_FALSE(image.isNull());
    EXPECT_LE(image.width(), 256);
}

TEST_F(QuickLookViewControllerTest, AnUntitledDocumentBeepsAndShowsNoImage) {
    auto *document = new Documents::Document;
    documentController().addDocument(document);
    document->makeWindowControllers();
    document->showWindows();
    pumpTurns(3);
    // The fixture's application keeps a running count, so the test compares with the value just
    // before the call.
    const int beeps = application.beepCount();
    document->showQuickLook(nullptr);
    QuickLookViewController *controller = quickLookOf(document);
    ASSERT_TRUE(controller);
    pumpTurns(3);
    EXPECT_EQ(application.beepCount(), beeps + 1);
    EXPECT_TRUE(controller->imageView()->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_TRUE(controller->progressIndicator()->isHidden());
}

// A drag of the window's edge resizes many times; the image is rendered once, after it rests.
TEST_F(QuickLookViewControllerTest, AResizeRendersOnceWhenItHasSettled) {
    FakeClock clock;
    Documents::Document *document = open(QStringLiteral("notes.txt"), "Hello\n");
    document->showQuickLook(nullptr);
    QuickLookViewController *controller = quickLookOf(document);
    settle(controller);
    const int renders = controller->renderCount();
    // Four widths, 300 to 330, come 0.1 s apart. The turn before each advance delivers the resize,
    // and the one after it would run a render that had become due, so the unchanged count below
    // means that each resize put the render off again.
    for (int width = 300; width < 340; width += 10) {
        controller->view()->resize(width, 400);
        pumpTurns(1);
        clock.advance(0.1);
        pumpTurns(1);
    }
    EXPECT_EQ(controller->renderCount(), renders);
    // A whole delay passes with no further resize, which makes the single pending render due.
    clock.advance(QuickLookViewController::resizeSettleDelay);
    pumpTurns(2);
    EXPECT_EQ(controller->renderCount(), renders + 1);
}

TEST_F(QuickLookViewControllerTest, ClosingTheDocumentClosesItsQuickLookWindow) {
    Documents::Document *document = open(QStringLiteral("notes.txt"), "Hello\n");
    document->showQuickLook(nullptr);
    // Closing may delete both the controller and its window. A QPointer turns null when its object
    // is destroyed, so the check at the end can look at it without touching freed memory.
    QPointer<QuickLookViewController> controller = quickLookOf(document);
    QPointer<Window> window = controller->viewWindow();
    ASSERT_TRUE(window);
    document->close();
    pumpTurns(3);
    // Either outcome counts as closed: the window is gone, or it still exists but is hidden.
    EXPECT_TRUE(!window || !window->isVisible());
}

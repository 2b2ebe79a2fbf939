/*
 * Performs storyboard segues for real: the fixture registers controller factories and named
 * segues, puts a source controller into a shown window, and the tests then ask that controller to
 * perform segues by name. The source logs the preparation of a segue and marks the destination, so
 * a test can tell that preparing came before presenting. From there the tests follow the presented
 * controller to its window and check kind, modality, key state and position. Dismissal is checked
 * right after the call that causes it, before the event loop is pumped, so it has to take effect
 * synchronously.
 */
#include "platform/ui/Storyboard.h"

#include "UiTestSupport.h"
#include "platform/core/GeometryString.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WindowController.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <cstdlib>
#include <functional>

namespace {

// Its flag is set from the load hook, so a test can tell whether loading had already happened when
// the storyboard handed the controller over. Being a class of its own, it can also be recognised
// with qobject_cast when it turns up behind the key window.
class LoadingWindowController final : public WindowController {
    Q_OBJECT
public:
    bool loaded = false;

protected:
    void windowDidLoad() override { loaded = true; }
};

// The presenting end of the segues. It builds its own view, logs preparations and can take the
// destination away from the segue.
class SourceController final : public ViewController {
    Q_OBJECT
public:
    // Null until loadView has run. The view owns the button; tests use it as the sender and as the
    // popover's anchor.
    QPushButton *button = nullptr;
    // Grows by one entry for a prepared segue and is never cleared here, so a test performing
    // several segues has to clear it between them.
    std::vector<QString> prepared;
    bool keepDestination = false;
    // Held as a plain QObject because a destination may be a view controller or a window
    // controller. Whatever is kept lives until the next take or until this controller goes.
    std::unique_ptr<QObject> kept;

    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override {
        // The suffix depends on pointer identity: ShowSegue sent by the button logs "ShowSegue
        // from button", while a null sender, once the view is loaded, logs the bare identifier.
        prepared.push_back(segue.identifier() +
                           (sender == button ? QStringLiteral(" from button") : QString()));
        // A destination of another class, such as the window controller, casts to null and is left
        // unmarked.
        if (auto *destination = qobject_cast<ViewController *>(segue.destinationController()))
            destination->setRepresentedObject(QStringLiteral("prepared"));
        // Done last, because the segue gives up ownership here, whereas the lines above still
        // reach the destination through it.
        if (keepDestination)
            kept = segue.takeDestinationController();
    }

protected:
    void loadView() override {
        // Created without a parent; setView hands it over. The layout reparents the button to the
        // view, so neither needs deleting here.
        auto *view = new QWidget;
        button = new QPushButton(QStringLiteral("Anchor"));
        (new QVBoxLayout(view))->addWidget(button);
        setView(view);
    }
};

class StoryboardTest : public UiTest {
protected:
    StoryboardTest()
        : storyboard(QStringLiteral("Main")) {
        // The factories make a new controller per call, so repeated segues to the same name do not
        // share state.
        storyboard.registerController(QStringLiteral("Window"),
                                      [] { return std::make_unique<LoadingWindowController>(); });
        storyboard.registerController(QStringLiteral("Pane"),
                                      [] { return std::make_unique<ViewController>(); });
        // This segue and the next three lead to the same plain pane, so differences between their
        // windows can come from the segue kind alone.
        storyboard.registerSegue(QStringLiteral("SheetSegue"), Storyboard::SegueKind::sheet,
                                 QStringLiteral("Pane"));
        storyboard.registerSegue(QStringLiteral("ModalSegue"), Storyboard::SegueKind::modal,
                                 QStringLiteral("Pane"));
        storyboard.registerSegue(QStringLiteral("ShowSegue"), Storyboard::SegueKind::show,
                                 QStringLiteral("Pane"));
        storyboard.registerSegue(QStringLiteral("PopoverSegue"), Storyboard::SegueKind::popover,
                                 QStringLiteral("Pane"));
        storyboard.registerSegue(QStringLiteral("WindowSegue"), Storyboard::SegueKind::show,
                                 QStringLiteral("Window"));
        // Registered on purpose with a destination name that has no factory: the segue is found,
        // but its controller cannot be made.
        storyboard.registerSegue(QStringLiteral("BrokenSegue"), Storyboard::SegueKind::sheet,
                                 QStringLiteral("None"));

        auto owned = std::make_unique<SourceController>();
        // The raw pointer has to be taken before the move below, after which the local unique_ptr
        // is empty.
        source = owned.get();
        // The segues are looked up by name in this storyboard, so the source needs it before a
        // test performs one.
        source->setStoryboard(&storyboard);
        window.setContentViewController(std::move(owned));
        window.makeKeyAndOrderFront(nullptr);
    }

    // Declared before the window so that it is destroyed after it: the window owns the source
    // controller, which holds a pointer to this storyboard.
    Storyboard storyboard;
    Window window;
    // Borrowed; the window owns the controller and keeps it alive for the whole test.
    SourceController *source = nullptr;
};

TEST_F(StoryboardTest, AWindowControllerComesWithItsWindowLoaded) {
    auto controller = storyboard.instantiate<LoadingWindowController>(QStringLiteral("Window"));
    ASSERT_TRUE(controller);
    EXPECT_TRUE(controller->loaded);
    EXPECT_TRUE(controller->isWindowLoaded());
    EXPECT_EQ(controller->storyboard(), &storyboard);
    // An unregistered name gives null rather than an error, and so does the typed form below when
    // the controller made is not of the class asked for.
    EXPECT_EQ(storyboard.instantiateController(QStringLiteral("Unknown")), nullptr);
    EXPECT_EQ(storyboard.instantiate<WindowController>(QStringLiteral("Pane")), nullptr); // wrong class
}

// Runs one sequence over four segue kinds: perform, look at the presented window, dismiss, and
// check that the source window is key again. A case relies on the one before it having left
// nothing presented.
TEST_F(StoryboardTest, SeguesPrepareThenPresentAndDismissTheDestination) {
    const struct {
        const char *segue;
        bool sheet;
        Window::Kind kind;
        Qt::WindowModality modality;
    } cases[] = {
        {"SheetSegue", true, Window::Kind::panel, Qt::NonModal}, // its window blocks input itself
        {"ModalSegue", false, Window::Kind::panel, Qt::ApplicationModal},
        {"ShowSegue", false, Window::Kind::standard, Qt::NonModal},
        {"PopoverSegue", false, Window::Kind::popover, Qt::NonModal},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.segue);
        // The source serves all the cases, so without this the second round would find two entries
        // where one is expected.
        source->prepared.clear();
        ASSERT_TRUE(source->performSegue(QString::fromLatin1(c.segue), source->button));
        EXPECT_EQ(source->prepared, std::vector<QString>{QString::fromLatin1(c.segue) + " from button"});
        // Fatal on failure, because front() on an empty vector is undefined.
        ASSERT_EQ(source->presentedViewControllers().size(), 1u);
        ViewController *presented = source->presentedViewControllers().front();
        EXPECT_EQ(presented->representedObject(), QVariant(QStringLiteral("prepared")));
        EXPECT_EQ(presented->presentingViewController(), source);
        Window *shown = presented->viewWindow();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->kind(), c.kind);
        EXPECT_EQ(shown->widget()->windowModality(), c.modality);
        // Compares two truths: the shown window must be the attached sheet in the sheet case and
        // must not be in the other three.
        EXPECT_EQ(window.attachedSheet() == shown, c.sheet);
        EXPECT_TRUE(shown->isKeyWindow());

        // Dismissed from the presented side. Neither the presented controller nor its window is
        // used after this call, as their lifetime is no longer the test's business.
        presented->dismissController(nullptr);
        EXPECT_TRUE(source->presentedViewControllers().empty());
        EXPECT_EQ(window.attachedSheet(), nullptr);
        EXPECT_TRUE(window.isKeyWindow());
        pumpTurns(2);
    }
}

// However a sheet or panel goes, its presenter forgets it at once and its window is free again.
TEST_F(StoryboardTest, ASheetClosedAnyWayIsDismissedAtOnce) {
    const struct {
        const char *how;
        const char *segue;
        // Takes both windows because the last case closes the parent and leaves the sheet to
        // follow; the others act on the sheet.
        std::function<void(Window *sheet, Window *parent)> close;
    } cases[] = {
        {"its presenter", "SheetSegue",
         [](Window *sheet, Window *) { sheet->contentViewController()->dismissController(nullptr); }},
        {"the window manager's close", "SheetSegue",
         [](Window *sheet, Window *) { sheet->widget()->close(); }},
        {"Escape", "SheetSegue",
         [](Window *sheet, Window *) { QTest::keyClick(sheet->widget(), Qt::Key_Escape); }},
        {"Escape in a modal panel", "ModalSegue",
         [](Window *sheet, Window *) { QTest::keyClick(sheet->widget(), Qt::Key_Escape); }},
        {"its window closing", "SheetSegue", [](Window *, Window *parent) { parent->close(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // Brings the window back to the front as key before a case, whatever the previous one did
        // to it.
        window.makeKeyAndOrderFront(nullptr);
        ASSERT_TRUE(source->performSegue(QString::fromLatin1(c.segue), source->button));
        Window *sheet = source->presentedViewControllers().front()->viewWindow();
        sheet->widget()->activateWindow();
        // Sets Qt's active window directly, so the Escape cases do not depend on when, or whether,
        // the window manager answers the activation request above.
        QApplication::setActiveWindow(sheet->widget());
        // The sheet pointer may be stale from here on, so the checks below go through the source
        // and the parent window.
        c.close(sheet, &window);
        EXPECT_TRUE(source->presentedViewControllers().empty());
        EXPECT_EQ(window.attachedSheet(), nullptr);
        pumpTurns(2);
    }
    // Nothing left attached: the window closes when asked.
    window.makeKeyAndOrderFront(nullptr);
    window.performClose(nullptr);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(StoryboardTest, ASheetIsCentredOnItsWindowWhichTakesNoInputMeanwhile) {
    // The centre of this rectangle is (599, 399). The checks below compare the two real frames
    // rather than these numbers, and allow two pixels because QRect::center() rounds to whole
    // pixels.
    window.setFrame(QRect(300, 200, 600, 400));
    auto *bar = new QMenuBar;
    QMenu *menu = bar->addMenu(QStringLiteral("Tools"));
    window.setMenuBar(bar);
    ASSERT_TRUE(source->performSegue(QStringLiteral("SheetSegue"), source->button));
    Window *sheet = source->presentedViewControllers().front()->viewWindow();
    EXPECT_LE(std::abs(sheet->widget()->frameGeometry().center().x() -
                       window.widget()->frameGeometry().center().x()),
              2);
    EXPECT_LE(std::abs(sheet->widget()->frameGeometry().center().y() -
                       window.widget()->frameGeometry().center().y()),
              2);

    int clicks = 0;
    QObject::connect(source->button, &QPushButton::clicked, [&clicks] { ++clicks; });
    // The sheet is non-modal to Qt, so Qt itself would let this click through. The count stays at
    // 0 because the parent window holds input back while the sheet is attached.
    QTest::mouseClick(source->button, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(sheet->isKeyWindow()); // the click brought the sheet forward
    // The window's menus stay usable: a command there may end the sheet.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    EXPECT_TRUE(menu->isVisible());
    // Closed before the sheet goes, so that the last click does not meet an open popup.
    menu->close();

    sheet->contentViewController()->dismissController(nullptr);
    // The same click on the same button now counts, which shows that the sheet was what blocked
    // the first one.
    QTest::mouseClick(source->button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(StoryboardTest, APopoverOpensUnderItsAnchor) {
    ASSERT_TRUE(source->performSegue(QStringLiteral("PopoverSegue"), source->button));
    QWidget *popover = source->presentedViewControllers().front()->viewWindow()->widget();
    // QRect's bottom is its last pixel row, not the one after. A button 30 high whose top is at
    // global y 100 gives 129 here, so a popover directly beneath it starts at 130.
    const QPoint anchorBottom = source->button->mapToGlobal(source->button->rect().bottomLeft());
    EXPECT_EQ(popover->geometry().top(), anchorBottom.y() + 1);
}

// The content fills in after the popover shows (values computed in the background); the popover
// still lies wholly on the screen, here with its anchor at the screen's bottom right corner.
TEST_F(StoryboardTest, APopoverStaysWhollyOnItsAnchorsScreenAsItsContentGrows) {
    const QRect area = window.widget()->screen()->availableGeometry();
    // The right edge falls on area.right() - 300 + 299, one pixel inside the area, and the bottom
    // edge likewise, so there is no room to grow right or down.
    window.setFrame(QRect(area.right() - 300, area.bottom() - 200, 300, 200));
    pumpTurns(2);
    // Read before the popover opens, as the reference for the last check; the window does not move
    // afterwards.
    const QPoint anchorAt = source->button->mapToGlobal(QPoint());
    ASSERT_TRUE(source->performSegue(QStringLiteral("PopoverSegue"), source->button));
    ViewController *presented = source->presentedViewControllers().front();
    QWidget *popover = presented->viewWindow()->widget();
    auto *value = new QWidget;
    // Wider than the 300 pixel window, so the popover has to shift left as well as up to stay on
    // the screen.
    value->setMinimumSize(500, 300);
    (new QVBoxLayout(presented->view()))->addWidget(value);
    // Qt answers a changed minimum size through posted layout events, so the popover has its new
    // size and place only after some turns of the event loop.
    pumpTurns(3);
    const QRect placed = popover->frameGeometry();
    EXPECT_GE(placed.width(), 500);
    EXPECT_TRUE(area.contains(placed))
        << stringFromRect(placed).toStdString() << " on " << stringFromRect(area).toStdString();
    // Above the anchor now, since below it there is no room.
    EXPECT_LE(placed.bottom(), anchorAt.y());
}

TEST_F(StoryboardTest, AWindowSegueShowsItsWindowUnlessTheSourceKeepsTheController) {
    ASSERT_TRUE(source->performSegue(QStringLiteral("WindowSegue"), nullptr));
    // The segue's window is reached as the application's key window, because the source keeps no
    // pointer to what was shown.
    Window *key = application.keyWindow();
    ASSERT_NE(key, &window);
    EXPECT_TRUE(qobject_cast<LoadingWindowController *>(key->windowController()));

    source->keepDestination = true;
    // Taking the destination during preparation is no failure: the segue still reports success,
    // but showing the window is now up to whoever holds the controller.
    ASSERT_TRUE(source->performSegue(QStringLiteral("WindowSegue"), nullptr));
    auto *kept = qobject_cast<LoadingWindowController *>(source->kept.get());
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->window()->isVisible());

    // Two ways to fail, both reported by the return value: a known segue whose destination cannot
    // be made, and a segue name that was never registered.
    EXPECT_FALSE(source->performSegue(QStringLiteral("BrokenSegue"), nullptr));
    EXPECT_FALSE(source->performSegue(QStringLiteral("NoSuchSegue"), nullptr));
}

} // namespace

#include "StoryboardTest.moc"

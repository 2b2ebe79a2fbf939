#include "platform/ui/Storyboard.h"

#include "UiTestSupport.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WindowController.h"
#include "support/QtPrinters.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

class LoadingWindowController final : public WindowController {
    Q_OBJECT
public:
    bool loaded = false;

protected:
    void windowDidLoad() override { loaded = true; }
};

class SourceController final : public ViewController {
    Q_OBJECT
public:
    QPushButton *button = nullptr;
    std::vector<QString> prepared;
    bool keepDestination = false;
    std::unique_ptr<QObject> kept;

    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override {
        prepared.push_back(segue.identifier() +
                           (sender == button ? QStringLiteral(" from button") : QString()));
        if (auto *destination = qobject_cast<ViewController *>(segue.destinationController()))
            destination->setRepresentedObject(QStringLiteral("prepared"));
        if (keepDestination)
            kept = segue.takeDestinationController();
    }

protected:
    void loadView() override {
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
        storyboard.registerController(QStringLiteral("Window"),
                                      [] { return std::make_unique<LoadingWindowController>(); });
        storyboard.registerController(QStringLiteral("Pane"),
                                      [] { return std::make_unique<ViewController>(); });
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
        storyboard.registerSegue(QStringLiteral("BrokenSegue"), Storyboard::SegueKind::sheet,
                                 QStringLiteral("None"));

        auto owned = std::make_unique<SourceController>();
        source = owned.get();
        source->setStoryboard(&storyboard);
        window.setContentViewController(std::move(owned));
        window.makeKeyAndOrderFront(nullptr);
    }

    Storyboard storyboard;
    Window window;
    SourceController *source = nullptr;
};

TEST_F(StoryboardTest, AWindowControllerComesWithItsWindowLoaded) {
    auto controller = storyboard.instantiate<LoadingWindowController>(QStringLiteral("Window"));
    ASSERT_TRUE(controller);
    EXPECT_TRUE(controller->loaded);
    EXPECT_TRUE(controller->isWindowLoaded());
    EXPECT_EQ(controller->storyboard(), &storyboard);
    EXPECT_EQ(storyboard.instantiateController(QStringLiteral("Unknown")), nullptr);
    EXPECT_EQ(storyboard.instantiate<WindowController>(QStringLiteral("Pane")), nullptr); // wrong class
}

TEST_F(StoryboardTest, SeguesPrepareThenPresentAndDismissTheDestination) {
    const struct {
        const char *segue;
        bool sheet;
        Window::Kind kind;
        Qt::WindowModality modality;
    } cases[] = {
        {"SheetSegue", true, Window::Kind::panel, Qt::WindowModal},
        {"ModalSegue", false, Window::Kind::panel, Qt::ApplicationModal},
        {"ShowSegue", false, Window::Kind::standard, Qt::NonModal},
        {"PopoverSegue", false, Window::Kind::popover, Qt::NonModal},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.segue);
        source->prepared.clear();
        ASSERT_TRUE(source->performSegue(QString::fromLatin1(c.segue), source->button));
        EXPECT_EQ(source->prepared, std::vector<QString>{QString::fromLatin1(c.segue) + " from button"});
        ASSERT_EQ(source->presentedViewControllers().size(), 1u);
        ViewController *presented = source->presentedViewControllers().front();
        EXPECT_EQ(presented->representedObject(), QVariant(QStringLiteral("prepared")));
        EXPECT_EQ(presented->presentingViewController(), source);
        Window *shown = presented->viewWindow();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->kind(), c.kind);
        EXPECT_EQ(shown->widget()->windowModality(), c.modality);
        EXPECT_EQ(window.attachedSheet() == shown, c.sheet);
        EXPECT_TRUE(shown->isKeyWindow());

        presented->dismissController(nullptr);
        EXPECT_TRUE(source->presentedViewControllers().empty());
        EXPECT_EQ(window.attachedSheet(), nullptr);
        EXPECT_TRUE(window.isKeyWindow());
        pumpTurns(2);
    }
}

TEST_F(StoryboardTest, APopoverOpensUnderItsAnchor) {
    ASSERT_TRUE(source->performSegue(QStringLiteral("PopoverSegue"), source->button));
    QWidget *popover = source->presentedViewControllers().front()->viewWindow()->widget();
    const QPoint anchorBottom = source->button->mapToGlobal(source->button->rect().bottomLeft());
    EXPECT_EQ(popover->geometry().top(), anchorBottom.y() + 1);
}

TEST_F(StoryboardTest, AWindowSegueShowsItsWindowUnlessTheSourceKeepsTheController) {
    ASSERT_TRUE(source->performSegue(QStringLiteral("WindowSegue"), nullptr));
    Window *key = application.keyWindow();
    ASSERT_NE(key, &window);
    EXPECT_TRUE(qobject_cast<LoadingWindowController *>(key->windowController()));

    source->keepDestination = true;
    ASSERT_TRUE(source->performSegue(QStringLiteral("WindowSegue"), nullptr));
    auto *kept = qobject_cast<LoadingWindowController *>(source->kept.get());
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->window()->isVisible());

    EXPECT_FALSE(source->performSegue(QStringLiteral("BrokenSegue"), nullptr));
    EXPECT_FALSE(source->performSegue(QStringLiteral("NoSuchSegue"), nullptr));
}

} // namespace

#include "StoryboardTest.moc"

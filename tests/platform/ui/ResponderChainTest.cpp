/*
 * Checks which object receives an action sent by name, and how menus use the same lookup to enable
 * items and fire shortcuts. The fixture shows a document window with a focused field, so the
 * lookup can pass the field, its pane controller, the window controller, the document and the
 * application delegate. The receivers append their names to the shared actionLog, which the tests
 * compare as a whole, so a second delivery would show up as well as a wrong one.
 */
#include "platform/ui/ResponderChain.h"

#include "UiTestSupport.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuDelegate.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/MenuItemValidation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WindowController.h"
#include "support/QtPrinters.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Global because the receivers have no link to the fixture, so it outlives a test and has to be
// cleared before each one.
std::vector<QString> actionLog;

class FocusView final : public QLineEdit, public MenuItemValidation {
    Q_OBJECT
public:
    // The answer given for every menu item whose action lands on this view. Tests switch it to
    // make the view refuse.
    bool enables = true;
    Q_INVOKABLE void viewAction(QObject *) { actionLog.push_back(QStringLiteral("view")); }
    // The document and the delegate implement this action too, which lets a test see who comes
    // first.
    Q_INVOKABLE void shadowed(QObject *) { actionLog.push_back(QStringLiteral("view")); }
    bool validateMenuItem(MenuItem *) override { return enables; }
};

class PaneController final : public ViewController {
    Q_OBJECT
public:
    // Null until loadView() has run, so the fixture reads it only after the window is shown.
    FocusView *field = nullptr;
    Q_INVOKABLE void paneAction(QObject *) { actionLog.push_back(QStringLiteral("pane")); }

protected:
    void loadView() override {
        auto *view = new QWidget;
        field = new FocusView;
        (new QVBoxLayout(view))->addWidget(field);
        setView(view);
    }
};

class PaneWindowController final : public WindowController {
    Q_OBJECT
public:
    Q_INVOKABLE void controllerAction(QObject *) { actionLog.push_back(QStringLiteral("windowController")); }

protected:
    void loadWindow() override {
        auto window = std::make_unique<Window>();
        window->setContentViewController(std::make_unique<PaneController>());
        setWindow(std::move(window));
    }
};

class ActionDocument final : public Document {
    Q_OBJECT
public:
    Q_INVOKABLE void documentAction(QObject *) { actionLog.push_back(QStringLiteral("document")); }
    Q_INVOKABLE void shadowed(QObject *) { actionLog.push_back(QStringLiteral("document")); }
    void makeWindowControllers() override { addWindowController(std::make_unique<PaneWindowController>()); }
};

class RecordingDelegate final : public QObject, public ApplicationDelegate, public MenuDelegate {
    Q_OBJECT
public:
    int menuUpdates = 0;
    Q_INVOKABLE void delegateAction(QObject *) { actionLog.push_back(QStringLiteral("delegate")); }
    Q_INVOKABLE void shadowed(QObject *) { actionLog.push_back(QStringLiteral("delegate")); }
    void menuNeedsUpdate(Menu *) override { ++menuUpdates; }
};

class ResponderChainTest : public UiTest {
protected:
    ResponderChainTest() {
        actionLog.clear();
        application.setDelegate(&delegate);
        document = new ActionDocument;
        controller().addDocument(document);
        document->makeWindowControllers();
        document->showWindows();
        window = document->windowControllers().front()->window();
        // The cast is unchecked and relies on loadWindow() installing a PaneController.
        pane = static_cast<PaneController *>(window->contentViewController());
        // Without the focus in the field, the lookup would not start at the view and the "view"
        // results would change.
        window->makeFirstResponder(pane->field);
    }

    RecordingDelegate delegate;
    ActionDocument *document = nullptr;
    Window *window = nullptr;
    PaneController *pane = nullptr;
};

TEST_F(ResponderChainTest, AnActionReachesTheFirstResponderThatImplementsIt) {
    const struct {
        const char *action;
        const char *receiver;
    } cases[] = {
        {"viewAction:", "view"},
        {"paneAction:", "pane"},
        {"controllerAction:", "windowController"},
        {"documentAction:", "document"},
        {"delegateAction:", "delegate"},
        {"shadowed:", "view"}, // the focus view comes before the document and the delegate
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        actionLog.clear();
        EXPECT_TRUE(application.sendAction(QString::fromLatin1(c.action)));
        EXPECT_EQ(actionLog, std::vector<QString>{QString::fromLatin1(c.receiver)});
    }
    // None of the test classes implements this one, so the lookup has to go on to the document
    // controller.
    EXPECT_EQ(application.targetForAction(QStringLiteral("newDocument:")), &controller());
    // QLineEdit::copy() takes no argument, yet it matches an action name that ends in a colon.
    EXPECT_EQ(application.targetForAction(QStringLiteral("copy:")), pane->field); // the widget's own slot
    // Every QObject has this slot. It must not count as an action, or a menu item could delete
    // whatever has the focus.
    EXPECT_EQ(application.targetForAction(QStringLiteral("deleteLater:")), nullptr);
    EXPECT_FALSE(application.sendAction(QStringLiteral("noSuchAction:")));
}

TEST_F(ResponderChainTest, AnExplicitTargetGetsTheActionOnlyWhenItImplementsIt) {
    EXPECT_TRUE(application.sendAction(QStringLiteral("shadowed:"), &delegate));
    // The focus view implements viewAction, but an explicit target rules out a search of the
    // chain, so the send fails.
    EXPECT_FALSE(application.sendAction(QStringLiteral("viewAction:"), &delegate));
    // One entry for two sends: the refused one left no trace.
    EXPECT_EQ(actionLog, std::vector<QString>{QStringLiteral("delegate")});
}

TEST_F(ResponderChainTest, APanelKeepsTheDocumentWindowMainAndItsDocumentCurrent) {
    // A panel can become the key window without becoming the main one, so the document behind it
    // stays current.
    Window panel(Window::Kind::panel);
    auto *field = new QLineEdit;
    panel.setContentView(field);
    panel.makeKeyAndOrderFront(nullptr);
    panel.makeFirstResponder(field);

    EXPECT_EQ(application.keyWindow(), &panel);
    EXPECT_EQ(application.mainWindow(), window);
    EXPECT_EQ(controller().currentDocument(), document);
    // The panel's own chain comes first, then the main window's.
    EXPECT_EQ(application.targetForAction(QStringLiteral("copy:")), field);
    // Neither the panel nor its field implements this action, so it must go on to the main
    // window's chain.
    EXPECT_TRUE(application.sendAction(QStringLiteral("documentAction:")));
    EXPECT_EQ(actionLog, std::vector<QString>{QStringLiteral("document")});

    application.setActive(true);
    // Losing activation must not clear the current document; only hiding its window does, as
    // checked below.
    application.setActive(false); // another application came forward
    EXPECT_EQ(controller().currentDocument(), document);

    window->orderOut(nullptr);
    EXPECT_EQ(controller().currentDocument(), nullptr);
}

TEST_F(ResponderChainTest, AWindowUnderASheetTakesNoActions) {
    Window sheet(Window::Kind::panel);
    window->beginSheet(&sheet);
    // The sheet cuts off the window's chain and its document with it, but the lookup still reaches
    // the application delegate.
    EXPECT_EQ(application.targetForAction(QStringLiteral("documentAction:")), nullptr);
    EXPECT_EQ(application.targetForAction(QStringLiteral("delegateAction:")), &delegate);
    window->endSheet(&sheet);
    EXPECT_EQ(application.targetForAction(QStringLiteral("documentAction:")), document);
}

// Adds an Edit menu with three kinds of item: one whose receiver validates, one whose receiver
// doesn't, and one without a receiver. The base constructor has already built the window and
// focused the field. The item pointers don't own anything; the menus are handed on to the
// application.
class MenuValidationTest : public ResponderChainTest {
protected:
    MenuValidationTest() {
        auto main = std::make_unique<Menu>();
        auto edit = std::make_unique<Menu>(QStringLiteral("Edit"));
        edit->setDelegate(&delegate);
        shadowedItem = edit->addItem(QStringLiteral("Shadowed"), QStringLiteral("shadowed:"),
                                     QKeySequence(QStringLiteral("Ctrl+K")));
        paneItem = edit->addItem(QStringLiteral("Pane"), QStringLiteral("paneAction:"),
                                 QKeySequence(QStringLiteral("Ctrl+Shift+P")));
        orphanItem = edit->addItem(QStringLiteral("Orphan"), QStringLiteral("noSuchAction:"),
                                   QKeySequence(QStringLiteral("Ctrl+J")));
        main->addItem(QStringLiteral("Edit"), QString())->setSubmenu(std::move(edit));
        // Taken before main is moved away, after which the local pointer is null.
        editMenu = main->itemAtIndex(0)->submenu();
        application.setMainMenu(std::move(main));
    }

    void press(int key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(pane->field, Qt::Key(key), modifiers);
    }

    Menu *editMenu = nullptr;
    MenuItem *shadowedItem = nullptr;
    MenuItem *paneItem = nullptr;
    MenuItem *orphanItem = nullptr;
};

TEST_F(MenuValidationTest, ShowingAMenuAsksItsDelegateAndValidatesEveryItem) {
    pane->field->enables = false;
    editMenu->update();
    EXPECT_EQ(delegate.menuUpdates, 1);
    EXPECT_FALSE(shadowedItem->isEnabled()); // the view refuses it
    EXPECT_TRUE(paneItem->isEnabled());      // implemented, no validation
    EXPECT_FALSE(orphanItem->isEnabled());   // nobody implements it

    pane->field->enables = true;
    editMenu->update();
    EXPECT_TRUE(shadowedItem->isEnabled());

    // With automatic enabling off, update() must leave the manual state alone: the orphan stays
    // enabled although nothing implements its action.
    editMenu->setAutoenablesItems(false);
    orphanItem->setEnabled(true);
    editMenu->update();
    EXPECT_TRUE(orphanItem->isEnabled());
}

TEST_F(MenuValidationTest, AShortcutFiresOnlyWhenItsItemValidates) {
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(actionLog, std::vector<QString>{QStringLiteral("view")});

    actionLog.clear();
    pane->field->enables = false;
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(actionLog, std::vector<QString>{});
    EXPECT_EQ(pane->field->text(), QString()); // swallowed, not typed either

    // The pane controller has no validation, so the view's refusal doesn't affect this shortcut.
    // The log was still empty, so "pane" is its only entry.
    press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(actionLog, std::vector<QString>{QStringLiteral("pane")});
    EXPECT_GE(delegate.menuUpdates, 1); // the menu was brought up to date before the lookup
}

TEST_F(MenuValidationTest, KeysWithoutAnItemReachTheFocusWidget) {
    press(Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(pane->field->text(), QStringLiteral("a"));
    EXPECT_EQ(actionLog, std::vector<QString>{});
}

TEST_F(MenuValidationTest, ChoosingAnItemSendsItsActionToItsTarget) {
    // Through the chain this action would reach the view. The explicit target must win, so the log
    // says "delegate".
    shadowedItem->setTarget(&delegate);
    shadowedItem->qAction()->trigger();
    EXPECT_EQ(actionLog, std::vector<QString>{QStringLiteral("delegate")});
}

} // namespace

#include "ResponderChainTest.moc"

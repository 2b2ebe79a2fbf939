/*
 * Runs a real document window with its toolbar and checks the default items, user customisation,
 * the stored arrangement and the actions behind the items. The fixture opens one untitled document
 * and keeps its window controller; tests then read the live toolbar or ask the controller's
 * toolbar actions to build single items. Settings are state shared between windows and tests: an
 * accepted arrangement is written there, open windows follow it and later windows read it. Much of
 * the work finishes in later event loop turns, so turns are pumped between an action and its
 * check.
 */
#include "windows/DocumentWindowToolbar.h"

#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppDelegate.h"
#include "app/AppDocumentController.h"
#include "app/AppPrefs.h"
#include "app/DocumentWindowRole.h"
#include "app/MainStoryboard.h"
#include "documents/Document.h"
#include "editor/EditorStoryboard.h"
#include "pavisk/Defaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ToolbarCustomizationPalette.h"
#include "platform/ui/ToolbarItem.h"
#include "platform/ui/Window.h"
#include "support/QtPrinters.h"
#include "support/TurnPump.h"
#include "windows/DocumentWindowController.h"
#include "windows/DocumentWindowsStoryboard.h"

#include <QMenu>
#include <QStringList>
#include <QThreadPool>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Owns the application and one open document window per test. The document and controller pointers
// are borrowed: after a test closes the document they must not be used again.
class DocumentWindowToolbarTest : public ::testing::Test {
protected:
    // The document type and the storyboard controllers have to be registered before the open call,
    // because opening with display needs the type to make the document and the controllers to make
    // its window. The turns pumped afterwards let the window settle before its controller is
    // looked up.
    DocumentWindowToolbarTest() {
        application.setDelegate(&delegate);
        app().updateSyntaxArray();
        documentController().registerDocumentType(Documents::Document::documentType());
        Editor::registerEditorControllers(storyboard());
        registerDocumentWindowControllers(storyboard());
        PlatformError error;
        document = qobject_cast<Documents::Document *>(
            documentController().openUntitledDocumentAndDisplay(true, &error));
        pumpTurns(2);
        controller = qobject_cast<DocumentWindowController *>(DocumentWindowRole::controllerOf(document));
    }
    // Documents are closed and turns pumped while the application object still exists, since
    // members are destroyed after this body.
    ~DocumentWindowToolbarTest() override {
        for (::Document *open : documentController().documents())
            open->close();
        pumpTurns(3);
        // Settings outlive a test's windows, so without this a customised toolbar or a switched
        // sidebar would be the starting state of the next test.
        for (const QString &key : {Prefs::showSidebar, Prefs::showTabBar, configurationKey})
            Defaults().removeObjectForKey(key);
    }
    Toolbar *toolbar() const { return controller->window()->toolbar(); }
    // Asks the toolbar's delegate for an item directly, without putting it in the toolbar, so
    // identifiers missing from the current arrangement can be tested too. The fixture owns the
    // result, and the pointer stays good for the whole test because growth of the vector moves the
    // owners, not the items. An unknown identifier gives null.
    ToolbarItem *made(const QString &identifier) {
        items.push_back(
            controller->toolbarActions()->toolbarItemForItemIdentifier(toolbar(), identifier, true));
        return items.back().get();
    }

    static QStringList identifiersOf(const Toolbar *toolbar) { return toolbar->itemIdentifiers(); }
    // The palette the View menu's "Customize Toolbar…" opens on the window.
    ToolbarCustomizationPalette *customize() {
        // The menu item below has no target, so its action has to find a receiver through the key
        // window; that is why this window is brought forward first.
        Window *window = controller->window();
        window->makeKeyAndOrderFront(nullptr);
        MenuItem item(QStringLiteral("Customize Toolbar…"),
                      QStringLiteral("runToolbarCustomizationPalette:"));
        EXPECT_TRUE(item.validate());
        item.perform();
        // Gives null if no palette opened. findChild returns a single match, so an earlier palette
        // has to be gone from the window before the next call, which is why callers pump a turn
        // after accepting or rejecting.
        return window->widget()->findChild<ToolbarCustomizationPalette *>();
    }
    // Opens a further window in the same process. It stands for both a second window beside the
    // first and one made after a change to the settings.
    Documents::Document *openAnother() {
        PlatformError error;
        auto *opened = qobject_cast<Documents::Document *>(
            documentController().openUntitledDocumentAndDisplay(true, &error));
        pumpTurns(2);
        return opened;
    }

    // The settings key holds a dictionary; the identifiers are a string list inside it under "TB
    // Item Identifiers".
    static inline const QString configurationKey =
        QStringLiteral("NSToolbar Configuration DocumentWindowToolbar");
    // Members are destroyed in reverse order: the items go first, while the application still
    // exists, and the delegate outlives the application that points to it.
    AppDelegate delegate;
    Application application;
    Documents::Document *document = nullptr;
    DocumentWindowController *controller = nullptr;
    std::vector<std::unique_ptr<ToolbarItem>> items;
};

TEST_F(DocumentWindowToolbarTest, ANewWindowShowsTheDefaultItemsInOrder) {
    ASSERT_NE(toolbar(), nullptr);
    QStringList shown;
    for (ToolbarItem *item : toolbar()->items())
        shown << item->itemIdentifier();
    EXPECT_EQ(shown,
              (QStringList{"SidebarToolbarItem", "TabBarToolbarItem", ToolbarItem::flexibleSpaceIdentifier,
                           "ShareToolbarItem", ToolbarItem::spaceIdentifier, "InfoToolbarItem"}));
    // Eleven items of the window's own plus flexible space, space, separator and print make 15.
    // Quick Look can be built by the delegate but is not offered here.
    const QStringList allowed = controller->toolbarActions()->toolbarAllowedItemIdentifiers(toolbar());
    EXPECT_EQ(allowed.size(), 15);
    EXPECT_FALSE(allowed.contains(QStringLiteral("QuickLookToolbarItem")));
    // The information popover opens at the Info item while it is on screen.
    controller->window()->makeKeyAndOrderFront(nullptr);
    QWidget *info = controller->visibleToolbarItemView(Const::Toolbar::info);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info, toolbar()->itemWithIdentifier(Const::Toolbar::info)->view());
    // Hiding the toolbar leaves the item in it, so a null result shows that visibility is checked
    // and not just presence.
    toolbar()->setVisible(false);
    EXPECT_EQ(controller->visibleToolbarItemView(Const::Toolbar::info), nullptr);
}

// Customised from the View menu: the palette lists exactly the allowed items in their order; what
// the user arranges is stored, every document window follows, a window made later (as at the next
// launch) has it, and the default set comes back on request.
TEST_F(DocumentWindowToolbarTest, TheUsersArrangementIsStoredSharedAndRestored) {
    ToolbarCustomizationPalette *palette = customize();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->allowedIdentifiers(),
              (QStringList{"AdvancedFindToolbarItem", "CloseToolbarItem", "FunctionsToolbarItem",
                           "InfoToolbarItem", "NewToolbarItem", "OpenToolbarItem", "PreviewToolbarItem",
                           "SaveToolbarItem", "ShareToolbarItem", "SidebarToolbarItem", "TabBarToolbarItem",
                           ToolbarItem::flexibleSpaceIdentifier, ToolbarItem::spaceIdentifier,
                           ToolbarItem::separatorIdentifier, ToolbarItem::printIdentifier}));
    // Opened before the palette is accepted, so its toolbar already shows the default set and has
    // to change while on screen.
    const Documents::Document *other = openAnother();
    // Starting from Sidebar, Tab Bar, flexible space, Share, space, Info, the removal leaves Tab
    // Bar at 0, and the move swaps it with the flexible space. Added items go in after the one
    // last moved or added: allowed index 7 is Save and lands behind Tab Bar, then index 13, the
    // separator, twice behind Save. The second Save is ignored because ordinary items may appear
    // once.
    palette->removeItem(0);      // Sidebar
    palette->moveItem(0, 1);     // Tab Bar after the flexible space
    palette->addAllowedItem(7);  // Save, after Tab Bar
    palette->addAllowedItem(7);  // only once
    palette->addAllowedItem(13); // a separator, as often as wanted
    palette->addAllowedItem(13);
    const QStringList arranged{ToolbarItem::flexibleSpaceIdentifier,
                               "TabBarToolbarItem",
                               "SaveToolbarItem",
                               ToolbarItem::separatorIdentifier,
                               ToolbarItem::separatorIdentifier,
                               "ShareToolbarItem",
                               ToolbarItem::spaceIdentifier,
                               "InfoToolbarItem"};
    EXPECT_EQ(palette->itemIdentifiers(), arranged);
    palette->accept();
    pumpTurns(1);
    EXPECT_EQ(identifiersOf(toolbar()), arranged);
    EXPECT_EQ(identifiersOf(DocumentWindowRole::windowOf(other)->toolbar()), arranged);
    EXPECT_EQ(Defaults()
                  .dictionaryForKey(configurationKey)
                  .value(QStringLiteral("TB Item Identifiers"))
                  .toStringList(),
              arranged);
    // This window did not exist when the arrangement was accepted, so it can have it only from the
    // settings.
    EXPECT_EQ(identifiersOf(DocumentWindowRole::windowOf(openAnother())->toolbar()), arranged);

    palette = customize();
    ASSERT_NE(palette, nullptr);
    palette->useDefaultSet();
    palette->reject(); // Cancel keeps what there was
    pumpTurns(1);
    EXPECT_EQ(identifiersOf(toolbar()), arranged);
    palette = customize();
    palette->useDefaultSet();
    palette->accept();
    pumpTurns(1);
    EXPECT_EQ(identifiersOf(toolbar()), toolbar()->defaultItemIdentifiers());
}

// The Functions item's menu form is its button's menu, filled by the window's toolbar when it opens.
TEST_F(DocumentWindowToolbarTest, TheFunctionsItemOffersItsMenuFormOnItsButton) {
    // Functions is not in the default set, so it has to be placed in the toolbar before it can be
    // looked up there.
    toolbar()->setItemIdentifiers({Const::Toolbar::functions});
    ToolbarItem *functions = toolbar()->itemWithIdentifier(Const::Toolbar::functions);
    ASSERT_NE(functions, nullptr);
    ASSERT_NE(functions->menuFormRepresentation(), nullptr);
    Menu *form = functions->menuFormRepresentation()->submenu();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(functions->menuFormRepresentation()->title(), QStringLiteral("Functions"));
    EXPECT_EQ(functions->view()->menu(), form->qMenu());
    EXPECT_EQ(functions->view()->popupMode(), QToolButton::MenuButtonPopup);
    // Emitting the signal stands in for the user opening the menu, without showing a popup that
    // would block the test. The entries may arrive some turns later, hence the wait.
    Q_EMIT form->qMenu()->aboutToShow();
    EXPECT_TRUE(turnUntil([form] { return form->numberOfItems() > 0; }));
}

// The stored list comes from a settings file: what the toolbar does not allow is left out.
TEST_F(DocumentWindowToolbarTest, AStoredArrangementKeepsOnlyAllowedItemsOnce) {
    // Written before the new window is opened, because that window reads it when it is made. Of
    // the six entries, Quick Look and Nonsense are not allowed and the second Save is a duplicate,
    // while both spaces stay, since spaces may repeat: three remain.
    Defaults().setObject(
        QVariantMap{{QStringLiteral("TB Item Identifiers"),
                     QStringList{"QuickLookToolbarItem", "SaveToolbarItem", "Nonsense", "SaveToolbarItem",
                                 ToolbarItem::spaceIdentifier, ToolbarItem::spaceIdentifier}}},
        configurationKey);
    EXPECT_EQ(identifiersOf(DocumentWindowRole::windowOf(openAnother())->toolbar()),
              (QStringList{"SaveToolbarItem", ToolbarItem::spaceIdentifier, ToolbarItem::spaceIdentifier}));
}

// Expected label and action for each identifier the delegate builds itself. Quick Look is among
// them although the toolbar's allowed list leaves it out.
TEST_F(DocumentWindowToolbarTest, EveryItemOfItsOwnTargetsTheWindowsToolbar) {
    const struct {
        const char *identifier;
        const char *label;
        const char *action;
    } table[] = {
        {"AdvancedFindToolbarItem", "Advanced Find", "advancedFind:"},
        {"CloseToolbarItem", "Close", "close:"},
        {"InfoToolbarItem", "Info", "showInfo:"},
        {"NewToolbarItem", "New", "newDocument:"},
        {"OpenToolbarItem", "Open", "open:"},
        {"PreviewToolbarItem", "Preview", "preview:"},
        {"QuickLookToolbarItem", "Quick Look", "showQuickLook:"},
        {"SaveToolbarItem", "Save", "saveDocument:"},
        {"ShareToolbarItem", "Share", "share:"},
        {"SidebarToolbarItem", "Sidebar", "sidebar:"},
        {"TabBarToolbarItem", "Tab Bar", "tabBar:"},
        {"FunctionsToolbarItem", "Functions", "functions:"},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.identifier);
        ToolbarItem *item = made(QString::fromLatin1(row.identifier));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->label(), QString::fromLatin1(row.label));
        EXPECT_EQ(item->action(), QString::fromLatin1(row.action));
        EXPECT_EQ(item->target(), controller->toolbarActions());
        EXPECT_FALSE(item->image().isNull());
    }
    ToolbarItem *functions = made(Const::Toolbar::functions);
    EXPECT_EQ(functions->viewSize(), QSize(40, 27));
    ASSERT_NE(functions->menuFormRepresentation(), nullptr);
    EXPECT_EQ(functions->menuFormRepresentation()->title(), QStringLiteral("Functions"));
    // The submenu's delegate is the same object as the item's target, so filling the menu and
    // handling the click go through one place.
    EXPECT_EQ(functions->menuFormRepresentation()->submenu()->delegate(), controller->toolbarActions());
    EXPECT_EQ(made(QStringLiteral("NoSuchItem")), nullptr);
}

// An item that opens a window validates only once the storyboard has a controller registered for
// that window. The disabled state is checked just for those still unregistered, so a row stays
// valid when its controller comes to be registered by the fixture.
TEST_F(DocumentWindowToolbarTest, WindowsThatCannotBeMadeYetLeaveTheirItemsDisabled) {
    const struct {
        const QString &item;
        const QString &window;
    } table[] = {
        {Const::Toolbar::advancedFind, Const::Storyboard::find},
        {Const::Toolbar::preview, Editor::Destination::preview},
        {Const::Toolbar::quickLook, Editor::Destination::quickLook},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(qPrintable(row.item));
        if (!storyboard().hasController(row.window)) {
            EXPECT_FALSE(made(row.item)->validate());
            // The factory returns null, which is enough: validation asks whether a controller is
            // registered and does not make one.
            storyboard().registerController(row.window, [] { return nullptr; });
        }
        EXPECT_TRUE(made(row.item)->validate());
    }
    EXPECT_TRUE(made(Const::Toolbar::save)->validate());
}

TEST_F(DocumentWindowToolbarTest, SidebarAndTabBarSwitchEveryWindowThroughTheirSettings) {
    // The setting is given a known value first, because the action inverts whatever is stored:
    // true becomes false here, and false becomes true for the tab bar below.
    Defaults().setBool(true, Prefs::showSidebar);
    made(Const::Toolbar::sidebar)->perform();
    EXPECT_FALSE(Defaults().boolForKey(Prefs::showSidebar));
    Defaults().setBool(false, Prefs::showTabBar);
    made(Const::Toolbar::tabBar)->perform();
    EXPECT_TRUE(Defaults().boolForKey(Prefs::showTabBar));
    EXPECT_NE(document->tabViewController(), nullptr);
}

TEST_F(DocumentWindowToolbarTest, FunctionsOfATextWithoutAFunctionPatternSayNotApplicable) {
    controller->window()->makeKeyAndOrderFront(nullptr);
    ToolbarItem *functions = made(Const::Toolbar::functions);
    controller->toolbarActions()->functions(nullptr);
    Menu *menu = controller->toolbarActions()->functionsMenu();
    ASSERT_NE(menu, nullptr);
    // Must hold before item 0 is read. The placeholder is there at once, while the search for
    // functions runs on the thread pool.
    ASSERT_EQ(menu->numberOfItems(), 1);
    EXPECT_EQ(menu->itemAtIndex(0)->title(), QStringLiteral("Loading…"));
    // Waiting on the pool lets the search finish, and the pumped turn delivers its result to the
    // menu on this thread; neither suffices alone. With 500 rounds of at most 10 ms the pool waits
    // end after about 5 seconds, and a title still unchanged then fails the check below.
    for (int i = 0; i < 500 && menu->itemAtIndex(0)->title() == QStringLiteral("Loading…"); ++i) {
        QThreadPool::globalInstance()->waitForDone(10);
        pumpTurns(1);
    }
    EXPECT_EQ(menu->itemAtIndex(0)->title(), QStringLiteral("Not applicable"));
    EXPECT_NE(functions, nullptr);
}

TEST_F(DocumentWindowToolbarTest, CloseClosesTheWindowAsItsCloseButtonDoes) {
    // Closing may destroy the window, which sets a QPointer to null; a plain pointer would dangle
    // in the last check. Destroyed and merely hidden both count as closed.
    QPointer<Window> window = controller->window();
    made(Const::Toolbar::close)->perform();
    pumpTurns(3);
    EXPECT_TRUE(documentController().documents().empty());
    EXPECT_TRUE(!window || !window->isVisible());
}

} // namespace

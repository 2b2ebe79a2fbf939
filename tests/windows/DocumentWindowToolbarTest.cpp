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
#include "platform/ui/ToolbarItem.h"
#include "platform/ui/Window.h"
#include "support/QtPrinters.h"
#include "support/TurnPump.h"
#include "windows/DocumentWindowController.h"
#include "windows/DocumentWindowsStoryboard.h"

#include <QStringList>
#include <QThreadPool>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class DocumentWindowToolbarTest : public ::testing::Test {
protected:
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
    ~DocumentWindowToolbarTest() override {
        for (::Document *open : documentController().documents())
            open->close();
        pumpTurns(3);
        for (const QString &key : {Prefs::showSidebar, Prefs::showTabBar})
            Defaults().removeObjectForKey(key);
    }
    Toolbar *toolbar() const { return controller->window()->toolbar(); }
    ToolbarItem *made(const QString &identifier) {
        items.push_back(
            controller->toolbarActions()->toolbarItemForItemIdentifier(toolbar(), identifier, true));
        return items.back().get();
    }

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
    const QStringList allowed = controller->toolbarActions()->toolbarAllowedItemIdentifiers(toolbar());
    EXPECT_EQ(allowed.size(), 15);
    EXPECT_FALSE(allowed.contains(QStringLiteral("QuickLookToolbarItem")));
    // The information popover opens at the Info item while it is on screen.
    controller->window()->makeKeyAndOrderFront(nullptr);
    QWidget *info = controller->visibleToolbarItemView(Const::Toolbar::info);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info, toolbar()->itemWithIdentifier(Const::Toolbar::info)->view());
    toolbar()->setVisible(false);
    EXPECT_EQ(controller->visibleToolbarItemView(Const::Toolbar::info), nullptr);
}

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
    EXPECT_EQ(functions->menuFormRepresentation()->submenu()->delegate(), controller->toolbarActions());
    EXPECT_EQ(made(QStringLiteral("NoSuchItem")), nullptr);
}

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
            storyboard().registerController(row.window, [] { return nullptr; });
        }
        EXPECT_TRUE(made(row.item)->validate());
    }
    EXPECT_TRUE(made(Const::Toolbar::save)->validate());
}

TEST_F(DocumentWindowToolbarTest, SidebarAndTabBarSwitchEveryWindowThroughTheirSettings) {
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
    ASSERT_EQ(menu->numberOfItems(), 1);
    EXPECT_EQ(menu->itemAtIndex(0)->title(), QStringLiteral("Loading…"));
    for (int i = 0; i < 500 && menu->itemAtIndex(0)->title() == QStringLiteral("Loading…"); ++i) {
        QThreadPool::globalInstance()->waitForDone(10);
        pumpTurns(1);
    }
    EXPECT_EQ(menu->itemAtIndex(0)->title(), QStringLiteral("Not applicable"));
    EXPECT_NE(functions, nullptr);
}

TEST_F(DocumentWindowToolbarTest, CloseClosesTheWindowAsItsCloseButtonDoes) {
    QPointer<Window> window = controller->window();
    made(Const::Toolbar::close)->perform();
    pumpTurns(3);
    EXPECT_TRUE(documentController().documents().empty());
    EXPECT_TRUE(!window || !window->isVisible());
}

} // namespace

/*
 * Checks the tab strip that each document window carries: its tabs, the overflow menu, clicks,
 * colours, context menu and sort order. The fixture opens real untitled documents with the tab bar
 * setting on, so every strip lists all the documents and marks its own window's document as owner.
 * Tests reach a strip through its document and read its stack view, which keeps the tabs that do
 * not fit apart from those on show. Several changes reach the strips on a later turn, which is why
 * turns are pumped before the results are read.
 */
#include "windows/TabViewController.h"

#include "app/App.h"
#include "app/AppDelegate.h"
#include "app/AppDocumentController.h"
#include "app/AppPrefs.h"
#include "app/DocumentWindowRole.h"
#include "app/MainStoryboard.h"
#include "documents/Document.h"
#include "editor/EditorStoryboard.h"
#include "pavisk/Defaults.h"
#include "pavisk/Notification.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Window.h"
#include "support/QtPrinters.h"
#include "support/TurnPump.h"
#include "windows/DocumentWindowsStoryboard.h"
#include "windows/TabItemView.h"

#include <QContextMenuEvent>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Documents in real document windows with "ShowTabBar" on.
class TabViewControllerTest : public ::testing::Test {
protected:
    TabViewControllerTest() {
        application.setDelegate(&delegate);
        documentController().registerDocumentType(Documents::Document::documentType());
        Editor::registerEditorControllers(storyboard());
        registerDocumentWindowControllers(storyboard());
        // Switched on before any document opens, so that each window has its strip from the start.
        Defaults().setBool(true, Prefs::showTabBar);
    }
    ~TabViewControllerTest() override {
        // Tests leave their documents open. They are closed, and the turns this needs are run,
        // before the settings are removed.
        for (::Document *document : documentController().documents())
            document->close();
        pumpTurns(3);
        for (const QString &key : {Prefs::showTabBar, Prefs::tabCloseButton, Prefs::sortDocuments})
            Defaults().removeObjectForKey(key);
    }

    // "Untitled", "Untitled 2", ...: in name order as made.
    std::vector<Documents::Document *> open(int count) {
        // The cast gives null if a document could not be made, and the tests use the entries
        // unchecked. The turns at the end let the strips of the earlier windows take in the new
        // documents.
        std::vector<Documents::Document *> documents;
        for (int i = 0; i < count; ++i) {
            PlatformError error;
            documents.push_back(qobject_cast<Documents::Document *>(
                documentController().openUntitledDocumentAndDisplay(true, &error)));
        }
        pumpTurns(3);
        return documents;
    }
    static TabViewController *stripOf(Documents::Document *document) {
        return dynamic_cast<TabViewController *>(document->tabViewController());
    }
    // The arranged subviews include tabs that are in the overflow menu; a test that wants only the
    // tabs on show passes the stack view's views() instead. The document must have a strip, as
    // stripOf() is not checked for null here.
    static std::vector<TabItemView *> tabsOf(Documents::Document *document) {
        return TabViewController::tabItemViews(stripOf(document)->stackView()->arrangedSubviews());
    }
    static QStringList namesOf(const std::vector<TabItemView *> &tabs) {
        QStringList names;
        for (TabItemView *tab : tabs)
            names << (tab->document() ? tab->document()->displayName() : QStringLiteral("-"));
        return names;
    }

    AppDelegate delegate;
    Application application;
};

TEST_F(TabViewControllerTest, EveryWindowShowsEveryDocumentWithItsOwnAsOwner) {
    const std::vector<Documents::Document *> documents = open(3);
    const QStringList names{"Untitled", "Untitled 2", "Untitled 3"};
    for (size_t owner = 0; owner < documents.size(); ++owner) {
        SCOPED_TRACE(owner);
        ASSERT_NE(stripOf(documents[owner]), nullptr);
        const std::vector<TabItemView *> tabs = tabsOf(documents[owner]);
        EXPECT_EQ(namesOf(tabs), names);
        for (size_t i = 0; i < tabs.size(); ++i) {
            EXPECT_EQ(tabs[i]->isOwner(), i == owner);
            // The lower the priority, the sooner a tab gives way. With the second of three
            // documents as owner the values are 250, 1000 and 248, so the last tab goes first and
            // the owner outlasts the others.
            const float priority = stripOf(documents[owner])->stackView()->visibilityPriorityForView(tabs[i]);
            EXPECT_EQ(priority, i == owner ? 1000.0f : 250.0f - float(i));
        }
        EXPECT_EQ(tabs[owner]->accessibilityLabel(), names[int(owner)] + ", Selected, Tab");
    }
    // One more, then one fewer: every strip follows.
    Documents::Document *fourth = open(1).front();
    EXPECT_EQ(namesOf(tabsOf(documents[0])), names + QStringList{"Untitled 4"});
    fourth->close();
    pumpTurns(2);
    EXPECT_EQ(namesOf(tabsOf(documents[0])), names);
    // Turned off, the strip goes and the document forgets it.
    Defaults().setBool(false, Prefs::showTabBar);
    // No turn is pumped in between: switching the setting off takes effect at once.
    EXPECT_EQ(documents[0]->tabViewController(), nullptr);
}

TEST_F(TabViewControllerTest, TabsThatDoNotFitGoIntoTheOverflowMenuAndComeBack) {
    const std::vector<Documents::Document *> documents = open(5);
    TabViewController *strip = stripOf(documents[1]);
    StackView *row = strip->stackView();
    // Ten short of three tabs at their minimum width, so at most two can stay.
    row->resize(3 * TabItemView::minimumWidth - 10, TabViewController::height);
    const std::vector<TabItemView *> tabs = tabsOf(documents[1]);
    // The owner (the second) stays; the last of the list go first.
    EXPECT_EQ(namesOf(TabViewController::tabItemViews(row->views())),
              (QStringList{"Untitled", "Untitled 2"}));
    ASSERT_NE(strip->overflowButton(), nullptr);
    EXPECT_EQ(strip->overflowButton()->text(), QStringLiteral("\u22EF"));
    // The tab remains among the arranged subviews, so `tabs` still reaches it, but its size hint
    // shrinks to nothing.
    EXPECT_TRUE(tabs[4]->isOverflown());
    EXPECT_EQ(tabs[4]->sizeHint(), QSize(0, 0));

    const std::unique_ptr<Menu> menu = strip->overflowMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("Documents"));
    // Two of the five tabs are on show, which leaves the third, fourth and fifth for the menu,
    // listed from the fifth down.
    ASSERT_EQ(menu->numberOfItems(), 3);
    EXPECT_EQ(menu->itemAtIndex(0)->title(), QStringLiteral("Untitled 5")); // reverse order
    menu->itemAtIndex(0)->perform();
    EXPECT_EQ(documentController().currentDocument(), documents[4]);

    // Room for six tabs at full width, one more than there are, so nothing has to overflow.
    row->resize(6 * TabViewController::width, TabViewController::height);
    EXPECT_EQ(row->detachedViews().size(), 0U);
    EXPECT_FALSE(tabs[4]->isOverflown());
    EXPECT_EQ(strip->overflowMenu(), nullptr);
    // The menu is gone at once, but the button is expected to be gone only after another turn.
    pumpTurns(1);
    EXPECT_EQ(strip->overflowButton(), nullptr);
}

// As the user narrows the window, tabs keep their intrinsic width: those that do not fit go to the
// overflow button, which never covers a tab.
TEST_F(TabViewControllerTest, NarrowingTheWindowMovesTabsToTheOverflowButtonWithoutSqueezingThem) {
    const std::vector<Documents::Document *> documents = open(6);
    Window *window = DocumentWindowRole::windowOf(documents[0]);
    ASSERT_NE(window, nullptr);
    StackView *row = stripOf(documents[0])->stackView();
    // Steps through 19 widths, from 1000 down to 334, so that the edge of the row falls at varying
    // places within a tab.
    for (int width = 1000; width >= 300; width -= 37) {
        SCOPED_TRACE(width);
        window->setFrame(QRect(window->frame().topLeft(), QSize(width, 500)));
        pumpTurns(1);
        const std::vector<TabItemView *> shown = TabViewController::tabItemViews(row->views());
        ASSERT_FALSE(shown.empty());
        // The right edge of the tabs seen so far. Each tab has to start at or beyond it, and after
        // the loop it is the end of the last tab on show.
        int right = 0;
        for (TabItemView *tab : shown) {
            EXPECT_GE(tab->width(), TabItemView::minimumWidth);
            EXPECT_GE(tab->x(), right) << "tabs overlap";
            right = tab->x() + tab->width();
        }
        EXPECT_LE(right, row->width());
        const QPushButton *overflow = stripOf(documents[0])->overflowButton();
        // The button exists exactly when at least one tab is missing from the row.
        EXPECT_EQ(overflow != nullptr, shown.size() < documents.size());
        if (overflow && overflow->isVisible()) {
            EXPECT_GE(overflow->x(), right) << "the overflow button covers a tab";
        }
    }
}

TEST_F(TabViewControllerTest, AClickBringsTheDocumentForwardAndTheCloseButtonShowsOnHover) {
    const std::vector<Documents::Document *> documents = open(2);
    // The first document's tab inside the second document's window, so a click on it has to switch
    // windows.
    TabItemView *first = tabsOf(documents[1]).front();
    QTest::mouseClick(first, Qt::RightButton);
    EXPECT_EQ(documentController().currentDocument(), documents[1]); // the left button only
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(documentController().currentDocument(), documents[0]);
    EXPECT_TRUE(DocumentWindowRole::windowOf(documents[0])->isKeyWindow());

    ASSERT_NE(first->closeButton(), nullptr);
    EXPECT_EQ(first->leftMargin(), 19);
    // With a close button the title gives up 17 at both ends, which keeps it centred: in a tab 140
    // wide it runs from 17 to 123.
    EXPECT_EQ(first->titleRect(), QRectF(17, 4.5, first->width() - 34, first->height()));
    // The button exists all the time and is only transparent until the pointer enters; leaving
    // makes it transparent again.
    EXPECT_EQ(first->closeButtonAlpha(), 0);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(first, &enter);
    EXPECT_DOUBLE_EQ(first->closeButtonAlpha(), 0.62);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(first, &leave);
    EXPECT_EQ(first->closeButtonAlpha(), 0);

    Defaults().setBool(false, Prefs::tabCloseButton);
    // A tab made after the setting went off has no button, and its title takes the full width. The
    // tab needs neither a strip nor a document for this.
    TabItemView plain(QRect(0, 0, 140, 24));
    EXPECT_EQ(plain.closeButton(), nullptr);
    EXPECT_EQ(plain.titleRect(), QRectF(0, 4.5, 140, 24));
}

TEST_F(TabViewControllerTest, TabsAreFilledByOwnerAndMainWindow) {
    const std::vector<Documents::Document *> documents = open(2);
    DocumentWindowRole::windowOf(documents[1])->makeKeyAndOrderFront(nullptr);
    const std::vector<TabItemView *> tabs = tabsOf(documents[1]);
    // Samples one pixel in the middle of the second row. Titles start at 4.5, below it, so the
    // text cannot colour the sample.
    const auto fillOf = [](TabItemView *tab) {
        return tab->grab().toImage().pixelColor(tab->width() / 2, 1);
    };
    EXPECT_EQ(fillOf(tabs[1]), TabItemView::ownerBackgroundColor());
    EXPECT_EQ(fillOf(tabs[0]), TabItemView::backgroundColor());
    // The strip under test stays the same; only its window stops being the main one, which
    // switches both tabs to their inactive colours.
    DocumentWindowRole::windowOf(documents[0])->makeKeyAndOrderFront(nullptr);
    EXPECT_EQ(fillOf(tabs[1]), TabItemView::ownerInactiveBackgroundColor());
    EXPECT_EQ(fillOf(tabs[0]), TabItemView::inactiveBackgroundColor());
}

TEST_F(TabViewControllerTest, TheContextMenuOffersTheDocumentsCommandsOnARightClickOnly) {
    const std::vector<Documents::Document *> documents = open(1);
    TabItemView *tab = tabsOf(documents[0]).front();
    const QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(5, 5));
    const std::unique_ptr<Menu> menu = tab->menuForEvent(right);
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    for (MenuItem *item : menu->items())
        titles << (item->isSeparatorItem() ? QStringLiteral("-") : item->title());
    // Untitled: no Show in File Manager.
    EXPECT_EQ(titles, (QStringList{"Untitled", "-", "Info", "Preview", "Quick Look"}));
    // The same position from the keyboard gives an empty menu, not a null one, so the result can
    // be used without a check.
    const QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5));
    EXPECT_EQ(tab->menuForEvent(key)->numberOfItems(), 0);
}

TEST_F(TabViewControllerTest, ANewSortOrderRebuildsOnTheNextTurn) {
    const std::vector<Documents::Document *> documents = open(3);
    // The value 1 turns the name order round. It is stored before the notification is posted, so
    // the rebuild on the next turn already finds the new order.
    Defaults().setInteger(1, Prefs::sortDocuments);
    NotificationCenter::defaultCenter().post(Notification::documentsChanged);
    pumpTurns(2);
    EXPECT_EQ(namesOf(tabsOf(documents[0])), (QStringList{"Untitled 3", "Untitled 2", "Untitled"}));
}

} // namespace

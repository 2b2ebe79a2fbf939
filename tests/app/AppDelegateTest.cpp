/*
 * Drives the application delegate through launch, activation, reopening and quitting, and checks
 * the menus and icons that launching provides. The tests call the delegate's entry points directly
 * and then look at the application, the controller's documents and the shared App state. Timed
 * start-up runs on a fake clock that runUntil moves in small steps, with an event turn after each
 * step. Two tests change process-wide phases, finishing start-up and terminating, so other tests
 * must not count on those flags being unset.
 */
#include "AppCoreTestSupport.h"
#include "app/App.h"
#include "app/MainStoryboard.h"
#include "app/MenuControllers.h"
#include "pavisk/Notification.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "support/FakeClock.h"
#include "support/QtPrinters.h"
#include "support/ShownMenu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QTemporaryDir>

namespace {

class AppDelegateTest : public AppCoreTest {
protected:
    // Moves the fake clock on to `seconds` after the start in milliseconds, running what becomes
    // due on the way, as the event loop would.
    void runUntil(double seconds) {
        // The margin of half a millisecond ends the loop although the many added steps of 0.001 do
        // not sum up exactly. A turn after each small step lets a timer that starts another one do
        // so close to its own due time, where one big jump would start the second too late.
        while (elapsed + 0.0005 < seconds) {
            const double step = std::min(0.001, seconds - elapsed);
            clock.advance(step);
            elapsed += step;
            pumpTurns(1);
        }
    }

    FakeClock clock;
    // Must move together with `clock`. runUntil takes a time since the fixture was made, not a
    // span, which is why a later launch has to add its own start.
    double elapsed = 0;
};

// The only test that finishes start-up: the phase goes from false to true once per process.
TEST_F(AppDelegateTest, StartupFinishesAfterItsDelaysAndOpensAnUntitledDocumentOnlyWhenAsked) {
    Defaults().setBool(true, QStringLiteral("OpenUntitled"));
    delegate.applicationDidFinishLaunching();
    // The two checks enclose the whole delay: at 0.29 s start-up is still unfinished and no
    // document is open, at 0.31 s both have changed.
    runUntil(0.29);
    EXPECT_FALSE(app().hasFinishedStartup);
    EXPECT_TRUE(controller().documents().empty());
    runUntil(0.31);
    EXPECT_TRUE(app().hasFinishedStartup);
    ASSERT_EQ(controller().documents().size(), 1u);
    EXPECT_EQ(controller().documents().front()->displayName(), QStringLiteral("Untitled"));
    // The rows below count documents, so this one has to be gone before they start.
    controller().documents().front()->close();
    pumpTurns(1);

    const struct {
        const char *name;
        bool openUntitled;
        bool documentOpen;
        size_t documents;
    } table[] = {
        {"not asked", false, false, 0},
        {"asked, a document already open", true, true, 1},
    };
    // The order of the rows matters: the second leaves its document open, which would turn the
    // first row's expected 0 into 1. In the second row the one document counted is the one opened
    // here, so launching added none.
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        Defaults().setBool(row.openUntitled, QStringLiteral("OpenUntitled"));
        if (row.documentOpen)
            newDocument();
        const double start = elapsed;
        delegate.applicationDidFinishLaunching();
        runUntil(start + 0.31);
        EXPECT_EQ(controller().documents().size(), row.documents);
    }
}

// The only test that quits.
TEST_F(AppDelegateTest, QuittingReviewsEditedDocumentsAndMarksTerminationOnlyWhenItIsCertain) {
    Document *edited = newDocument();
    // Without an unsaved change there would be nothing to ask about, and the first terminate could
    // not be cancelled.
    edited->updateChangeCount(Document::changeDone);

    application.terminate(nullptr);
    ASSERT_EQ(Alert::presentedAlerts().size(), 1u);
    Alert::presentedAlerts().front()->pressButton(1); // Cancel
    EXPECT_FALSE(app().isTerminating);
    EXPECT_FALSE(application.isTerminated());
    EXPECT_EQ(controller().documents(), std::vector<Document *>{edited});
    EXPECT_TRUE(edited->isDocumentEdited());

    // This time from the main menu's Quit shortcut.
    delegate.applicationWillFinishLaunching();
    // sendEvent delivers at once and does not take the event over, so it can live on the stack.
    QKeyEvent quit(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
    QCoreApplication::sendEvent(windowOf(edited)->widget(), &quit);
    // One again and not two: the cancelled alert has left the list, so front() is the new one.
    ASSERT_EQ(Alert::presentedAlerts().size(), 1u);
    Alert::presentedAlerts().front()->pressButton(2); // Don't Save
    EXPECT_TRUE(app().isTerminating);
    EXPECT_TRUE(application.isTerminated());
    EXPECT_TRUE(controller().documents().empty());
}

TEST_F(AppDelegateTest, BecomingAndResigningActiveEachPostTheFocusChangeOnce) {
    QObject observer;
    int posted = 0;
    NotificationCenter::defaultCenter().addObserver(&observer, Notification::appFocusChanged, nullptr,
                                                    [&posted](const auto &) { ++posted; });
    application.setActive(true);
    // The count runs on through both changes, so 1 and then 2 show that neither change posts
    // twice.
    EXPECT_EQ(posted, 1);
    application.setActive(false);
    EXPECT_EQ(posted, 2);
}

TEST_F(AppDelegateTest, TheDockMenusNewItemMakesAnUntitledDocumentThroughTheResponderChain) {
    const std::unique_ptr<Menu> menu = delegate.applicationDockMenu();
    ASSERT_EQ(menu->numberOfItems(), 1);
    MenuItem *item = menu->itemAtIndex(0);
    EXPECT_EQ(item->title(), QStringLiteral("New"));
    // No fixed target: the command has to find its receiver through the responder chain when it is
    // performed.
    EXPECT_EQ(item->target(), nullptr);
    application.setDesktopActions({{QStringLiteral("new"), item->action()}});
    EXPECT_TRUE(item->perform());
    EXPECT_TRUE(application.performDesktopAction(QStringLiteral("new")));
    // One document from performing the item itself and one from the desktop action that shares the
    // item's action.
    EXPECT_EQ(controller().documents().size(), 2u);
    EXPECT_TRUE(application.isActive());
}

TEST_F(AppDelegateTest, ComingForwardWithoutADocumentOpensAnUntitledOne) {
    delegate.reopen();
    ASSERT_EQ(controller().documents().size(), 1u);
    // With a document now open, coming forward again must not add a second one.
    delegate.reopen();
    EXPECT_EQ(controller().documents().size(), 1u);
    EXPECT_TRUE(application.isActive());
}

TEST_F(AppDelegateTest, LaunchingInstallsTheMainMenuWithWorkingStandardCommands) {
    delegate.applicationWillFinishLaunching();
    Menu *menu = application.mainMenu();
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    for (MenuItem *item : menu->items())
        titles.append(item->title());
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Text", "Tools", "Documents", "Window", "Help"}));
    // Launching fills the syntax list as well as the menu bar.
    EXPECT_FALSE(app().syntaxArray.empty());

    // Found by its shortcut and then performed, so both the key and the command behind it are
    // covered.
    MenuItem *newItem = menu->itemWithKeyEquivalent(QKeySequence(QStringLiteral("Ctrl+N")));
    ASSERT_NE(newItem, nullptr);
    EXPECT_TRUE(newItem->perform());
    EXPECT_EQ(controller().documents().size(), 1u);
}

// The names the Preferences tabs and the toolbar ask the icon theme for draw something even where
// the desktop has no icon theme at all (as here).
TEST_F(AppDelegateTest, TheIconsTheProgramNeedsAreThereWithoutAnIconTheme) {
    for (const char *name :
         {"preferences-system", "preferences-desktop-color", "preferences-other", "view-split-left-right",
          "tab-new", "code-context", "text-html", "document-preview"}) {
        SCOPED_TRACE(name);
        const QImage drawn = QIcon::fromTheme(QString::fromLatin1(name)).pixmap(24, 24).toImage();
        // A name that nothing provides gives a null icon, whose pixmap is null too; stopping here
        // keeps the pixel count off an empty image.
        ASSERT_FALSE(drawn.isNull());
        int inked = 0;
        // Counts the pixels that are more than half opaque. Of the 576 in a 24 by 24 image over 40
        // must be, so an image that exists but is blank or nearly so does not pass.
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                inked += qAlpha(drawn.pixel(x, y)) > 128;
        EXPECT_GT(inked, 40);
    }
}

TEST_F(AppDelegateTest, OpenRecentListsTheFilesOpenedNewestFirstWithoutGoneOnesAndClears) {
    registerMenuControllers(storyboard());
    delegate.applicationWillFinishLaunching();
    MenuItem *openRecent = application.mainMenu()->itemAtIndex(0)->submenu()->itemWithTitle("Open Recent");
    ASSERT_NE(openRecent, nullptr);
    QMenu *shown = openRecent->submenu()->qMenu();
    const auto show = [shown] {
        Q_EMIT shown->aboutToShow(); // what opening it runs, without a popup's event loop
        return shownTitles(shown);
    };
    // Starts from an empty list whatever it held before. Even then the menu keeps its Clear Menu
    // item, disabled.
    controller().clearRecentDocuments(nullptr);
    EXPECT_EQ(show(), QStringList{"Clear Menu"});
    EXPECT_FALSE(openRecent->submenu()->itemWithTitle("Clear Menu")->isEnabled());

    QTemporaryDir folder;
    QDir(folder.path()).mkpath("one");
    QDir(folder.path()).mkpath("two");
    QList<QUrl> urls;
    // The names are chosen for their edge cases: "&" marks a shortcut letter in Qt menu titles and
    // must still show, two files of the same name need their folder to tell them apart, and the
    // last one is deleted later.
    for (const char *name : {"R&D.txt", "one/notes.txt", "two/notes.txt", "gone.txt"}) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        urls.append(QUrl::fromLocalFile(file.fileName()));
    }
    // Opened one at a time with turns in between, so that the order of opening, and with it the
    // order of the recent list, is certain.
    for (const QUrl &url : urls) {
        controller().openDocumentsWithContentsOfURLs({url});
        pumpTurns(3);
    }
    ASSERT_EQ(controller().documents().size(), 4u);
    // As the file opened last it would head the menu; its absence shows that files no longer on
    // disk are left out.
    QFile::remove(urls[3].toLocalFile());
    EXPECT_EQ(show(), (QStringList{"notes.txt — two", "notes.txt — one", "R&D.txt", "Clear Menu"}));

    // Choosing one opens it.
    for (Document *document : controller().documents())
        document->close();
    pumpTurns(3);
    // Index 2 is "R&D.txt", behind the two notes files. It was opened first, so its address is
    // urls[0]; the tool tip gives the full path that the title leaves out.
    MenuItem *chosen = openRecent->submenu()->itemAtIndex(2);
    EXPECT_EQ(chosen->toolTip(), urls[0].toLocalFile());
    EXPECT_TRUE(chosen->perform());
    pumpTurns(3);
    ASSERT_EQ(controller().documents().size(), 1u);
    EXPECT_EQ(controller().documents().front()->fileURL(), urls[0]);

    // Clear Menu empties it, and the desktop's list with it.
    openRecent->submenu()->update();
    EXPECT_TRUE(openRecent->submenu()->itemWithTitle("Clear Menu")->perform());
    EXPECT_EQ(show(), QStringList{"Clear Menu"});
    EXPECT_TRUE(controller().recentDocumentURLs().isEmpty());
}

} // namespace

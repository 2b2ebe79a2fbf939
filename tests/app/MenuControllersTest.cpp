/*
 * Builds menu items that send an action to one of the app's menu controllers, validates them,
 * performs them and checks what changed. The fixture supplies the application, documents and a
 * recording workspace, and `item()` gives most tests a validated item without a surrounding menu.
 * Effects are read back from the defaults, the commands a document recorded, the clipboard, posted
 * notifications or the alerts on show. The defaults, the App's find window field and the
 * storyboard's registrations outlive a single test, so tests that change them clear or replace
 * what they stored. Tests of menus that fill themselves use a real `Menu` instead.
 */
#include "AppCoreTestSupport.h"
#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppPrefs.h"
#include "app/ApplicationMenuController.h"
#include "app/DocumentsMenuController.h"
#include "app/EditMenuController.h"
#include "app/FileMenuController.h"
#include "app/HelpMenuController.h"
#include "app/MainStoryboard.h"
#include "app/ReleaseFeedUpdater.h"
#include "app/ViewMenuController.h"
#include "app/WindowMenuController.h"
#include "pavisk/Const.h"
#include "pavisk/Notification.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/RecordingWorkspace.h"
#include "platform/ui/Storyboard.h"
#include "support/QtPrinters.h"
#include "support/ShownMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QStringList>

namespace {

class MenuControllersTest : public AppCoreTest {
protected:
    // The raw pointer is taken before the move because `recording` is null afterwards. The
    // application owns the workspace from then on and the fixture just borrows it to read what was
    // opened or mailed.
    MenuControllersTest() {
        auto recording = std::make_unique<RecordingWorkspace>();
        workspace = recording.get();
        application.setWorkspace(std::move(recording));
    }
    ~MenuControllersTest() override {
        // Removing a key drops the stored value, so the next test sees the registered default
        // again, or no value where none is registered. This body runs before the base fixture is
        // torn down, while the application is still there.
        for (const QString &key :
             {Prefs::showSidebar, Prefs::showPageGuide, Prefs::showSyntaxColors, Prefs::highlightLine,
              Prefs::currentTheme, Prefs::themes, Prefs::releaseFeed})
            Defaults().removeObjectForKey(key);
        // The field belongs to the App and not to this fixture, so a find window left in it would
        // be found by a later test and shown instead of a new one.
        app().findWindowController.reset();
    }

    // An item sending `action` to `target`, validated as its menu would.
    static std::unique_ptr<MenuItem> item(const QString &action, QObject *target, qint64 tag = 0) {
        // Target and tag are set before `validate()`, because the controller that answers is the
        // target and may look at the tag to decide the state. The item belongs to no menu, so
        // nothing else would validate it, and callers must do so again after changing what it
        // depends on.
        auto made = std::make_unique<MenuItem>(QStringLiteral("Item"), action);
        made->setTarget(target);
        made->setTag(tag);
        made->validate();
        return made;
    }
    // Bringing the window to the front as key window is what makes its document the current one,
    // which the previous and next commands start from.
    static void makeCurrent(Document *document) { windowOf(document)->makeKeyAndOrderFront(nullptr); }

    RecordingWorkspace *workspace = nullptr;
};

TEST_F(MenuControllersTest, ViewTogglesFlipTheirKeysAndShowThemAsCheckMarks) {
    ViewMenuController view;
    const std::unique_ptr<MenuItem> sidebar = item(QStringLiteral("sidebar:"), &view);
    EXPECT_FALSE(sidebar->isEnabled()); // no document open
    newDocument();

    const QStringList toggles{
        "statusBar:",           "pathBar:",   "tabBar:",         "sidebar:",      "lineNumbers:",
        "invisibleCharacters:", "pageGuide:", "wrapTextToPage:", "syntaxColors:", "highlightCurrentLine:"};
    // Each action goes through a full round trip. For a key that starts false the item is off, the
    // first perform stores true and a new validation shows the check mark, and the second perform
    // stores false again.
    for (const QString &action : toggles) {
        SCOPED_TRACE(qPrintable(action));
        const QString key = ViewMenuController::keyForAction(action);
        ASSERT_FALSE(key.isEmpty());
        // The starting value is read and not assumed, so the loop holds for toggles registered as
        // on and as off alike.
        const bool before = Defaults().boolForKey(key);
        const std::unique_ptr<MenuItem> toggle = item(action, &view);
        EXPECT_TRUE(toggle->isEnabled());
        EXPECT_EQ(toggle->state() == MenuItem::State::on, before);
        toggle->perform();
        EXPECT_EQ(Defaults().boolForKey(key), !before);
        // The check mark is computed during validation, so the item is validated again before its
        // state is compared with the flipped default.
        toggle->validate();
        EXPECT_EQ(toggle->state() == MenuItem::State::on, !before);
        toggle->perform();
        EXPECT_EQ(Defaults().boolForKey(key), before);
        // Even a value equal to the registered one stays stored after two flips, so it is removed
        // to leave the key as it was found.
        Defaults().removeObjectForKey(key);
    }
    // The page guide has no registered default: a first use shows it.
    Defaults().removeObjectForKey(Prefs::showPageGuide);
    // With nothing stored or registered the key reads as false, so the item is off and the first
    // use flips it to true.
    EXPECT_EQ(item(QStringLiteral("pageGuide:"), &view)->state(), MenuItem::State::off);
    view.pageGuide(nullptr);
    EXPECT_TRUE(Defaults().boolForKey(Prefs::showPageGuide));
}

TEST_F(MenuControllersTest, ColouringTogglesTellTheColouring) {
    newDocument();
    ViewMenuController view;
    QStringList posted;
    QObject context;
    // The callback refers to `posted` but copies `name`, since the loop variable is gone by the
    // time a notification arrives.
    for (const QString &name : {Notification::turnOnSyntaxColors, Notification::removeAllColors,
                                Notification::turnOnHighlightLine, Notification::resetHighlightLine})
        NotificationCenter::defaultCenter().addObserver(&context, name, nullptr,
                                                        [&posted, name](const auto &) { posted << name; });
    // Both starting values are stored explicitly because the expected order depends on them.
    // Colours go from on to off to on, giving remove and then turn on; the line highlight goes
    // from off to on to off, giving turn on and then reset.
    Defaults().setBool(true, Prefs::showSyntaxColors);
    Defaults().setBool(false, Prefs::highlightLine);
    view.syntaxColors(nullptr);
    view.syntaxColors(nullptr);
    view.highlightCurrentLine(nullptr);
    view.highlightCurrentLine(nullptr);
    // Comparing the whole list also shows that the two direct stores above post none of these four
    // names; the notifications come from the menu actions.
    EXPECT_EQ(posted, (QStringList{Notification::removeAllColors, Notification::turnOnSyntaxColors,
                                   Notification::turnOnHighlightLine, Notification::resetHighlightLine}));
    EXPECT_TRUE(Defaults().boolForKey(Prefs::showSyntaxColors));
}

TEST_F(MenuControllersTest, ThemeItemsAreMadeFromTheThemeListAndCheckTheCurrentTheme) {
    ViewMenuController view;
    Menu themes;
    // One named theme between two unnamed ones tells numbering by place from counting the unnamed.
    // The last is index 2 and becomes "Theme 3", where a count of unnamed themes would give "Theme
    // 2". The ampersand in the middle name would be taken as a mnemonic mark by Qt if it were not
    // escaped.
    Defaults().setObject(QVariantList{QVariantMap(), QVariantMap{{"Name", "Ink & Paper"}}, QVariantMap()},
                         Prefs::themes);
    view.setThemeMenu(&themes);
    ASSERT_EQ(themes.numberOfItems(), 3);
    // By the name a theme was made with, shown as it stands; by its place without one.
    EXPECT_EQ(shownTitles(themes.qMenu()), (QStringList{"Theme 1", "Ink & Paper", "Theme 3"}));
    // The tag is the index in the theme list, counted from zero, while the shown number counts
    // from one. Performing the item stores the tag as the current theme, so "Theme 3" stores 2.
    EXPECT_EQ(themes.itemAtIndex(2)->tag(), 2);

    themes.update();
    EXPECT_FALSE(themes.itemAtIndex(2)->isEnabled()); // no document: disabled too
    newDocument();
    themes.itemAtIndex(2)->perform();
    EXPECT_EQ(Defaults().integerForKey(Prefs::currentTheme), 2);
    themes.update();
    // Exactly one item may carry the check mark, so the other two are checked for being off as
    // well.
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(themes.itemAtIndex(index)->state() == MenuItem::State::on, index == 2) << index;

    // Storing a new list is enough to rebuild the menu: neither `setThemeMenu()` nor `update()` is
    // called again.
    Defaults().setObject(QVariantList{QVariantMap()}, Prefs::themes);
    EXPECT_EQ(themes.numberOfItems(), 1); // follows the list
}

TEST_F(MenuControllersTest, ExtraWindowGoesToTheCurrentDocument) {
    ViewMenuController view;
    view.extraWindow(nullptr); // no document: nothing
    CoreDocument *document = newDocument();
    EXPECT_TRUE(item(QStringLiteral("extraWindow:"), &view)->isEnabled());
    view.extraWindow(nullptr);
    // The document records the commands it receives. A single entry shows that the call made
    // before it existed was dropped and not kept for later.
    EXPECT_EQ(document->commands, QStringList{QStringLiteral("showExtra")});
}

TEST_F(MenuControllersTest, MergingNeedsTwoDocumentsOutsideFullScreenAndShowsTheSetting) {
    WindowMenuController window;
    Defaults().setBool(true, Prefs::mergeAllWindows);
    CoreDocument *first = newDocument(1);
    std::unique_ptr<MenuItem> merge = item(QStringLiteral("mergeAllWindows:"), &window);
    // With one document there is nothing to merge, so the item is disabled, yet it still carries
    // the check mark. The mark follows the setting and the enabled state follows the windows,
    // independently of each other.
    EXPECT_FALSE(merge->isEnabled());
    EXPECT_EQ(merge->state(), MenuItem::State::on);

    newDocument(2);
    EXPECT_TRUE(merge->validate());
    // The window is given the full screen behaviour before it is toggled, and the assertion below
    // makes sure it really entered full screen. One full screen window out of two is enough to
    // disable merging.
    windowOf(first)->setCollectionBehavior(Window::fullScreenPrimary);
    windowOf(first)->toggleFullScreen(nullptr);
    ASSERT_TRUE(windowOf(first)->isFullScreen());
    EXPECT_FALSE(merge->validate());
    // Leaving full screen first makes merging possible again, so the last checks show that turning
    // the setting off changes the mark and not the enabled state.
    windowOf(first)->toggleFullScreen(nullptr);

    Defaults().setBool(false, Prefs::mergeAllWindows);
    EXPECT_TRUE(merge->validate());
    EXPECT_EQ(merge->state(), MenuItem::State::off);
}

// A single-instance window that enters itself into the App field as its window loads.
class SelfRegisteringController final : public WindowController {
    Q_OBJECT

public:
    // Counts constructions across all instances. Being static, it keeps its value between uses, so
    // the test sets it to zero before it counts.
    static inline int made = 0;
    SelfRegisteringController() { ++made; }

protected:
    // Runs while `window()` loads the window, so the App field already names this controller
    // before the storyboard has handed it to the caller.
    void windowDidLoad() override { app().findWindowController.reset(this); }
};

TEST_F(MenuControllersTest, AdvancedFindShowsTheOneFindWindowAndBeepsWhileThereIsNone) {
    EditMenuController edit;
    EXPECT_TRUE(item(QStringLiteral("advancedFindAndReplace:"), &edit)->isEnabled()); // no document
    // The count is taken as a starting point because the checks are about additional beeps,
    // whatever the application has counted so far.
    const int beeps = application.beepCount();
    // A factory that yields no controller stands for a missing find window. The command must then
    // beep once and leave the field null.
    storyboard().registerController(Const::Storyboard::find, [] { return nullptr; });
    edit.advancedFindAndReplace(nullptr);
    EXPECT_EQ(application.beepCount(), beeps + 1);
    EXPECT_EQ(app().findWindowController, nullptr);

    storyboard().registerController(Const::Storyboard::find, [] {
        auto controller = std::make_unique<SelfRegisteringController>();
        controller->window(); // the storyboard loads the window before it hands a controller over
        return controller;
    });
    SelfRegisteringController::made = 0;
    edit.advancedFindAndReplace(nullptr);
    ASSERT_NE(app().findWindowController, nullptr);
    Window *shown = app().findWindowController->window();
    EXPECT_TRUE(shown->isVisible());
    // Hiding the window keeps its controller in the App field. The second command must therefore
    // show the same window again, which the construction count of 1 and the unchanged beep count
    // confirm.
    shown->orderOut(nullptr);
    edit.advancedFindAndReplace(nullptr);
    EXPECT_EQ(SelfRegisteringController::made, 1);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(application.beepCount(), beeps + 1);
    // The registration would otherwise outlast this test and build a counting controller for a
    // later find command.
    storyboard().registerController(Const::Storyboard::find, [] { return nullptr; });
}

TEST_F(MenuControllersTest, LineSelectionNeedsTheEditorsTextView) {
    EditMenuController edit;
    EXPECT_FALSE(item(QStringLiteral("selectLine:"), &edit)->isEnabled());
    newDocument(); // its text view is not the editor's
    EXPECT_FALSE(item(QStringLiteral("selectMore:"), &edit)->isEnabled());
    // Calling the action directly skips the validation that disabled the item, so the action has
    // to check for the editor's text view itself.
    edit.selectLine(nullptr); // does nothing
}

TEST_F(MenuControllersTest, HelpSiteAndMailReachTheWorkspace) {
    HelpMenuController help;
    help.help(nullptr);
    help.site(nullptr);
    help.mailSupport(nullptr);
    EXPECT_EQ(workspace->opened, (QList<QUrl>{QUrl(Const::site + "tervane-help/"), QUrl(Const::site)}));
    ASSERT_EQ(workspace->mails.size(), 1);
    EXPECT_EQ(workspace->mails.front().scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(workspace->mails.front().path(), QStringLiteral("support@tervane.org"));
    // The event loop gets two turns before the check, so that an alert queued by one of the three
    // calls would have been presented by now.
    pumpTurns(2);
    EXPECT_TRUE(Alert::presentedAlerts().empty()) << "each was taken";

    // Nothing handles them: each says what could not be opened.
    workspace->accepts = false;
    help.help(nullptr);
    help.site(nullptr);
    help.mailSupport(nullptr);
    pumpTurns(2);
    QStringList told;
    // The alerts are expected in the order of the commands. Each text is read before its button is
    // pressed, so that no alert is left open for a later test. The mail alert names the bare
    // address and not the mailto URL.
    for (Alert *alert : Alert::presentedAlerts()) {
        told << alert->messageText();
        alert->pressButton(0);
    }
    EXPECT_EQ(told, (QStringList{"“" + Const::site + "tervane-help/” could not be opened.",
                                 "“" + Const::site + "” could not be opened.",
                                 "“support@tervane.org” could not be opened."}));
}

TEST_F(MenuControllersTest, UpdateCheckIsShownOnlyWithAReleaseFeed) {
    // This local name hides the fixture's `application` within the test; here it is the menu
    // controller under test.
    ApplicationMenuController application;
    const std::unique_ptr<MenuItem> check = item(QStringLiteral("checkForUpdates:"), &application);
    EXPECT_TRUE(check->isHidden());
    EXPECT_FALSE(check->isEnabled());
    // The second item goes to the same controller and shows that hiding is limited to the update
    // check.
    const std::unique_ptr<MenuItem> preferences = item(QStringLiteral("preferences:"), &application);
    EXPECT_FALSE(preferences->isHidden());
    EXPECT_TRUE(preferences->isEnabled());
}

TEST_F(MenuControllersTest, UpdateCheckIsShownWithAnHttpsFeedAndReadsItsVersion) {
    delegate.setUpdateChecking(std::make_unique<ReleaseFeedUpdater>());
    ApplicationMenuController menu;
    // Plain http, a local file and text without a scheme must all keep the item hidden. A new item
    // is made for each feed because `item()` validates it against the setting just stored.
    for (const char *feed : {"http://example.org/feed.json", "file:///tmp/feed.json", "not a url"}) {
        Defaults().setString(QString::fromLatin1(feed), Prefs::releaseFeed);
        EXPECT_TRUE(item(QStringLiteral("checkForUpdates:"), &menu)->isHidden()) << feed;
    }
    Defaults().setString(QStringLiteral("https://example.org/feed.json"), Prefs::releaseFeed);
    const std::unique_ptr<MenuItem> check = item(QStringLiteral("checkForUpdates:"), &menu);
    EXPECT_FALSE(check->isHidden());
    EXPECT_TRUE(check->isEnabled());
    // The updater is taken out again so that the delegate does not keep it past this test. The
    // table below needs none, since `outcomeOf` is static and works on the feed text alone.
    delegate.setUpdateChecking(nullptr);

    using Kind = ReleaseFeedUpdater::Outcome::Kind;
    // The rows are judged against version 1.9.9. Parts compare as numbers: 1.10.0 is newer because
    // 10 is above 9, although as text it would sort lower, and 1.2 is older because 2 is below 9.
    // An equal version is up to date. A link that is not https is dropped while the version still
    // counts as newer. Without a version, or without JSON, the feed is broken even if it carries a
    // good link.
    const struct {
        const char *feed;
        Kind kind;
        const char *page;
    } table[] = {
        {R"({"version": "1.10.0", "url": "https://tervane.org/download"})", Kind::newer,
         "https://tervane.org/download"},
        {R"({"version": "1.2", "url": "http://tervane.org/download"})", Kind::upToDate, ""},
        {R"({"version": "1.9.9"})", Kind::upToDate, ""},
        {R"({"version": "1.10.1", "url": "javascript:void"})", Kind::newer, ""},
        {R"({"url": "https://tervane.org/"})", Kind::broken, ""},
        {"<html>", Kind::broken, ""},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.feed);
        const auto outcome = ReleaseFeedUpdater::outcomeOf(row.feed, QStringLiteral("1.9.9"));
        EXPECT_EQ(outcome.kind, row.kind);
        EXPECT_EQ(outcome.page, QUrl(QString::fromLatin1(row.page)));
    }
}

TEST_F(MenuControllersTest, FileItemsFollowTheCurrentDocumentAndItsFile) {
    FileMenuController file;
    const QStringList actions{
        "preview:", "quickLook:", "revealInFinder:", "previewExternal:", "info:", "share:"};
    // Makes and validates a new item per action on each call, so the result reflects the current
    // document at that moment. Names keep the order of `actions`, which lets the checks compare
    // whole lists.
    const auto enabled = [&] {
        QStringList on;
        for (const QString &action : actions)
            if (item(action, &file)->isEnabled())
                on << action;
        return on;
    };
    EXPECT_EQ(enabled(), QStringList());
    CoreDocument *untitled = newDocument();
    EXPECT_EQ(enabled(), (QStringList{"info:", "share:"}));
    // The item was made with the title "Item", so "Preview" shows that validation sets the title
    // too.
    EXPECT_EQ(item(QStringLiteral("previewExternal:"), &file)->title(), QStringLiteral("Preview"));

    // Giving the same document a file URL is the one change between the two lists, so the items
    // gained are those that need a file.
    untitled->setFileURL(QUrl::fromLocalFile(QStringLiteral("/tmp/menus-test.txt")));
    const QStringList withFile = enabled();
    EXPECT_TRUE(withFile.contains("preview:") && withFile.contains("quickLook:") &&
                withFile.contains("revealInFinder:"));

    for (const char *action : {"preview:", "quickLook:", "revealInFinder:", "info:"})
        item(QString::fromLatin1(action), &file)->perform();
    // Performed in this order, the four items must reach the document as one command each, with
    // nothing recorded by the validations before them.
    EXPECT_EQ(untitled->commands,
              (QStringList{"showPreview", "showQuickLook", "revealInFinder", "showInfo"}));
}

TEST_F(MenuControllersTest, ShareFillsItsSubmenuAndSharesTheSelectionOrTheText) {
    FileMenuController file;
    CoreDocument *document = newDocument();
    document->editor->text = QStringLiteral("one two");
    auto share = std::make_unique<MenuItem>(QStringLiteral("Share"), QStringLiteral("share:"));
    share->setTarget(&file);
    share->setSubmenu(std::make_unique<Menu>());
    // The leftover entry shows that validation replaces the submenu's content and does not append
    // to it: the first item must be "Copy" afterwards.
    share->submenu()->addItem(QStringLiteral("stale"), QString());
    ASSERT_TRUE(share->validate());
    Menu *services = share->submenu();
    // Just the first entry is fixed here. Others may follow, so the count has a lower bound and no
    // exact value.
    ASSERT_GE(services->numberOfItems(), 1);
    MenuItem *copy = services->itemAtIndex(0);
    EXPECT_EQ(copy->title(), QStringLiteral("Copy"));
    EXPECT_EQ(copy->target(), &file);

    copy->perform();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("one two"));
    // Location 4 and length 3 pick "two" out of "one two". The earlier perform had no selection
    // and so copied the whole text.
    document->editor->selection = Range(4, 3);
    share->validate();
    // The item is fetched again because the validation refills the submenu, which can leave the
    // earlier `copy` pointer dangling.
    services->itemAtIndex(0)->perform();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("two"));
}

TEST_F(MenuControllersTest, DocumentsMenuListsEveryDocumentBeforeItIsOpened) {
    DocumentsMenuController documents;
    Menu menu;
    // These two items and the separator take indexes 0 to 2, so document entries start at index 3
    // and the controller must leave the fixed ones alone when it rebuilds.
    menu.addItem(QStringLiteral("Previous"), QStringLiteral("previousDocument:"))->setTarget(&documents);
    menu.addItem(QStringLiteral("Next"), QStringLiteral("nextDocument:"))->setTarget(&documents);
    menu.addItem(MenuItem::separatorItem());
    documents.setDocumentsMenu(&menu);
    menu.setDelegate(&documents);
    std::vector<CoreDocument *> opened;
    for (int number = 1; number <= 12; ++number)
        opened.push_back(newDocument(number));

    // Never opened, yet listed: "Untitled", "Untitled 2", ... "Untitled 12" in name order.
    ASSERT_EQ(menu.numberOfItems(), 3 + 12);
    // Names sort by number and not letter by letter: "Untitled 2" is at k = 1, whereas plain text
    // order would put "Untitled 10" before it. The tag is the place among the documents, not the
    // index in the menu.
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        MenuItem *entry = menu.itemAtIndex(3 + k);
        EXPECT_EQ(entry->title(), opened[size_t(k)]->displayName());
        EXPECT_EQ(entry->tag(), k);
        // Shortcuts run from Ctrl+1 at k = 0 to Ctrl+9 at k = 8. The tenth and later entries have
        // none, as there is no further single digit to give them.
        EXPECT_EQ(entry->keyEquivalent(),
                  k < 9 ? QKeySequence(QStringLiteral("Ctrl+%1").arg(k + 1)) : QKeySequence());
    }
    // A known starting document keeps the steps below predictable: Ctrl+3 has tag 2 and selects
    // `opened[2]`, next goes to `opened[3]` and previous returns to `opened[2]`.
    makeCurrent(opened[0]);
    MenuItem *third = menu.itemWithKeyEquivalent(QKeySequence(QStringLiteral("Ctrl+3")));
    ASSERT_NE(third, nullptr);
    third->perform();
    EXPECT_EQ(controller().currentDocument(), opened[2]);
    menu.itemAtIndex(1)->perform(); // next
    EXPECT_EQ(controller().currentDocument(), opened[3]);
    menu.itemAtIndex(0)->perform(); // previous
    EXPECT_EQ(controller().currentDocument(), opened[2]);

    // Closing one rebuilds at once; a sort order outside the list takes the registered one.
    opened.back()->close();
    EXPECT_EQ(menu.numberOfItems(), 3 + 11);
    Defaults().setInteger(4, Prefs::sortDocuments);
    menu.update();
    EXPECT_EQ(menu.numberOfItems(), 3 + 11);
}

TEST_F(MenuControllersTest, PreviousAndNextNeedTwoDocuments) {
    DocumentsMenuController documents;
    newDocument(1);
    EXPECT_FALSE(item(QStringLiteral("nextDocument:"), &documents)->isEnabled());
    newDocument(2);
    EXPECT_TRUE(item(QStringLiteral("previousDocument:"), &documents)->isEnabled());
    // Two documents give the valid tags 0 and 1, so tag 7 stands for an entry that outlived its
    // document. Performing it must check the range before it looks up the list.
    const std::unique_ptr<MenuItem> stale = item(QStringLiteral("changeSelectedDocument:"), &documents, 7);
    stale->perform(); // beyond the list: nothing
    EXPECT_EQ(stale->state(), MenuItem::State::off);
}

} // namespace

#include "MenuControllersTest.moc"

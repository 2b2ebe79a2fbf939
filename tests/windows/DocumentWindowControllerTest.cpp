/*
 * Runs DocumentWindowController with real documents, windows and settings, while a fake sidebar
 * and tab strip stand in for the views around the editor. The fixture registers factories with the
 * storyboard; show then adds a document, has it make its window controllers and shows its windows,
 * and the static helpers walk from the document to its controller, split view, pane and text view.
 * Many tests change a setting in Defaults and look at what the open windows do. Settings and the
 * application's start-up and quitting flags are shared state, so the destructor puts them back.
 */
#include "windows/DocumentWindowController.h"

#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppDelegate.h"
#include "app/AppDocumentController.h"
#include "app/AppPrefs.h"
#include "app/DocumentSidebar.h"
#include "app/DocumentTabStrip.h"
#include "app/MainStoryboard.h"
#include "documents/Document.h"
#include "editor/TextViewController.h"
#include "pavisk/Defaults.h"
#include "platform/core/GeometryString.h"
#include "platform/ui/Application.h"
#include "platform/ui/StateCoder.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"
#include "support/QtPrinters.h"
#include "support/TurnPump.h"
#include "vintrel/SyntaxType.h"
#include "windows/DocumentWindowsStoryboard.h"
#include "windows/DocumentsViewController.h"
#include "windows/SplitViewController.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Keeps the last document it was given, so a test can see that the window passed its document on.
class FakeSidebar final : public ViewController, public DocumentSidebar {
    Q_OBJECT

public:
    // QPointer turns null when the document is destroyed, so the fake never holds a dangling
    // pointer.
    QPointer<::Document> shown;
    void documentChanged(::Document *, DocumentChange) override {}
    void setDocument(::Document *document) override { shown = document; }
};

// Has no tabs and draws nothing; tests only count these strips and compare their addresses.
class FakeTabStrip final : public ViewController, public DocumentTabStrip {
    Q_OBJECT

public:
    void updateViews() override {}
    std::vector<DocumentTab *> tabItemViews() const override { return {}; }
};

// Documents in document windows whose split view holds a recording sidebar and a real editor
// pane; "Tab" makes a recording tab strip.
class DocumentWindowControllerTest : public ::testing::Test {
protected:
    DocumentWindowControllerTest() {
        application.setDelegate(&delegate);
        app().updateSyntaxArray();
        // The factory runs for each window, and the inner one reads withPane at that time. A test
        // that wants no editor pane must therefore clear the flag before it opens a document.
        storyboard().registerController(Const::Storyboard::document, [this]() -> std::unique_ptr<QObject> {
            return std::make_unique<DocumentWindowController>([this] {
                std::vector<std::unique_ptr<ViewController>> items;
                // The sidebar goes in before the pane; the tests find them again through
                // SplitViewItems::documents and SplitViewItems::text.
                items.push_back(std::make_unique<FakeSidebar>());
                if (withPane)
                    items.push_back(std::make_unique<TextViewController>());
                return std::make_unique<SplitViewController>(std::move(items));
            });
        });
        storyboard().registerController(Const::Storyboard::tab,
                                        [] { return std::make_unique<FakeTabStrip>(); });
    }
    // The quitting flag is cleared before the windows close, because windowWillClose acts
    // differently while it is set. The settings go last, when the test's windows are already
    // closed.
    ~DocumentWindowControllerTest() override {
        app().isTerminating = false;
        app().hasFinishedStartup = false;
        closeAll();
        for (const QString &key :
             {Prefs::mergeAllWindows, Prefs::showTabBar, Prefs::showSidebar, Prefs::sortDocuments})
            Defaults().removeObjectForKey(key);
    }

    // Documents are closed first, then windows still in the list are taken off the screen. The
    // turns pumped at the end let put-off work run before the next step. Tests also call this
    // midway to start again with no open document.
    static void closeAll() {
        for (::Document *document : documentController().documents())
            document->close();
        for (Window *window : WindowList::shared().orderedWindows())
            window->orderOut(nullptr);
        pumpTurns(3);
    }
    // The QFile closes in its destructor on return, so the bytes are written out by the time the
    // caller uses the URL. The folder belongs to one test, so names need to differ only within it.
    QUrl file(const QString &name, const QByteArray &bytes) {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return QUrl::fromLocalFile(path);
    }
    // Read before its window exists, as opening a file does.
    static Documents::Document *openRead(const QUrl &url) {
        auto *document = new Documents::Document;
        PlatformError error;
        EXPECT_TRUE(document->readFromURL(url, Documents::Document::typeName, &error));
        // The text that was read becomes the document's initialText only after a turn, and the
        // window takes it from there when it is shown.
        pumpTurns(1);
        document->setFileURL(url);
        show(document);
        return document;
    }
    static Documents::Document *openUntitled(int number) {
        auto *document = new Documents::Document;
        document->setUntitledNumber(number);
        show(document);
        return document;
    }
    // The document joins the controller's list before its window exists; closeAll finds it through
    // that list.
    static void show(Documents::Document *document) {
        documentController().addDocument(document);
        document->makeWindowControllers();
        document->showWindows();
    }
    // Call this only after show: front() needs at least one window controller.
    static DocumentWindowController *controllerOf(const ::Document *document) {
        return qobject_cast<DocumentWindowController *>(document->windowControllers().front());
    }
    static Window *windowOf(const ::Document *document) { return controllerOf(document)->window(); }
    static SplitViewController *splitOf(const ::Document *document) {
        return qobject_cast<SplitViewController *>(controllerOf(document)->contentViewController());
    }
    // Gives null when the item is not a TextViewController. textViewOf uses the result unchecked,
    // so it is only for windows that have a pane.
    static TextViewController *paneOf(const ::Document *document) {
        return qobject_cast<TextViewController *>(
            splitOf(document)->itemViewController(SplitViewItems::text));
    }
    static Editor::TextView *textViewOf(const ::Document *document) { return paneOf(document)->textView(); }

    // Declared before the application, so it is destroyed after it and the application's pointer
    // to its delegate stays valid to the end.
    AppDelegate delegate;
    Application application;
    QTemporaryDir folder;
    bool withPane = true;
};

// Spells out the steps of openRead, because the restored range has to be set between reading the
// file and showing the window.
TEST_F(DocumentWindowControllerTest, TextReadBeforeTheWindowIsShownRestoredAndColouredOnAssignment) {
    const QUrl url = file(QStringLiteral("a.py"), "import os\nprint(os.sep)\n");
    auto *document = new Documents::Document;
    PlatformError error;
    ASSERT_TRUE(document->readFromURL(url, Documents::Document::typeName, &error));
    pumpTurns(1);
    ASSERT_TRUE(document->initialText());
    document->setFileURL(url);
    // Location 7 and length 2 cover "os" in "import os".
    document->setRestoredRange(Range(7, 2));
    show(document);

    EXPECT_EQ(textViewOf(document)->string(), QStringLiteral("import os\nprint(os.sep)\n"));
    EXPECT_EQ(textViewOf(document)->selectedRange(), Range(7, 2));
    // Once the text view holds the text, the document gives up its own copy.
    EXPECT_FALSE(document->initialText());
    ASSERT_TRUE(document->syntaxType());
    EXPECT_EQ(*document->syntaxType(), SyntaxType::python);
    EXPECT_NE(document->syntax(), nullptr);
    EXPECT_EQ(document->textViewController(), paneOf(document));
    auto *sidebar =
        qobject_cast<FakeSidebar *>(splitOf(document)->itemViewController(SplitViewItems::documents));
    EXPECT_EQ(sidebar->shown, document);
    EXPECT_EQ(document->documentsViewController(), sidebar);
}

// The restored range is applied only to a document with a file, so here it is still waiting after
// the window is shown.
TEST_F(DocumentWindowControllerTest, AnUntitledDocumentGetsNoRestorationAndThePlainSyntaxUntilItHasAFile) {
    auto *document = new Documents::Document;
    document->setUntitledNumber(1);
    document->setRestoredRange(Range(0, 0));
    show(document);
    EXPECT_EQ(document->textViewController(), paneOf(document));
    // This asks whether a range is set, not whether it is empty: the zero range counts as one.
    EXPECT_TRUE(document->restoredRange());
    EXPECT_EQ(document->syntaxType(), SyntaxType::plain);
    EXPECT_NE(document->syntax(), nullptr);
    // Without a file of its own, the window represents the application's executable.
    EXPECT_EQ(windowOf(document)->representedURL(),
              QUrl::fromLocalFile(QCoreApplication::applicationFilePath()));

    textViewOf(document)->setString(QStringLiteral("print(1)\n"));
    document->setFileURL(file(QStringLiteral("saved.py"), ""));
    // The syntax follows the new file name on a later turn, so the test waits for it instead of
    // checking at once. The file is empty and named ".py".
    EXPECT_TRUE(turnUntil([&] { return document->syntaxType() == SyntaxType::python; }));
}

TEST_F(DocumentWindowControllerTest, RestorableStateRoundTrip) {
    QByteArray lines;
    // Two hundred lines make the text taller than the view, so that it can scroll down to 120.
    for (int i = 0; i < 200; ++i)
        lines += "line " + QByteArray::number(i) + '\n';
    Documents::Document *saved = openRead(file(QStringLiteral("saved.txt"), lines));
    textViewOf(saved)->setSelectedRange(Range(12, 5));
    paneOf(saved)->scrollView()->scrollToPoint(QPointF(0, 120));
    StateCoder coder;
    controllerOf(saved)->encodeRestorableState(coder);
    // The whole map is compared, so this also shows that no syntax name is saved while none was
    // set by hand.
    EXPECT_EQ(coder.values(), (QVariantMap{{Const::Restore::selectedRange, QStringLiteral("{12, 5}")},
                                           {Const::Restore::scrollPoint, QStringLiteral("{0, 120}")}}));

    saved->setManuallySetSyntaxName(SyntaxType::python.rawValue());
    StateCoder withSyntax;
    controllerOf(saved)->encodeRestorableState(withSyntax);
    EXPECT_EQ(withSyntax.decodeString(Const::Restore::syntaxName), SyntaxType::python.rawValue());

    // The same text in another file, so the saved range and scroll point fit. Its ".txt" name does
    // not ask for Python, which therefore has to come from the state.
    Documents::Document *restored = openRead(file(QStringLiteral("restored.txt"), lines));
    controllerOf(restored)->restoreState(withSyntax);
    EXPECT_EQ(textViewOf(restored)->selectedRange(), Range(12, 5));
    EXPECT_EQ(paneOf(restored)->scrollView()->documentVisibleRect().topLeft(), QPointF(0, 120));
    EXPECT_EQ(restored->manuallySetSyntaxName(), SyntaxType::python.rawValue());
    ASSERT_TRUE(restored->syntaxType());
    EXPECT_EQ(*restored->syntaxType(), SyntaxType::python);
}

// The text has ten characters. {10, 0} sits exactly at its end and is taken; {8, 5} would reach
// 13, so the selection stays as it was. A missing or non-string value counts as the zero range and
// moves the selection to the start.
TEST_F(DocumentWindowControllerTest, RestoringASelectionThatDoesNotFitOrIsMissing) {
    Documents::Document *document = openRead(file(QStringLiteral("short.txt"), "0123456789"));
    const struct {
        const char *name;
        QVariantMap state;
        Range expected;
    } table[] = {
        {"within the text", {{Const::Restore::selectedRange, QStringLiteral("{10, 0}")}}, Range(10, 0)},
        {"past the end", {{Const::Restore::selectedRange, QStringLiteral("{8, 5}")}}, Range(3, 1)},
        {"absent", {}, Range(0, 0)},
        {"not a string", {{Const::Restore::selectedRange, 4}}, Range(0, 0)},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        // Each row starts from a selection that is not zero, which tells "left alone" from "reset
        // to the start".
        textViewOf(document)->setSelectedRange(Range(3, 1));
        controllerOf(document)->restoreState(StateCoder(row.state));
        EXPECT_EQ(textViewOf(document)->selectedRange(), row.expected);
        // The range is used up even when it did not fit, so it cannot be applied later.
        EXPECT_FALSE(document->restoredRange());
    }
}

TEST_F(DocumentWindowControllerTest, AWindowWithoutEditorPaneSavesTheZeroRangeAndNoScrollPoint) {
    // Has to come before the document is opened, as the split view's items are chosen when the
    // window is made.
    withPane = false;
    Documents::Document *document = openUntitled(1);
    StateCoder coder;
    controllerOf(document)->encodeRestorableState(coder);
    // The selection is written even without a text view to read it from; the scroll point is left
    // out altogether.
    EXPECT_EQ(coder.values(), (QVariantMap{{Const::Restore::selectedRange, QStringLiteral("{0, 0}")}}));
}

TEST_F(DocumentWindowControllerTest, ClosingInMergedModeBringsTheNeighbourInTheSortedListForward) {
    // "Untitled", "Untitled 2", "Untitled 3" in the name order.
    const std::vector<Documents::Document *> documents = {openUntitled(1), openUntitled(2), openUntitled(3)};
    const struct {
        const char *name;
        // Both this and expected are places in the documents vector, in the order they were
        // opened, not places in the sorted list.
        int closing;
        int expected; // -1: nothing brought forward
        bool merged;
        bool terminating;
        int sortDocuments;
    } table[] = {
        {"first closes: the second", 0, 1, true, false, 0},
        {"middle closes: the one before", 1, 0, true, false, 0},
        {"last closes: the one before", 2, 1, true, false, 0},
        {"descending order", 2, 1, true, false, 1},
        {"normal mode", 1, -1, false, false, 0},
        {"while quitting", 1, -1, true, true, 0},
        {"sort order out of range: the registered one", 1, 0, true, false, 4},
    };
    // The rule is the document before the closing one in the sorted list, or the second when the
    // first closes. With sortDocuments 1 the order is 3, 2, 1, so "Untitled 3" (index 2) is first
    // and "Untitled 2" (index 1) follows it.
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        Defaults().setBool(row.merged, Prefs::mergeAllWindows);
        Defaults().setInteger(row.sortDocuments, Prefs::sortDocuments);
        app().isTerminating = row.terminating;
        Window *closing = windowOf(documents[size_t(row.closing)]);
        closing->makeKeyAndOrderFront(nullptr);
        // The notification is called directly and the document is not closed, so the same three
        // documents serve each row.
        controllerOf(documents[size_t(row.closing)])->windowWillClose(closing);
        // In normal mode and while quitting the controller does nothing here, so the closing
        // window is still the key one.
        if (row.expected < 0) {
            EXPECT_TRUE(closing->isKeyWindow());
            continue;
        }
        Documents::Document *expected = documents[size_t(row.expected)];
        EXPECT_TRUE(windowOf(expected)->isKeyWindow());
        // The neighbour's text view gets the focus too, so typing can go on at once.
        EXPECT_EQ(windowOf(expected)->firstResponder(), textViewOf(expected));
        EXPECT_FALSE(closing->isVisible());
    }
}

TEST_F(DocumentWindowControllerTest, ASheetInMergedModeFirstBringsItsHiddenWindowForward) {
    Documents::Document *front = openUntitled(1);
    Documents::Document *hidden = openUntitled(2);
    Defaults().setBool(true, Prefs::mergeAllWindows);
    // The setting alone is not relied on to hide windows that are already open, so the starting
    // state is arranged by hand.
    windowOf(hidden)->orderOut(nullptr);
    windowOf(front)->makeKeyAndOrderFront(nullptr);

    Window sheet(Window::Kind::panel);
    windowOf(hidden)->beginSheet(&sheet);
    EXPECT_TRUE(windowOf(hidden)->isVisible());
    // Merged mode keeps one document window in view, so the one in front gives way.
    EXPECT_FALSE(windowOf(front)->isVisible());
    // The sheet is a local variable and has to be detached before it goes out of scope.
    windowOf(hidden)->endSheet(&sheet);
}

TEST_F(DocumentWindowControllerTest, MergedFramesFollowTheVisibleWindowOnly) {
    const std::vector<Documents::Document *> documents = {openUntitled(1), openUntitled(2), openUntitled(3)};
    Window *visible = windowOf(documents[0]);
    const QRect normal(300, 300, 700, 500);
    visible->setFrame(normal);
    // Still in normal mode, where each window keeps its own frame.
    EXPECT_NE(windowOf(documents[1])->frame(), normal);

    Defaults().setBool(true, Prefs::mergeAllWindows);
    windowOf(documents[1])->orderOut(nullptr);
    windowOf(documents[2])->orderOut(nullptr);
    visible->makeKeyAndOrderFront(nullptr);
    const QRect resized(100, 100, 800, 600);
    visible->setFrame(resized);
    EXPECT_EQ(windowOf(documents[1])->frame(), resized);
    EXPECT_EQ(windowOf(documents[2])->frame(), resized);
    // Same size at a new origin, so a move without a resize is passed on as well.
    const QRect moved(140, 120, 800, 600);
    visible->setFrame(moved);
    EXPECT_EQ(windowOf(documents[2])->frame(), moved);

    // A hidden window's own report of a frame of its own is not passed on.
    windowOf(documents[1])->setFrame(QRect(10, 10, 640, 480));
    EXPECT_EQ(visible->frame(), moved);
    EXPECT_EQ(windowOf(documents[2])->frame(), moved);
}

TEST_F(DocumentWindowControllerTest, ShowTabBarAddsOneStripAndRemovesEveryStrip) {
    const std::vector<Documents::Document *> documents = {openUntitled(1), openUntitled(2)};
    Defaults().setBool(true, Prefs::showTabBar);
    // Setting the same value again and calling toggleTabBar are both further chances to add a
    // strip. Each window must still have one, so toggleTabBar brings the window in line with the
    // setting and does not flip it.
    Defaults().setBool(true, Prefs::showTabBar);
    controllerOf(documents[0])->toggleTabBar();
    for (Documents::Document *document : documents) {
        const std::vector<ViewController *> strips = windowOf(document)->titlebarAccessoryViewControllers();
        ASSERT_EQ(strips.size(), 1u);
        // The strip is reached as a ViewController, while the document knows it as a
        // DocumentTabStrip. dynamic_cast crosses between the two bases of the same object.
        EXPECT_EQ(document->tabViewController(), dynamic_cast<DocumentTabStrip *>(strips[0]));
    }
    // This window now has two strips, and switching the setting off must remove both of them, not
    // just the first.
    windowOf(documents[0])->addTitlebarAccessoryViewController(std::make_unique<FakeTabStrip>());

    Defaults().setBool(false, Prefs::showTabBar);
    for (Documents::Document *document : documents) {
        EXPECT_TRUE(windowOf(document)->titlebarAccessoryViewControllers().empty());
        EXPECT_EQ(document->tabViewController(), nullptr);
    }
}

TEST_F(DocumentWindowControllerTest, WindowBehaviourFollowsTheMergedSettingWhenTheWindowIsMade) {
    for (const bool merged : {false, true}) {
        SCOPED_TRACE(merged);
        // Set before the document is opened, because the window takes its behaviour from the
        // setting when it is made.
        Defaults().setBool(merged, Prefs::mergeAllWindows);
        Documents::Document *document = openUntitled(1);
        EXPECT_EQ(windowOf(document)->collectionBehavior(),
                  merged ? Window::CollectionBehavior()
                         : Window::CollectionBehavior(Window::fullScreenPrimary));
        EXPECT_EQ(controllerOf(document)->shouldCascadeWindows(), !merged);
        // Closes this round's window, so the next round starts with none open.
        closeAll();
    }
}

TEST_F(DocumentWindowControllerTest, TheAutosavedFrameIsRestoredOnlyForWindowsMadeDuringStartUp) {
    const QRect saved(70, 80, 700, 500);
    Documents::Document *first = openUntitled(1);
    EXPECT_EQ(windowOf(first)->frameAutosaveName(), DocumentWindowController::frameAutosaveName);
    // A change of frame is stored under the autosave name, which is how it outlives this window.
    windowOf(first)->setFrame(saved);
    closeAll();

    Documents::Document *duringStartUp = openUntitled(1);
    EXPECT_EQ(windowOf(duringStartUp)->frame(), saved);
    closeAll();

    // From here on new windows keep the autosave name but do not take the stored frame.
    app().hasFinishedStartup = true;
    Documents::Document *later = openUntitled(1);
    EXPECT_EQ(windowOf(later)->frameAutosaveName(), DocumentWindowController::frameAutosaveName);
    EXPECT_NE(windowOf(later)->frame(), saved);
    const QRect moved(60, 50, 720, 520); // within the offscreen screen, as stored frames are fitted to it
    // Windows made after start-up still store their frames: the next one made during start-up,
    // below, opens at this place.
    windowOf(later)->setFrame(moved);
    closeAll();

    app().hasFinishedStartup = false;
    EXPECT_EQ(windowOf(openUntitled(1))->frame(), moved);
}

// Entering switches both settings off and leaving brings back the values from before. The round
// with false shows that leaving does not simply switch them on.
TEST_F(DocumentWindowControllerTest, TheVersionBrowserHidesSidebarsAndTabStripsAndPutsThemBack) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        Documents::Document *document = openUntitled(1);
        // The window is already open here, so it has to follow the settings as they change.
        Defaults().setBool(shown, Prefs::showSidebar);
        Defaults().setBool(shown, Prefs::showTabBar);
        DocumentWindowController *controller = controllerOf(document);
        controller->windowWillEnterVersionBrowser(windowOf(document));
        EXPECT_FALSE(Defaults().boolForKey(Prefs::showSidebar));
        EXPECT_FALSE(Defaults().boolForKey(Prefs::showTabBar));
        EXPECT_TRUE(splitOf(document)->splitViewItem(SplitViewItems::documents)->isCollapsed());
        EXPECT_TRUE(windowOf(document)->titlebarAccessoryViewControllers().empty());
        // Must follow the enter call on the same controller, as the earlier values are restored
        // from what was seen then.
        controller->windowWillExitVersionBrowser(windowOf(document));
        EXPECT_EQ(Defaults().boolForKey(Prefs::showSidebar), shown);
        EXPECT_EQ(Defaults().boolForKey(Prefs::showTabBar), shown);
        EXPECT_EQ(windowOf(document)->titlebarAccessoryViewControllers().size(), shown ? 1u : 0u);
        closeAll();
    }
}

// Registers the real controllers over the fixture's own, so this window is built without the fake
// sidebar.
TEST_F(DocumentWindowControllerTest, TheRegisteredDocumentWindowHoldsTheSidebarBesideTheEditorPane) {
    storyboard().registerController(Const::Storyboard::text,
                                    [] { return std::make_unique<TextViewController>(); });
    registerDocumentWindowControllers(storyboard());
    Documents::Document *document = openUntitled(1);
    auto *sidebar = qobject_cast<DocumentsViewController *>(
        splitOf(document)->itemViewController(SplitViewItems::documents));
    // A FakeSidebar would fail the cast and give null, so this also shows that the fixture's
    // factory was replaced.
    ASSERT_NE(sidebar, nullptr);
    EXPECT_EQ(sidebar->document(), document);
    EXPECT_EQ(paneOf(document)->document(), document);
    // The pane knows its storyboard, which shows that it was made through the factory registered
    // above and not built directly.
    EXPECT_EQ(paneOf(document)->storyboard(), &storyboard());
}

} // namespace

#include "DocumentWindowControllerTest.moc"

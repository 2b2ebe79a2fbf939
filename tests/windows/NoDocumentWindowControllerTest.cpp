/*
 * Checks when the window that stands in for missing documents comes up, when it gives way, and
 * that closing it quits. The fixture wires the delegate, the document type and the controllers to
 * an application, and clears the flags, session file and setting before and after each test,
 * because they outlive a fixture. A test calls launch(), which hands over the files, waits for the
 * worker threads and moves the fake clock past the end of start-up. From there it opens, closes or
 * quits, and reads the outcome from the window list, the document list and the saved session.
 */
#include "windows/NoDocumentWindowController.h"

#include "app/App.h"
#include "app/AppDelegate.h"
#include "app/AppDocumentController.h"
#include "app/DocumentWindowRole.h"
#include "app/MainStoryboard.h"
#include "documents/Document.h"
#include "editor/EditorStoryboard.h"
#include "pavisk/Defaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"
#include "support/FakeClock.h"
#include "support/QtPrinters.h"
#include "support/TurnPump.h"
#include "windows/DocumentWindowsStoryboard.h"
#include "windows/NoDocumentView.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QThreadPool>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The program as main() puts it together, launched on the fake clock.
class NoDocumentWindowTest : public ::testing::Test {
protected:
    NoDocumentWindowTest() {
        application.setDelegate(&delegate);
        documentController().registerDocumentType(Documents::Document::documentType());
        Editor::registerEditorControllers(storyboard());
        registerDocumentWindowControllers(storyboard());
        reset();
    }
    // The body of a destructor runs before the members are destroyed, so the documents close while
    // the application and its delegate still exist.
    ~NoDocumentWindowTest() override { reset(); }

    // Back to before launch: the process-wide phases, no documents, no session, no setting.
    void reset() {
        // Cleared before closeAll(), so that closing the last document counts as happening during
        // start-up and does not bring up the no-document window.
        app().hasFinishedStartup = false;
        app().isTerminating = false;
        closeAll();
        // Without this a session saved by an earlier test or table row would be there for the next
        // launch to restore.
        QFile::remove(DocumentController::sessionFilePath());
        Defaults().removeObjectForKey(QStringLiteral("OpenUntitled"));
    }
    // Before start-up has finished, so the no-document window does not come up.
    static void closeAll() {
        for (::Document *document : documentController().documents())
            document->close();
        pumpTurns(3);
    }
    // Moves the fake clock on by `seconds` in steps of a millisecond, running what falls due.
    void advance(double seconds) {
        // The half millisecond absorbs the rounding that builds up in `done`: 0.29 makes 290
        // steps, not 291. The turn after each step lets work that fell due run before the clock
        // moves again.
        for (double done = 0; done + 0.0005 < seconds; done += 0.001) {
            clock.advance(0.001);
            pumpTurns(1);
        }
    }
    // Launching up to the moment start-up finishes, or just before it.
    void launch(const QList<QUrl> &files = {}, bool finish = true) {
        // A failed assertion further down returns from launch() only; the test that called it goes
        // on.
        application.finishLaunching(files, true);
        // The application stays launched from a test's first launch on: the reads of a later one
        // are waited for on the worker threads, then their results are taken in.
        ASSERT_TRUE(turnUntil([this] {
            return application.isFinishedLaunching() && QThreadPool::globalInstance()->activeThreadCount() == 0;
        }));
        pumpTurns(3);
        // The end of start-up falls between these two times. Stopping at 0.29 leaves it pending,
        // and a further advance(0.02) reaches 0.31 and passes it.
        advance(finish ? 0.31 : 0.29);
    }
    // Finds the window by the type of its controller, whether it is visible or hidden. Null means
    // that the window list holds no such window.
    static Window *noDocumentWindow() {
        for (Window *window : WindowList::shared().windows())
            if (qobject_cast<NoDocumentWindowController *>(window->windowController()))
                return window;
        return nullptr;
    }
    static bool noDocumentWindowShown() {
        Window *window = noDocumentWindow();
        return window && window->isVisible();
    }
    // The QFile closes as it goes out of scope, so the text is written before the caller uses the
    // URL. EXPECT is used because ASSERT needs a function returning void. The file lasts as long
    // as the fixture's temporary folder.
    QUrl file(const QString &name) {
        QFile out(folder.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("text\n");
        return QUrl::fromLocalFile(out.fileName());
    }
    // The document may arrive on a later turn, so the helper waits until the count has grown. The
    // completion handler ignores its arguments; the count alone tells whether the opening worked,
    // so `url` must be one that adds a document.
    void open(const QUrl &url) {
        const size_t before = documentController().documents().size();
        documentController().openDocumentWithContentsOfURL(url, true, [](auto *, bool, const auto &) {});
        ASSERT_TRUE(turnUntil([before] { return documentController().documents().size() > before; }));
    }
    static QJsonArray savedWindows() {
        QFile session(DocumentController::sessionFilePath());
        EXPECT_TRUE(session.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(session.readAll()).object().value(QStringLiteral("windows")).toArray();
    }

    // Declared first, so it is built before the application and destroyed after it.
    FakeClock clock;
    AppDelegate delegate;
    Application application;
    QTemporaryDir folder;
};

TEST_F(NoDocumentWindowTest, StandsInWithTheMainMenuWhileNoDocumentIsOpenAndIsNeverADocumentWindow) {
    launch({}, false);
    // Stronger than being hidden: before start-up ends the window is not in the list at all.
    EXPECT_EQ(noDocumentWindow(), nullptr);
    advance(0.02);
    ASSERT_TRUE(noDocumentWindowShown());
    Window *window = noDocumentWindow();
    EXPECT_EQ(window->title(), QStringLiteral("Tervane"));
    EXPECT_NE(qobject_cast<NoDocumentView *>(window->contentView()), nullptr);
    EXPECT_EQ(window->frame().size(), QSize(480, 320));
    EXPECT_EQ(window->frame().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    auto *bar = qobject_cast<QMenuBar *>(window->widget()->layout()->menuBar());
    ASSERT_NE(bar, nullptr);
    QStringList menus;
    for (QAction *menu : bar->actions())
        menus.append(menu->text());
    EXPECT_EQ(menus, (QStringList{"File", "Edit", "View", "Text", "Tools", "Documents", "Window", "Help"}));
    EXPECT_EQ(application.keyWindow(), window);
    EXPECT_EQ(application.mainWindow(), window);
    EXPECT_EQ(documentController().currentDocument(), nullptr);
    documentController().saveSession();
    EXPECT_EQ(savedWindows(), QJsonArray());

    // File > New by its shortcut in this window: the new document's window takes its place.
    QKeyEvent newKey(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier);
    // sendEvent() delivers the key before it returns, and the new document is expected at once,
    // without pumping a turn.
    QCoreApplication::sendEvent(window->widget(), &newKey);
    ASSERT_EQ(documentController().documents().size(), 1u);
    ::Document *untitled = documentController().documents().front();
    Window *untitledWindow = DocumentWindowRole::windowOf(untitled);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(application.orderedWindows(), std::vector<Window *>{untitledWindow});
    EXPECT_EQ(application.keyWindow(), untitledWindow);

    // Closing the last document brings the same window back; a document opened from it sends it
    // away again and lists only the documents.
    untitledWindow->performClose(nullptr);
    pumpTurns(2);
    EXPECT_TRUE(documentController().documents().empty());
    EXPECT_TRUE(window->isVisible());
    // The window is hidden and shown again rather than replaced, which is what lets this test keep
    // using the `window` pointer.
    EXPECT_EQ(noDocumentWindow(), window);
    EXPECT_EQ(application.keyWindow(), window);

    open(file(QStringLiteral("a.txt")));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(app().sortedDocuments(), documentController().documents());
    documentController().documents().front()->close();
    pumpTurns(2);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(NoDocumentWindowTest, StartupShowsItOnlyWhenNothingOpenedOrWasRestored) {
    const QUrl restored = file(QStringLiteral("restored.txt"));
    // Each row names one thing that can open a document at launch. The expected visibility is not
    // a column, as it follows from `documents`: shown for 0, hidden for 1.
    const struct {
        const char *name;
        bool openUntitled;
        bool session;
        QList<QUrl> files;
        size_t documents;
    } table[] = {
        {"nothing to open", false, false, {}, 0},
        {"OpenUntitled on", true, false, {}, 1},
        {"a window restored", false, true, {}, 1},
        {"a file named at launch", false, false, {file(QStringLiteral("named.txt"))}, 1},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        reset();
        // The session is made by opening and saving a real document. closeAll() then clears the
        // documents, not reset(), which would also delete the session file that launch() has to
        // find.
        if (row.session) {
            open(restored);
            documentController().saveSession();
            closeAll();
        }
        Defaults().setBool(row.openUntitled, QStringLiteral("OpenUntitled"));
        launch(row.files);
        EXPECT_EQ(documentController().documents().size(), row.documents);
        EXPECT_EQ(noDocumentWindowShown(), row.documents == 0);
    }
}

TEST_F(NoDocumentWindowTest, ClosingItQuitsAndLeavesNoWindowToRestore) {
    launch();
    Window *window = noDocumentWindow();
    ASSERT_TRUE(window && window->isVisible());

    window->widget()->close(); // the window manager's close button
    EXPECT_TRUE(application.isTerminated());
    EXPECT_TRUE(app().isTerminating);
    EXPECT_FALSE(window->isVisible());
    // The test never saves a session and reset() removed any older file, so the one read here was
    // written while quitting.
    EXPECT_EQ(savedWindows(), QJsonArray());
}

TEST_F(NoDocumentWindowTest, QuittingWithADocumentOpenNeverShowsIt) {
    launch();
    open(file(QStringLiteral("a.txt")));
    ASSERT_FALSE(noDocumentWindowShown());

    application.terminate(nullptr);
    EXPECT_TRUE(application.isTerminated());
    EXPECT_TRUE(documentController().documents().empty());
    EXPECT_FALSE(noDocumentWindowShown());
    // All documents are closed by now, yet one window is listed: the session keeps what was open
    // when quitting began.
    EXPECT_EQ(savedWindows().size(), 1);
}

} // namespace

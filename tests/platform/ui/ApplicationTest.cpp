/*
 * Drives an Application through launching, activation, desktop actions, quitting and the saving
 * and restoring of its session, and checks what the delegate, the alerts, the documents and the
 * files on disk show afterwards. The fixture installs a delegate that records its calls as
 * strings, so a test can compare their order. Much of the work finishes on later turns of the
 * event loop, so tests start it, wait with turnUntil and then look. Where a delay matters, a
 * FakeClock moves time by hand.
 */
#include "UiTestSupport.h"
#include "platform/files/DraftFile.h"
#include "platform/ui/Alert.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/MenuItemValidation.h"
#include "platform/ui/StateCoder.h"
#include "platform/ui/WindowController.h"
#include "support/FakeClock.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <sys/stat.h>

namespace {

// Writes each life cycle call into a vector, so a missing, extra or misplaced call shows in one
// comparison. QObject has to be the first base, because moc requires that of a class with several.
class RecordingAppDelegate final : public QObject, public ApplicationDelegate, public MenuItemValidation {
    Q_OBJECT
public:
    std::vector<QString> events;
    std::vector<QString> activations; // apart: showing a window may activate the application
    // Given back at each question about quitting; a test changes it between calls to terminate to
    // try another answer.
    TerminateReply reply = TerminateReply::now;

    void applicationWillFinishLaunching() override { events.push_back(QStringLiteral("willFinish")); }
    void applicationDidFinishLaunching() override {
        // The count is taken during the call itself, so "didFinish with 1" proves that the
        // document was open before launching was reported as finished.
        events.push_back(QStringLiteral("didFinish with ") +
                         QString::number(DocumentController::shared().documents().size()));
    }
    void applicationDidBecomeActive() override { activations.push_back(QStringLiteral("active")); }
    void applicationDidResignActive() override { activations.push_back(QStringLiteral("inactive")); }
    TerminateReply applicationShouldTerminate() override {
        events.push_back(QStringLiteral("shouldTerminate"));
        return reply;
    }
    void applicationWillTerminate() override { events.push_back(QStringLiteral("willTerminate")); }

    bool dockItemEnabled = true;
    std::unique_ptr<Menu> applicationDockMenu() override {
        auto menu = std::make_unique<Menu>();
        menu->addItem(QStringLiteral("New"), QStringLiteral("newFromDock:"));
        return menu;
    }
    // Q_INVOKABLE lets the method be found by name, as the menu item's action string needs. The
    // event is recorded only for a MenuItem sender, so a call sent without the dock item leaves no
    // trace and the test notices.
    Q_INVOKABLE void newFromDock(QObject *sender) {
        if (qobject_cast<MenuItem *>(sender))
            events.push_back(QStringLiteral("dock item"));
    }
    // Answers the same for whatever item is asked about; the flag lets a test disable the dock
    // item after it has worked once.
    bool validateMenuItem(MenuItem *) override { return dockItemEnabled; }
};

class ApplicationTest : public UiTest {
protected:
    ApplicationTest() { application.setDelegate(&delegate); }

    // Puts the data in the fixture's temporary folder and returns the full path. The QFile is
    // closed by its destructor on return, so the bytes are written out before a caller opens the
    // path. A name used twice replaces the earlier contents.
    QString writeFile(const QString &name, const QByteArray &data) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }

    RecordingAppDelegate delegate;
    QTemporaryDir folder;
};

// Edited documents are reviewed first and the delegate is asked second. Cancelling the review must
// therefore leave no delegate event at all, while discarding the changes lets both delegate calls
// follow.
TEST_F(ApplicationTest, QuittingReviewsEditedDocumentsBeforeAskingTheDelegate) {
    TextTestDocument *document = newDocument();
    document->updateChangeCount(Document::changeDone);

    application.terminate(nullptr);
    ASSERT_EQ(Alert::presentedAlerts().size(), 1u);
    Alert::presentedAlerts().front()->pressButton(1); // Cancel
    EXPECT_EQ(delegate.events, std::vector<QString>{});
    EXPECT_FALSE(application.isTerminated());
    EXPECT_EQ(controller().documents(), std::vector<Document *>{document});

    application.terminate(nullptr);
    // Still one alert, not two: the cancelled one has left the list and the second attempt starts
    // a new review.
    ASSERT_EQ(Alert::presentedAlerts().size(), 1u);
    Alert::presentedAlerts().front()->pressButton(2); // Don't Save
    EXPECT_EQ(delegate.events, (std::vector<QString>{"shouldTerminate", "willTerminate"}));
    EXPECT_TRUE(application.isTerminated());
    EXPECT_TRUE(controller().documents().empty());
}

// With "later", terminate leaves the decision open until replyToApplicationShouldTerminate settles
// it. With "cancel" the attempt is over at once and needs no reply. The last round shows that
// neither refusal prevents a later quit.
TEST_F(ApplicationTest, TheDelegateMayHoldTerminationAndThenCancelIt) {
    delegate.reply = ApplicationDelegate::TerminateReply::later;
    application.terminate(nullptr); // nothing edited: no review
    EXPECT_EQ(delegate.events, std::vector<QString>{"shouldTerminate"});
    application.replyToApplicationShouldTerminate(false);
    EXPECT_FALSE(application.isTerminated());

    delegate.reply = ApplicationDelegate::TerminateReply::cancel;
    application.terminate(nullptr);
    EXPECT_FALSE(application.isTerminated());
    delegate.reply = ApplicationDelegate::TerminateReply::later;
    application.terminate(nullptr);
    application.replyToApplicationShouldTerminate(true);
    EXPECT_TRUE(application.isTerminated());
}

TEST_F(ApplicationTest, LaunchingFinishesOnceTheRequestedDocumentsAreOpen) {
    const QString path = writeFile(QStringLiteral("launch.txt"), "text");
    application.finishLaunching(
        {QUrl::fromLocalFile(path), QUrl::fromLocalFile(folder.filePath("missing.txt"))}, false);
    // Only the first call has been made when finishLaunching returns; opening the files goes on
    // over later turns. The missing file must not hold up the end of launching either, which is
    // why the count below is 1 for two requested URLs.
    EXPECT_EQ(delegate.events, std::vector<QString>{"willFinish"});
    ASSERT_TRUE(turnUntil([this] { return application.isFinishedLaunching(); }));
    EXPECT_EQ(delegate.events, (std::vector<QString>{"willFinish", "didFinish with 1"}));
    // The file that could not be opened is told of.
    ASSERT_EQ(Alert::presentedAlerts().size(), 1u);
    Alert::presentedAlerts().front()->pressButton(0);
}

// Files named on the command line or sent over D-Bus that cannot be opened are told of as in the
// open panel: one alert, the error's own for one file, a list for several.
TEST_F(ApplicationTest, FilesThatCannotBeOpenedAreShownInOneAlert) {
    // Opening a named pipe for reading normally blocks until someone opens it for writing. A
    // program that treated it as a plain file could hang here instead of reporting an error.
    const QString fifo = folder.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Three different reasons to fail: no such file, a folder, and a pipe.
    const QList<QUrl> broken{QUrl::fromLocalFile(folder.filePath(QStringLiteral("missing.txt"))),
                             QUrl::fromLocalFile(folder.path()), QUrl::fromLocalFile(fifo)};
    const struct {
        const char *name;
        bool launching;
        QList<QUrl> urls;
        QString message;
        // Lines expected in the alert's informative text: one for each file when several failed,
        // and a single line when one did.
        int lines;
    } cases[] = {
        {"launch with three", true, broken, QStringLiteral("3 documents could not be opened."), 3},
        {"launch with one",
         true,
         {broken.front()},
         QStringLiteral("The document “missing.txt” could not be opened."),
         1},
        {"sent with two",
         false,
         {broken[0], broken[2]},
         QStringLiteral("2 documents could not be opened."),
         2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.launching)
            application.finishLaunching(c.urls, false);
        else
            application.openFiles(c.urls);
        ASSERT_TRUE(turnUntil([] { return !Alert::presentedAlerts().empty(); }));
        // Gives a second alert time to appear; without these turns the check for exactly one could
        // pass too early.
        pumpTurns(2);
        ASSERT_EQ(Alert::presentedAlerts().size(), 1u);
        Alert *alert = Alert::presentedAlerts().front();
        EXPECT_EQ(alert->messageText(), c.message);
        // Counts line breaks and adds one, so three lines hold two breaks and give 2 + 1 = 3.
        EXPECT_EQ(alert->informativeText().count(QLatin1Char('\n')) + 1, c.lines);
        EXPECT_TRUE(controller().documents().empty());
        // Dismisses the alert before the next case. Left in the list, it would satisfy that case's
        // wait at once and its old message would be compared.
        alert->pressButton(0);
    }
}

TEST_F(ApplicationTest, ActivationChangesReachTheDelegateOnce) {
    application.setActive(true);
    // Repeats the state already set, so it must add nothing: three calls give two events.
    application.setActive(true);
    application.setActive(false);
    EXPECT_EQ(delegate.activations, (std::vector<QString>{"active", "inactive"}));
}

TEST_F(ApplicationTest, DesktopActionsSendTheirActionsAndUnknownNamesAreRefused) {
    application.setDesktopActions({{QStringLiteral("new"), QStringLiteral("newDocument:")}});
    EXPECT_TRUE(application.performDesktopAction(QStringLiteral("new")));
    EXPECT_EQ(controller().documents().size(), 1u);
    // deleteLater is a real slot of QObject, which makes it a telling name: it would be found if
    // names were looked up as methods instead of in the list set above.
    EXPECT_FALSE(application.performDesktopAction(QStringLiteral("deleteLater")));
    EXPECT_EQ(controller().documents().size(), 1u);
}

// The action string is the link here: "new" stands for "newFromDock:", which is the action of the
// item in the delegate's dock menu. The item is validated too, so disabling it makes the call
// return false and adds no second event.
TEST_F(ApplicationTest, ADesktopActionRunsTheDockMenuItemOfItsAction) {
    application.setDesktopActions({{QStringLiteral("new"), QStringLiteral("newFromDock:")}});
    EXPECT_TRUE(application.performDesktopAction(QStringLiteral("new")));
    EXPECT_EQ(delegate.events, std::vector<QString>{"dock item"});
    delegate.dockItemEnabled = false;
    EXPECT_FALSE(application.performDesktopAction(QStringLiteral("new")));
    EXPECT_EQ(delegate.events.size(), 1u);
}

TEST_F(ApplicationTest, BeepsAreCounted) {
    application.beep();
    application.beep();
    EXPECT_EQ(application.beepCount(), 2);
}

// Carries one string through the session under the key "mark". A missing key restores as an empty
// string, so a lost value shows up as a failed comparison rather than as an old one.
class StateWindowController final : public WindowController {
    Q_OBJECT
public:
    QString mark;
    void encodeRestorableState(StateCoder &coder) const override {
        coder.encodeObject(mark, QStringLiteral("mark"));
    }
    void restoreState(const StateCoder &coder) override {
        mark = coder.decodeString(QStringLiteral("mark")).value_or("");
    }
};

// Accepts whatever bytes it is given, so the tests can use empty files; what they compare comes
// from the window and its controller.
class StateDocument final : public Document {
    Q_OBJECT
public:
    bool readFromData(const QByteArray &, const QString &, PlatformError *) override { return true; }
    void makeWindowControllers() override { addWindowController(std::make_unique<StateWindowController>()); }
};

TEST_F(ApplicationTest, TheSessionReopensDocumentWindowsWithFramesAndState) {
    // The type may already be registered by an earlier test in the same process, so it is added
    // only when absent.
    if (!controller().documentType(QStringLiteral("org.tervane.test-state")))
        controller().registerDocumentType(
            {QStringLiteral("org.tervane.test-state"), {QStringLiteral("state")}, {}, [] {
                 return std::make_unique<StateDocument>();
             }});
    const QString path = writeFile(QStringLiteral("window.state"), "");
    bool opened = false;
    controller().openDocumentWithContentsOfURL(
        QUrl::fromLocalFile(path), true, [&](Document *document, bool, const auto &) {
            auto *windowController =
                static_cast<StateWindowController *>(document->windowControllers().front());
            // Sets values that a freshly made window controller would not have, so finding them
            // after the restore means that they came from the session. The cast above relies on
            // StateDocument adding a StateWindowController as its only controller.
            windowController->mark = QStringLiteral("{3, 4}");
            windowController->window()->setFrame(QRect(30, 40, 500, 300));
            opened = true;
        });
    ASSERT_TRUE(turnUntil([&] { return opened; }));
    newDocument(); // untitled: not part of the session
    // Saving has to come before closing, because the session describes the windows that are open
    // at that moment.
    controller().saveSession();
    controller().closeAllDocuments();
    pumpTurns(2);

    bool restored = false;
    controller().restoreSession([&] { restored = true; });
    ASSERT_TRUE(turnUntil([&] { return restored; }));
    // One document, although two were open: the untitled one has not come back.
    ASSERT_EQ(controller().documents().size(), 1u);
    Document *document = controller().documents().front();
    EXPECT_EQ(document->fileURL(), QUrl::fromLocalFile(path));
    auto *windowController = static_cast<StateWindowController *>(document->windowControllers().front());
    EXPECT_EQ(windowController->mark, QStringLiteral("{3, 4}"));
    EXPECT_EQ(windowController->window()->frame(), QRect(30, 40, 500, 300));
}

// Windows kept off screen (merged behind another one, or minimised) are open documents too.
TEST_F(ApplicationTest, TheSessionKeepsDocumentsWhoseWindowsAreOffScreen) {
    if (!controller().documentType(QStringLiteral("org.tervane.test-state")))
        controller().registerDocumentType(
            {QStringLiteral("org.tervane.test-state"), {QStringLiteral("state")}, {}, [] {
                 return std::make_unique<StateDocument>();
             }});
    std::vector<QUrl> urls;
    for (const char *name : {"front.state", "hidden.state", "minimised.state"}) {
        urls.push_back(QUrl::fromLocalFile(writeFile(QString::fromLatin1(name), "")));
        // Each file is fully open before the next begins, so the three are not racing one another.
        bool opened = false;
        controller().openDocumentWithContentsOfURL(urls.back(), true,
                                                   [&](Document *, bool, const auto &) { opened = true; });
        ASSERT_TRUE(turnUntil([&] { return opened; }));
    }
    // Finds the window through its document's URL and gives null when no open document has it.
    const auto windowOf = [](const QUrl &url) {
        for (Document *document : DocumentController::shared().documents())
            if (document->fileURL() == url)
                return document->windowControllers().front()->window();
        return static_cast<Window *>(nullptr);
    };
    windowOf(urls[1])->orderOut(nullptr);
    windowOf(urls[2])->miniaturize(nullptr);
    // Comes last so that front.state has the key window when the session is saved; the other two
    // are off screen by then.
    windowOf(urls[0])->makeKeyAndOrderFront(nullptr);
    controller().saveSession();
    controller().closeAllDocuments();
    pumpTurns(2);

    bool restored = false;
    controller().restoreSession([&] { restored = true; });
    ASSERT_TRUE(turnUntil([&] { return restored; }));
    std::vector<QUrl> back;
    for (Document *document : controller().documents())
        back.push_back(document->fileURL());
    // Both lists are sorted because this test asks which documents came back, not in which order.
    std::sort(back.begin(), back.end());
    std::sort(urls.begin(), urls.end());
    EXPECT_EQ(back, urls);
    // The one on screen stays in front.
    ASSERT_NE(application.keyWindow(), nullptr);
    EXPECT_EQ(controller().documentForWindow(application.keyWindow())->fileURL().fileName(),
              QStringLiteral("front.state"));
}

TEST_F(ApplicationTest, ABrokenSessionFileRestoresNothing) {
    // The NUL URL names an existing file once cut at the NUL.
    const QString existing = writeFile(QStringLiteral("cut.txt"), "x");
    QFile file(DocumentController::sessionFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"windows": [{"url": "http://example.com/x.txt"}, {"url": "file:///no/such/file"}, 7, )" +
               QByteArray(R"({"url": "file://)") + QUrl::fromLocalFile(existing).path().toUtf8() +
               R"(%00.state"}]})");
    file.close();
    bool restored = false;
    controller().restoreSession([&] { restored = true; });
    // Checked without waiting: with nothing to open, the completion is called before
    // restoreSession returns.
    EXPECT_TRUE(restored);
    EXPECT_TRUE(controller().documents().empty());
}

// Gives empty bytes when the file cannot be opened, so a test can poll for some content before the
// first session has been written.
QByteArray writtenSession() {
    QFile file(DocumentController::sessionFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The marker keeps a file that cannot be read apart from one that is empty.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Logout, shutdown and kill send TERM (a closed terminal HUP): nobody is there to answer, and
// nothing typed may be lost. Delivered as the system delivers it, to this process.
class TerminationSignalTest : public ApplicationTest, public ::testing::WithParamInterface<int> {};

TEST_P(TerminationSignalTest, QuitsWithoutQuestionsWritingDraftsAutosavesAndTheSession) {
    struct sigaction current {};
    // With a null new action, sigaction only reports the current one and changes nothing.
    if (::sigaction(GetParam(), nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
        GTEST_SKIP() << "the tests were started ignoring the signal (nohup), which the program keeps";
    FakeClock clock; // no autosave of its own comes first
    const QString path = writeFile(QStringLiteral("edited.txt"), "before");
    Document *opened = nullptr;
    controller().openDocumentWithContentsOfURL(
        QUrl::fromLocalFile(path), true, [&](Document *document, bool, const auto &) { opened = document; });
    ASSERT_TRUE(turnUntil([&] { return opened != nullptr; }));
    auto *file = static_cast<TextTestDocument *>(opened);
    // This document has a file of its own and autosaves, so its new text is expected in that very
    // file. The untitled one below has no file, so its text is expected in a draft.
    file->autosaves = true;
    file->text = QStringLiteral("after");
    file->updateChangeCount(Document::changeDone);
    TextTestDocument *untitled = newDocument();
    untitled->text = QStringLiteral("typed");
    untitled->updateChangeCount(Document::changeDone);

    ASSERT_EQ(::raise(GetParam()), 0);
    ASSERT_TRUE(turnUntil([&] { return application.isTerminated(); }));
    EXPECT_TRUE(Alert::presentedAlerts().empty());
    // Contains no "shouldTerminate": on a signal the delegate is told of the end but not asked,
    // unlike with terminate.
    EXPECT_EQ(delegate.events, std::vector<QString>{"willTerminate"});
    EXPECT_EQ(readAll(path), QByteArray("after"));
    const QString draft = untitled->autosavedContentsFileURL().toLocalFile();
    EXPECT_EQ(readAll(draft), QByteArray("typed"));
    const QByteArray session = writtenSession();
    // The session must name both documents, the saved one by its URL and the untitled one by the
    // file name of its draft. Otherwise the next launch could not find them.
    EXPECT_TRUE(session.contains(QUrl::fromLocalFile(path).toEncoded())) << session.constData();
    EXPECT_TRUE(session.contains(QFileInfo(draft).fileName().toUtf8())) << session.constData();
    // The documents stay: closing them would discard the draft the session names.
    EXPECT_EQ(controller().documents().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalTest, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(info.param == SIGTERM ? "TERM" : "HUP");
                         });

// Opening, moving and closing a window each lead to a new session file, but only after
// sessionWriteDelay has passed without a further change.
TEST_F(ApplicationTest, TheSessionIsWrittenASecondAfterTheLastChangeOfTheWindows) {
    FakeClock clock;
    const QString path = writeFile(QStringLiteral("moved.txt"), "moved");
    const QByteArray url = QUrl::fromLocalFile(path).toEncoded();
    Document *document = nullptr;
    controller().openDocumentWithContentsOfURL(
        QUrl::fromLocalFile(path), true, [&](Document *opened, bool, const auto &) { document = opened; });
    ASSERT_TRUE(turnUntil([&] { return document != nullptr; }));
    // The extra 0.1 carries the clock just beyond the delay. This first write is waited for so
    // that the moves below start with nothing pending.
    clock.advance(DocumentController::sessionWriteDelay + 0.1);
    ASSERT_TRUE(turnUntil([&] { return writtenSession().contains(url); }));

    Window *window = document->windowForSheet();
    window->setFrame(QRect(70, 80, 400, 300));
    clock.advance(DocumentController::sessionWriteDelay / 2);
    window->setFrame(QRect(90, 100, 400, 300)); // moving on restarts the wait
    const QByteArray moved = window->frameString().toUtf8();
    // With a delay of D, the clock is now D + 0.1 past the first move but only D/2 + 0.1 past the
    // second, so nothing may be written yet. The next half brings it to D + 0.1 past the second
    // move, and the write is due.
    clock.advance(DocumentController::sessionWriteDelay / 2 + 0.1);
    // Lets a write that was wrongly started reach the file, so that the check after it can catch
    // it.
    pumpTurns(3);
    EXPECT_FALSE(writtenSession().contains(moved));
    clock.advance(DocumentController::sessionWriteDelay / 2);
    ASSERT_TRUE(turnUntil([&] { return writtenSession().contains(moved); }));

    document->close();
    clock.advance(DocumentController::sessionWriteDelay + 0.1);
    EXPECT_TRUE(turnUntil([&] { return !writtenSession().contains(url); }));
}

// A document whose read waits until its turn comes: documents finish reading in a set order.
class GatedDocument final : public Document {
public:
    // The state of this class is static because the controller makes the documents itself, so a
    // test has no instance to set up beforehand.
    static inline const QString type = QStringLiteral("org.tervane.test-gated");
    // File name → the turn its read finishes in; a name not given reads at once.
    static inline QHash<QString, int> turns;
    // Raised by the test while read jobs poll it from other threads, hence atomic. The hash of
    // turns is not, and jobs don't touch it: each takes its number when it is created.
    static inline std::atomic<int> turnsGiven = 0;

    // Reads have to run side by side. One after another, a job waiting for turn 2 could block the
    // job that should finish in turn 1.
    bool canConcurrentlyReadDocumentsOfType(const QString &) const override { return true; }
    ReadJob readJobForURL(const QUrl &url, const QString &fileType) const override {
        return [read = Document::readJobForURL(url, fileType),
                turn = turns.value(QFileInfo(url.path()).fileName())](const ReadStep &step) {
            // A job with turn 2 sleeps while turnsGiven is 0 or 1 and reads once it reaches 2. A
            // file without an entry gets turn 0 and never waits. The limit of 1000 waits of 10 ms
            // lets a job go after about ten seconds, so a failed test ends instead of hanging.
            for (int wait = 0; turnsGiven < turn && wait < 1000; ++wait)
                QThread::msleep(10);
            return read(step);
        };
    }
    bool readFromData(const QByteArray &, const QString &, PlatformError *) override { return true; }
};

struct RestoreOrderCase {
    const char *name;
    std::vector<QString> files;     // opened in this order: the last is frontmost
    std::vector<QString> finishing; // the order their reads finish in at the restore
    QString missing;                // removed before the restore
};

// GoogleTest finds this function by argument type and prints the case by name instead of dumping
// its bytes.
void PrintTo(const RestoreOrderCase &order, std::ostream *out) {
    *out << order.name;
}

class RestoredWindowOrderTest : public ApplicationTest,
                                public ::testing::WithParamInterface<RestoreOrderCase> {
protected:
    RestoredWindowOrderTest() {
        if (!controller().documentType(GatedDocument::type))
            controller().registerDocumentType({GatedDocument::type, {QStringLiteral("gated")}, {}, [] {
                                                   return std::make_unique<GatedDocument>();
                                               }});
        // The statics outlive a single test, so each case starts with no gates and no turns given.
        // The destructor clears the gates again for tests that follow.
        GatedDocument::turns.clear();
        GatedDocument::turnsGiven = 0;
    }
    ~RestoredWindowOrderTest() override { GatedDocument::turns.clear(); }

    // File names of the document windows from front to back; windows that belong to no document
    // are left out.
    static std::vector<QString> windowNames() {
        std::vector<QString> names;
        for (Window *window : WindowList::shared().orderedWindows())
            if (Document *document = controller().documentForWindow(window))
                names.push_back(document->fileURL().fileName());
        return names;
    }
};

TEST_P(RestoredWindowOrderTest, WindowsComeBackInTheOrderTheyWereLeftInWhateverOrderTheyFinishReading) {
    const RestoreOrderCase &order = GetParam();
    for (const QString &name : order.files) {
        bool opened = false;
        controller().openDocumentWithContentsOfURL(QUrl::fromLocalFile(writeFile(name, "")), true,
                                                   [&](Document *, bool, const auto &) { opened = true; });
        ASSERT_TRUE(turnUntil([&] { return opened; }));
    }
    // Each newly opened window goes in front, so the order left behind is the reverse of opening:
    // a, b, c gives c, b, a.
    std::vector<QString> leftOrder(order.files.rbegin(), order.files.rend());
    ASSERT_EQ(windowNames(), leftOrder);
    controller().saveSession();
    controller().closeAllDocuments();
    pumpTurns(2);
    // The file is removed only after the session was saved, so the session still names it. Its
    // window is dropped from the expected order and the rest keep their places: c, b, a without b
    // is c, a.
    if (!order.missing.isEmpty()) {
        ASSERT_TRUE(QFile::remove(folder.filePath(order.missing)));
        leftOrder.erase(std::find(leftOrder.begin(), leftOrder.end(), order.missing));
    }

    // Set only now, so that the first opening above was not held back. Turns count from 1 because
    // 0 means no waiting.
    for (std::size_t turn = 0; turn < order.finishing.size(); ++turn)
        GatedDocument::turns.insert(order.finishing[turn], int(turn) + 1);
    bool restored = false;
    controller().restoreSession([&] { restored = true; });
    for (std::size_t turn = 0; turn < order.finishing.size(); ++turn) {
        // Lets exactly one more read finish, the one whose turn has come.
        GatedDocument::turnsGiven = int(turn) + 1;
        // One at a time: each finished window comes on screen in front of those before it, until
        // the last ends the restore.
        ASSERT_TRUE(turnUntil([&] { return windowNames().size() == turn + 1; }));
        // The last window is left out, because finishing it ends the restore and puts the windows
        // in their final order. In "TwoFinishingBackFirst", b comes first and a last; the order of
        // arrival would leave a in front, but the session has b there.
        if (turn + 1 < order.finishing.size()) {
            EXPECT_EQ(windowNames().front(), order.finishing[turn]);
        }
    }
    ASSERT_TRUE(turnUntil([&] { return restored; }));
    EXPECT_EQ(windowNames(), leftOrder);
    ASSERT_NE(WindowList::shared().keyWindow(), nullptr);
    // The front window must also be the key and main window, not merely drawn on top, or typing
    // would go to another document than the one in view.
    EXPECT_EQ(WindowList::shared().keyWindow(), WindowList::shared().orderedWindows().front());
    EXPECT_EQ(WindowList::shared().mainWindow(), WindowList::shared().orderedWindows().front());
}

INSTANTIATE_TEST_SUITE_P(
    , RestoredWindowOrderTest,
    ::testing::Values(
        RestoreOrderCase{"TwoFinishingBackFirst", {"a.gated", "b.gated"}, {"b.gated", "a.gated"}, {}},
        RestoreOrderCase{"ThreeFinishingBackFirst",
                         {"a.gated", "b.gated", "c.gated"},
                         {"c.gated", "b.gated", "a.gated"},
                         {}},
        RestoreOrderCase{
            "ThreeFinishingMixed", {"a.gated", "b.gated", "c.gated"}, {"a.gated", "c.gated", "b.gated"}, {}},
        RestoreOrderCase{
            "AMissingFileAmongThem", {"a.gated", "b.gated", "c.gated"}, {"c.gated", "a.gated"}, "b.gated"}),
    [](const ::testing::TestParamInfo<RestoreOrderCase> &info) { return std::string(info.param.name); });

TEST_F(ApplicationTest, DraftsARunLeftComeBackOnceAsEditedDocumentsWithoutAFile) {
    QString left;
    {
        // The run that left it has ended: nothing holds its draft any more.
        const std::shared_ptr<DraftFile> draft = DraftFile::make().value();
        // write returns an error or nothing, so nullopt means that it succeeded.
        ASSERT_EQ(draft->write("left behind"), std::nullopt);
        left = draft->path();
    }
    // Looking twice shows that a draft in use is not brought back again: the count stays at one
    // document after both rounds.
    for (int look = 0; look < 2; ++look) {
        bool done = false;
        controller().reopenDrafts([&] { done = true; });
        ASSERT_TRUE(turnUntil([&] { return done; }));
        // The second look finds the draft held by the document the first brought back.
        ASSERT_EQ(controller().documents().size(), 1u);
    }
    auto *document = static_cast<TextTestDocument *>(controller().documents().front());
    EXPECT_EQ(document->text, QStringLiteral("left behind"));
    EXPECT_TRUE(document->fileURL().isEmpty());
    EXPECT_TRUE(document->isDocumentEdited());
    // The document goes on with the very draft file it came from and does not start a new one.
    EXPECT_EQ(document->autosavedContentsFileURL(), QUrl::fromLocalFile(left));
    document->close();
    // Closing the document discards its draft; the removal may take some turns, so the test waits
    // for it.
    EXPECT_TRUE(turnUntil([&] { return !QFileInfo::exists(left); }));
}

} // namespace

#include "ApplicationTest.moc"

/*
 * Checks what document actions do to the panels, the desktop, the clipboard, the text and the
 * print settings. Most tests send an action by name with Action::invoke; text insertion and
 * printInfo() are called directly. Effects are read from recorders: the test pane lists segues and
 * counts dismissals, the recording workspace keeps the URLs it was given, and the application
 * counts beeps. Tests that use the pane or its text view need a document whose window controllers
 * have been made, which shown() takes care of.
 */
#include "DocumentFixture.h"
#include "app/AppPrefs.h"
#include "pavisk/Defaults.h"
#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/RecordingWorkspace.h"
#include "platform/ui/Window.h"
#include "platform/ui/Workspace.h"
#include "support/QtPrinters.h"
#include "support/TurnPump.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QWidget>

namespace {

using Segue = DocumentPane::SegueIdentifier;

class DocumentActionsTest : public DocumentFixture {
protected:
    DocumentActionsTest() {
        auto recording = std::make_unique<RecordingWorkspace>();
        // The raw pointer is taken before ownership moves to the application, and stays usable for
        // as long as the application keeps this workspace.
        workspace = recording.get();
        application.setWorkspace(std::move(recording));
    }
    // Clears the two print settings that the margin test writes, so that they do not reach other
    // tests.
    ~DocumentActionsTest() override {
        for (const QString &key : {Prefs::Print::marginsMin, Prefs::Print::header})
            Defaults().removeObjectForKey(key);
    }

    // An untitled document shown in a test window, with its text.
    Documents::Document *shown(const QString &text = QString()) {
        Documents::Document *document = untitled();
        // The text view is reached through the controller, so the window controllers have to be
        // made before the text can be set.
        document->makeWindowControllers();
        document->textViewController()->textView()->setString(text);
        return document;
    }
    // The result of the cast is dereferenced unchecked, so the document must already have a text
    // view controller and it must be a TestPane.
    static TestPane &paneOf(Documents::Document *document) {
        return *dynamic_cast<TestPane *>(document->textViewController());
    }
    static BasicTextView &viewOf(Documents::Document *document) { return *paneOf(document).textView(); }

    Application application;
    RecordingWorkspace *workspace = nullptr;
};

TEST_F(DocumentActionsTest, ThePanelsOpenAndCloseInTurn) {
    QObject toolbarItem;
    // Each row gives an action, the segue it should perform, the getter for the panel it opens,
    // and whether the segue's sender is the document or the item that invoked the action.
    const struct {
        const char *action;
        Segue segue;
        ViewController *(DocumentPane::*panel)() const;
        bool senderIsDocument;
    } cases[] = {
        {"showInfo:", Segue::infoSegue, &DocumentPane::infoViewController, false},
        {"showHex", Segue::hexSegue, &DocumentPane::hexViewController, true},
        {"showGoToLine", Segue::goToLineSegue, &DocumentPane::goToLineViewController, true},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.action);
        Documents::Document *document = shown();
        TestPane &pane = paneOf(document);
        const QString action = QString::fromLatin1(row.action);

        ASSERT_TRUE(Action::invoke(document, action, &toolbarItem));
        ASSERT_EQ(pane.segues.size(), 1u);
        EXPECT_EQ(pane.segues[0].identifier, row.segue);
        EXPECT_EQ(pane.segues[0].sender,
                  row.senderIsDocument ? static_cast<QObject *>(document) : &toolbarItem);
        EXPECT_NE((pane.*row.panel)(), nullptr);

        // The same action again closes the panel: the list of segues does not grow, one dismissal
        // is counted and the getter returns null.
        Action::invoke(document, action, &toolbarItem);
        EXPECT_EQ(pane.segues.size(), 1u);
        EXPECT_EQ(pane.dismissals, 1);
        EXPECT_EQ((pane.*row.panel)(), nullptr);
        document->close();
    }
}

TEST_F(DocumentActionsTest, EveryExtraCallOpensAnotherWindow) {
    Documents::Document *document = shown();
    Action::invoke(document, QStringLiteral("showExtra"), nullptr);
    // Unlike the panels above, a second call does not close anything but performs the segue again.
    Action::invoke(document, QStringLiteral("showExtra"), nullptr);
    const std::vector<TestPane::Segue> &segues = paneOf(document).segues;
    ASSERT_EQ(segues.size(), 2u);
    for (const TestPane::Segue &segue : segues) {
        EXPECT_EQ(segue.identifier, Segue::extraSegue);
        EXPECT_EQ(segue.sender, document);
    }
}

TEST_F(DocumentActionsTest, PreviewAndQuickLookOpenOnceThenComeForward) {
    // The last field is the setter through which the opened controller is made known to the
    // document, called below in place of a real destination.
    const struct {
        const char *action;
        Segue segue;
        void (Documents::Document::*setController)(ViewController *);
    } cases[] = {
        {"showPreview:", Segue::previewSegue, &Documents::Document::setPreviewViewController},
        {"showQuickLook:", Segue::quickLookSegue, &Documents::Document::setQuickLookViewController},
    };
    // As root the preview opens only with the web engine's sandbox turned off (see
    // PreviewRefusalTest for what happens otherwise); this process never starts the engine.
    const bool sandboxWasOff = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    // Has to be set before the preview action is invoked. It is unset at the end only if it was
    // absent before, so a run started with the sandbox off keeps it off.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    for (const auto &row : cases) {
        SCOPED_TRACE(row.action);
        Documents::Document *document = shown();
        TestPane &pane = paneOf(document);
        const QString action = QString::fromLatin1(row.action);
        Action::invoke(document, action, nullptr);
        ASSERT_EQ(pane.segues.size(), 1u);
        EXPECT_EQ(pane.segues[0].identifier, row.segue);
        EXPECT_EQ(pane.segues[0].sender, document);

        // The destination records itself on the document; the next call only brings it forward.
        Window window;
        // The document gets a plain pointer while the window takes ownership, so the setter has to
        // be called before the move empties the unique_ptr.
        auto controller = std::make_unique<ViewController>();
        (document->*row.setController)(controller.get());
        window.setContentViewController(std::move(controller));
        // With a controller recorded, the action performs no second segue; it shows the
        // controller's window and makes it key.
        Action::invoke(document, action, nullptr);
        EXPECT_EQ(pane.segues.size(), 1u);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.isKeyWindow());
        // The document is closed while the window and its controller still exist, as both are
        // destroyed at the end of this round.
        window.orderOut(nullptr);
        document->close();
    }
    if (!sandboxWasOff)
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
}

TEST_F(DocumentActionsTest, RevealingAndOpeningElsewhereBeepWithoutAFile) {
    Documents::Document *document = untitled();
    for (const char *action : {"revealInFinder:", "previewExternal:"}) {
        SCOPED_TRACE(action);
        // The counter runs on through the whole test, so each action is judged by the difference.
        const int beeps = application.beepCount();
        Action::invoke(document, QString::fromLatin1(action), nullptr);
        EXPECT_EQ(application.beepCount() - beeps, 1);
    }
    // The beep must replace the request to the desktop, not accompany it.
    EXPECT_TRUE(workspace->revealed.isEmpty());
    EXPECT_TRUE(workspace->openedWith.isEmpty());
}

TEST_F(DocumentActionsTest, ASavedFileIsRevealedAndOpenedWithTheDesktopsApplication) {
    const QString path = files.write(QStringLiteral("notes.txt"), "notes\n");
    Documents::Document *document = open(path);
    ASSERT_NE(document, nullptr);
    const QUrl url = QUrl::fromLocalFile(path);

    Action::invoke(document, QStringLiteral("revealInFinder:"), nullptr);
    EXPECT_EQ(workspace->revealed, QList<QUrl>{url});

    // Makes a desktop entry and an association that names it as the default for text/plain, in the
    // XDG folders of the test environment. The action is then expected to pick that entry for the
    // text file.
    const QString applications = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
    const QString viewer = applications + QStringLiteral("/org.example.Viewer.desktop");
    const QString associations = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/mimeapps.list");
    QDir().mkpath(applications);
    for (const auto &[file, contents] :
         {std::pair{viewer, "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\n"},
          std::pair{associations, "[Default Applications]\ntext/plain=org.example.Viewer.desktop\n"}}) {
        // The file object is destroyed at the end of each round, which closes it and flushes the
        // contents to disk before the action looks for them.
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(contents);
    }
    // This one starting count serves two checks: no beep after a successful opening, and exactly
    // one after the failed reveal at the end.
    const int beeps = application.beepCount();
    Action::invoke(document, QStringLiteral("previewExternal:"), nullptr);
    const QList<std::pair<QUrl, QString>> expected{{url, QStringLiteral("org.example.Viewer.desktop")}};
    EXPECT_EQ(workspace->openedWith, expected);
    EXPECT_EQ(application.beepCount(), beeps);
    // Takes the association away again, so that later tests do not find a default viewer.
    QFile::remove(viewer);
    QFile::remove(associations);

    // The workspace refuses a file that is gone.
    QFile::remove(path);
    Action::invoke(document, QStringLiteral("revealInFinder:"), nullptr);
    EXPECT_EQ(application.beepCount() - beeps, 1);
    // The one entry is from the successful reveal above; the refused request added none.
    EXPECT_EQ(workspace->revealed.size(), 1);
}

TEST_F(DocumentActionsTest, SharingPopsUpTheServicesBelowTheView) {
    // The test pane's view is not the editor's, so the items are the file and no text.
    const QString path = files.write(QStringLiteral("shared.txt"), "shared\n");
    Documents::Document *document = open(path);
    ASSERT_NE(document, nullptr);
    // The sender is a widget, and the picker is looked up as a menu among its children.
    QWidget item;
    item.resize(40, 20);
    Action::invoke(document, QStringLiteral("share:"), &item);
    auto *picker = item.findChild<QMenu *>();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    ASSERT_FALSE(picker->actions().isEmpty());
    QAction *copy = picker->actions().first();
    EXPECT_EQ(copy->text(), QStringLiteral("Copy"));
    // Copy is expected to put the file's URL on the clipboard, which shows that the picker was
    // given the file.
    copy->trigger();
    ASSERT_NE(QApplication::clipboard()->mimeData(), nullptr);
    EXPECT_EQ(QApplication::clipboard()->mimeData()->urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
    picker->close();

    // A sender that is not a view has nowhere to show the picker.
    QObject notAView;
    Action::invoke(document, QStringLiteral("share:"), &notAView);
    EXPECT_EQ(notAView.findChild<QMenu *>(), nullptr);
}

TEST_F(DocumentActionsTest, InsertedTextReplacesTheSelectionAsOneUndoStep) {
    Documents::Document *document = shown(QStringLiteral("hello world"));
    BasicTextView &view = viewOf(document);
    // Selects "world". The five letters of "there" take its place, which leaves the insertion
    // point at 6 + 5 = 11, the end of the text.
    view.setSelectedRange(Range(6, 5));
    document->insertText(QStringLiteral("there"));
    EXPECT_EQ(view.string(), QStringLiteral("hello there"));
    EXPECT_EQ(view.selectedRange(), Range(11, 0));
    // Without this turn both insertions would fall into one undo group, and the first undo would
    // take back "there" along with the exclamation mark.
    pumpTurns(1); // the undo manager groups by event
    document->insertText(QStringLiteral("!"));
    EXPECT_EQ(view.string(), QStringLiteral("hello there!"));

    view.undo(nullptr);
    EXPECT_EQ(view.string(), QStringLiteral("hello there"));
    // The second undo brings back the selection as well as the replaced word.
    view.undo(nullptr);
    EXPECT_EQ(view.string(), QStringLiteral("hello world"));
    EXPECT_EQ(view.selectedRange(), Range(6, 5));
}

TEST_F(DocumentActionsTest, PasteboardTextThenTheLineBreakEvenWhenTheReadFails) {
    QMimeData text;
    text.setText(QStringLiteral("abc"));
    QMimeData image;
    image.setData(QStringLiteral("image/png"), "png");
    // A line break is inserted even when no text could be read, and then it replaces the selection
    // itself: "<sel>" becomes "<", a break and ">". Without the line break a failed read leaves
    // the text as it was. Either way the failure costs one beep, and a null pasteboard counts as
    // one without text.
    const struct {
        const char *name;
        const QMimeData *pasteboard;
        bool newLine;
        const char *result;
        int beeps;
    } cases[] = {
        {"text", &text, false, "<abc>", 0},
        {"text and a line break", &text, true, "<abc\n>", 0},
        {"no text", &image, false, "<sel>", 1},
        {"no text and a line break", &image, true, "<\n>", 1},
        {"no pasteboard and a line break", nullptr, true, "<\n>", 1},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        Documents::Document *document = shown(QStringLiteral("<sel>"));
        // Covers "sel" between the angle brackets, so the brackets show that nothing outside the
        // selection was touched.
        viewOf(document).setSelectedRange(Range(1, 3));
        const int beeps = application.beepCount();
        document->insertTextFromPasteboard(row.pasteboard, row.newLine);
        EXPECT_EQ(viewOf(document).string(), QString::fromLatin1(row.result));
        EXPECT_EQ(application.beepCount() - beeps, row.beeps);
        document->close();
    }
}

TEST_F(DocumentActionsTest, PrintMarginsFollowTheSettingsOnEveryRead) {
    // The left, right and top margins equal the minimum. The bottom one is 12 larger when the
    // header setting is on: 24 gives 36 and 0 gives 12, while 24 without it stays 24.
    const struct {
        double marginsMin;
        bool header;
        double sides;
        double bottom;
    } cases[] = {
        {24, true, 24, 36},
        {24, false, 24, 24},
        {0, true, 0, 12},
        // Kept in single precision.
        {10.1, false, double(10.1f), double(10.1f)},
    };
    // One document serves all the rows, so margins remembered from an earlier read would fail the
    // next row.
    Documents::Document *document = untitled();
    for (const auto &row : cases) {
        SCOPED_TRACE(row.marginsMin);
        Defaults().setDouble(row.marginsMin, Prefs::Print::marginsMin);
        Defaults().setBool(row.header, Prefs::Print::header);
        // The settings are applied by this call, so it has to come after they are written and
        // before the margins are compared.
        const std::shared_ptr<PrintInfo> &info = document->printInfo();
        EXPECT_EQ(info, PrintInfo::shared());
        EXPECT_EQ(info->leftMargin, row.sides);
        EXPECT_EQ(info->rightMargin, row.sides);
        EXPECT_EQ(info->topMargin, row.sides);
        EXPECT_EQ(info->bottomMargin, row.bottom);
        EXPECT_FALSE(info->horizontallyCentered);
        EXPECT_FALSE(info->verticallyCentered);
        EXPECT_EQ(info->horizontalPagination, PrintInfo::Pagination::automatic);
        EXPECT_EQ(info->verticalPagination, PrintInfo::Pagination::automatic);
    }

    // A print info set on the document replaces the shared one and gets the same margins.
    auto own = std::make_shared<PrintInfo>();
    document->setPrintInfo(own);
    // Written after the print info was set, so the margins checked below can only come from the
    // next read.
    Defaults().setDouble(24, Prefs::Print::marginsMin);
    Defaults().setBool(true, Prefs::Print::header);
    // This read gives the document's own print info 24 + 12 = 36 at the bottom. The shared one is
    // left alone and still holds the value from the last row of the table.
    EXPECT_EQ(document->printInfo(), own);
    EXPECT_EQ(own->bottomMargin, 36.0);
    EXPECT_EQ(PrintInfo::shared()->bottomMargin, double(10.1f));
}

} // namespace

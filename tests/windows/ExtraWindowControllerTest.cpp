/*
 * Tests the additional windows that showExtra opens on a document: their title, the text, undo
 * history and edited state they share with the main window, how they close, and how their frame is
 * stored and reused. The fixture connects the delegate, application, document type and storyboard
 * controllers, then a test writes a file, opens it through the document controller and asks the
 * document for its extra windows. Opening runs through the event loop, so the helpers turn it
 * until the text has arrived. The stored frame and the static cascade point outlive a test and are
 * reset by the fixture.
 */
#include "windows/ExtraWindowController.h"

#include "app/App.h"
#include "app/AppDelegate.h"
#include "app/AppDocumentController.h"
#include "app/AppPrefs.h"
#include "app/MainStoryboard.h"
#include "documents/Document.h"
#include "documents/TextStorage.h"
#include "editor/EditorStoryboard.h"
#include "editor/TextViewController.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/Const.h"
#include "pavisk/Defaults.h"
#include "platform/core/GeometryString.h"
#include "platform/core/UndoManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "support/QtPrinters.h"
#include "support/TurnPump.h"
#include "windows/DocumentWindowsStoryboard.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <functional>
#include <gtest/gtest.h>

namespace {

class ExtraWindowControllerTest : public ::testing::Test {
protected:
    ExtraWindowControllerTest() {
        application.setDelegate(&delegate);
        app().updateSyntaxArray();
        documentController().registerDocumentType(Documents::Document::documentType());
        Editor::registerEditorControllers(storyboard());
        registerDocumentWindowControllers(storyboard());
        // The point is static, so without this reset the windows of an earlier test would shift
        // the first frames of this one.
        ExtraWindowController::cascadeWindowPoint = QPoint();
    }
    // Closes what the test left open and turns the loop so that pending work runs while the
    // application and delegate still exist. The frame string goes last, because a window still
    // open could store it again.
    ~ExtraWindowControllerTest() override {
        for (::Document *document : documentController().documents())
            document->close();
        pumpTurns(3);
        Defaults().removeObjectForKey(Prefs::extraFrameString);
    }

    // The second wait compares with "one two\n", so callers pass exactly that text. It also checks
    // for a missing view controller, since a document can be listed before its view has been set
    // up.
    Documents::Document *open(const QByteArray &text) {
        QFile out(folder.filePath(QStringLiteral("notes.txt")));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();
        documentController().openDocumentWithContentsOfURL(QUrl::fromLocalFile(out.fileName()), true,
                                                           [](auto *, bool, const auto &) {});
        EXPECT_TRUE(turnUntil([] { return !documentController().documents().empty(); }));
        auto *document = qobject_cast<Documents::Document *>(documentController().documents().front());
        EXPECT_TRUE(turnUntil([document] {
            return document && document->textViewController() &&
                   document->textViewController()->textView()->string() == QStringLiteral("one two\n");
        }));
        return document;
    }
    // Takes the new controller from the back of the list, after checking that the list grew by
    // exactly one. The result is null if the last controller is of another type.
    static ExtraWindowController *openExtra(Documents::Document *document) {
        const size_t before = document->extraWindowControllers().size();
        document->showExtra();
        EXPECT_EQ(document->extraWindowControllers().size(), before + 1);
        return dynamic_cast<ExtraWindowController *>(document->extraWindowControllers().back().get());
    }
    static BasicTextView *textViewOf(ExtraWindowController *extra) {
        return extra->textViewController()->textView();
    }

    // Members are destroyed in reverse order: the application, which was given the delegate's
    // address, goes before the delegate.
    AppDelegate delegate;
    Application application;
    QTemporaryDir folder;
};

TEST_F(ExtraWindowControllerTest, ShowsTheDocumentsTextUnderItsOwnTitle) {
    Documents::Document *document = open("one two\n");
    ExtraWindowController *extra = openExtra(document);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->extraDocument(), document);
    EXPECT_TRUE(extra->window()->isVisible());
    EXPECT_EQ(extra->window()->title(), QStringLiteral("notes.txt") + Const::separator + "Extra Window");
    EXPECT_EQ(extra->window()->representedURL(), document->fileURL());
    EXPECT_EQ(textViewOf(extra)->string(), QStringLiteral("one two\n"));
    EXPECT_NE(extra->syntax(), nullptr);

    // Saved under another name: every extra window follows.
    const QUrl renamed = QUrl::fromLocalFile(folder.filePath(QStringLiteral("renamed.txt")));
    document->setFileURL(renamed);
    pumpTurns(2);
    EXPECT_EQ(extra->window()->title(), QStringLiteral("renamed.txt") + Const::separator + "Extra Window");
}

TEST_F(ExtraWindowControllerTest, BothWindowsEditOneTextWithOneUndoAndOneChangeCount) {
    Documents::Document *document = open("one two\n");
    ExtraWindowController *extra = openExtra(document);
    BasicTextView *pane = document->textViewController()->textView();
    BasicTextView *second = textViewOf(extra);
    EXPECT_EQ(second->undoManager(), document->undoManager());

    second->insertText(QStringLiteral("zero "), Range(0, 0));
    // Closing the group makes this insertion an undo step of its own, apart from the one typed in
    // the other view below.
    document->undoManager()->closeEventGroup();
    EXPECT_EQ(pane->string(), QStringLiteral("zero one two\n"));
    EXPECT_TRUE(document->isDocumentEdited());
    // The text is 13 characters long with its newline, so location 12 puts the "!" just before the
    // line end.
    pane->insertText(QStringLiteral("!"), Range(pane->string().size() - 1, 0));
    document->undoManager()->closeEventGroup();
    EXPECT_EQ(second->string(), QStringLiteral("zero one two!\n"));

    // The undo calls are crossed on purpose: the extra view takes back the "!" typed in the main
    // pane, then the pane takes back the "zero " typed in the extra view.
    second->undo(nullptr);
    pane->undo(nullptr);
    EXPECT_EQ(second->string(), QStringLiteral("one two\n"));
    // Back where it was saved: not edited, although the storage processed four edits.
    EXPECT_FALSE(document->isDocumentEdited());

    // A change of attributes alone (folding, colouring) is no edit of the document.
    document->textStorage()->addAttribute(QStringLiteral("TestAttribute"), true, Range(0, 3));
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(ExtraWindowControllerTest, ClosingTheDocumentClosesItsExtraWindows) {
    Documents::Document *document = open("one two\n");
    // A QPointer turns null when its window is deleted, so the checks below accept a window that
    // is gone as well as one that is merely hidden.
    QPointer<Window> first = openExtra(document)->window();
    QPointer<Window> second = openExtra(document)->window();
    document->close();
    pumpTurns(3);
    EXPECT_TRUE(!first || !first->isVisible());
    EXPECT_TRUE(!second || !second->isVisible());
}

TEST_F(ExtraWindowControllerTest, ClosingOneLeavesTheOthersAndClearsTheTextViewsDelegate) {
    Documents::Document *document = open("one two\n");
    ExtraWindowController *first = openExtra(document);
    ExtraWindowController *second = openExtra(document);
    BasicTextView *view = textViewOf(first);
    ASSERT_NE(view->delegate(), nullptr);
    first->window()->performClose(nullptr);
    // Checked before the loop turns: the delegate must already be cleared and the controller
    // removed from the list when performClose returns.
    EXPECT_EQ(view->delegate(), nullptr);
    ASSERT_EQ(document->extraWindowControllers().size(), 1U);
    EXPECT_EQ(document->extraWindowControllers().front().get(), second);
    pumpTurns(2);
    EXPECT_TRUE(second->window()->isVisible());
}

TEST_F(ExtraWindowControllerTest, TheLastFrameIsKeptAndLaterWindowsCascadeFromIt) {
    Documents::Document *document = open("one two\n");
    ExtraWindowController *first = openExtra(document);
    first->window()->setFrame(QRect(100, 120, 500, 400));
    // Calling the handler directly stores the frame at once, without depending on a move event
    // from the platform.
    first->windowDidMove(first->window());
    EXPECT_EQ(rectFromString(Defaults().stringForKey(Prefs::extraFrameString)).toRect(),
              QRect(100, 120, 500, 400));

    ExtraWindowController *second = openExtra(document);
    EXPECT_EQ(second->window()->frame(), QRect(100, 120, 500, 400)); // the first restored one
    ExtraWindowController *third = openExtra(document);
    EXPECT_EQ(third->window()->frame().size(), QSize(500, 400));
    // The second window took the stored frame unchanged; the third keeps its size but moves right
    // and down by one cascadeOffset from (100, 120).
    EXPECT_EQ(third->window()->frame().topLeft(),
              QPoint(100 + Window::cascadeOffset, 120 + Window::cascadeOffset));
}

} // namespace

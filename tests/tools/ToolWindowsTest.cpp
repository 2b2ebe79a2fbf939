/*
 * Saves a session with the Snippets window visible and the Commands window hidden, then empties
 * both controller slots on the app to stand for a new launch. Restoring goes through a callback
 * that receives a window's identifier and asks the app to fill the matching slot. The later steps
 * build on that restored state, so their order matters.
 */
#include "ToolsFixture.h"
#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppDocumentController.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"

#include <QFile>

namespace {

using ToolWindowsTest = ToolsFixture;

TEST_F(ToolWindowsTest, WindowsOpenAtQuitComeBackAtTheNextLaunchOnce) {
    app().showSingleInstanceWindow(&App::snippetsWindowController, Const::Storyboard::snippets);
    app().singleInstanceWindowController(&App::commandsWindowController, Const::Storyboard::commands);
    ASSERT_TRUE(app().snippetsWindowController && app().commandsWindowController);
    documentController().saveSession();

    // The next launch: nothing registered yet.
    app().snippetsWindowController.reset();
    app().commandsWindowController.reset();
    documentController().setWindowRestorer(
        [](const QString &identifier) { app().restoreSingleInstanceWindow(identifier); });
    bool done = false;
    documentController().restoreSession([&done] { done = true; });
    // Checked with no turn pumped in between, so the completion has to be called before
    // restoreSession returns.
    EXPECT_TRUE(done);
    ASSERT_NE(app().snippetsWindowController, nullptr);
    EXPECT_TRUE(app().snippetsWindowController->window()->isVisible());
    EXPECT_EQ(app().snippetsWindowController->window()->title(), QStringLiteral("Snippets"));
    EXPECT_EQ(app().commandsWindowController, nullptr) << "a hidden window is not restored";

    // The Tools menu then finds the restored one.
    WindowController *restored = app().snippetsWindowController.get();
    app().showSingleInstanceWindow(&App::snippetsWindowController, Const::Storyboard::snippets);
    EXPECT_EQ(app().snippetsWindowController.get(), restored);

    // A session naming something else restores nothing of it.
    QFile session(DocumentController::sessionFilePath());
    ASSERT_TRUE(session.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Neither a name that is no tool window's nor a number in place of a string may change the
    // window count taken below.
    session.write(R"({"windows": [{"restore": "Document"}, {"restore": 7}]})");
    session.close();
    const int windows = int(WindowList::shared().orderedWindows().size());
    documentController().restoreSession({});
    EXPECT_EQ(int(WindowList::shared().orderedWindows().size()), windows);
    documentController().setWindowRestorer({});
}

} // namespace

/*
 * Tells the storyboard how to make each controller of the tools and ties cleanup to the end of the
 * application. The registrations hand over factories, not ready objects. The quit handler first
 * ends the running commands and then drops the two shared windows.
 */
#include "tools/ToolsStoryboard.h"

#include "app/App.h"
#include "app/AppConst.h"
#include "platform/ui/Storyboard.h"
#include "tools/CommandResultViewController.h"
#include "tools/CommandRun.h"
#include "tools/CommandsViewController.h"
#include "tools/ToolsMenuController.h"
#include "tools/ToolsWindowController.h"

#include <QCoreApplication>

void registerToolsControllers(Storyboard &storyboard) {
    storyboard.registerController(Const::Storyboard::snippets,
                                  [] { return std::make_unique<SnippetsWindowController>(); });
    storyboard.registerController(Const::Storyboard::commands,
                                  [] { return std::make_unique<CommandsWindowController>(); });
    storyboard.registerController(CommandResultViewController::identifier,
                                  [] { return std::make_unique<CommandResultViewController>(); });
    // The result windows never become main: the document behind stays the current one.
    storyboard.registerSegue(CommandsViewController::commandResultSegue, Storyboard::SegueKind::auxiliary,
                             CommandResultViewController::identifier);
    storyboard.registerController(QStringLiteral("ToolsMenuController"),
                                  [] { return std::make_unique<ToolsMenuController>(); });
    // Without an application object there is no quit signal to follow, and the handler is left
    // out. The storyboard is the connection's context, so the handler goes away if the storyboard
    // is destroyed first.
    if (QCoreApplication *application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, &storyboard, [] {
            // No command the program started outlives it.
            CommandRun::endAll();
            app().snippetsWindowController.reset();
            app().commandsWindowController.reset();
        });
}

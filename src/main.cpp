#include "app/AppDelegate.h"
#include "app/AppDocumentController.h"
#include "app/MainStoryboard.h"
#include "app/MenuControllers.h"
#include "app/PreferencesController.h"
#include "app/ReleaseFeedUpdater.h"
#include "app/SyncFolderStore.h"
#include "documents/Document.h"
#include "documents/TextMenuController.h"
#include "editor/EditorStoryboard.h"
#include "find/FindStoryboard.h"
#include "output/OutputStoryboard.h"
#include "platform/core/MainQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/HTMLView.h"
#include "platform/ui/SingleInstance.h"
#include "preferences/PreferencesStoryboard.h"
#include "tools/ToolsStoryboard.h"
#include "windows/DocumentWindowsStoryboard.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>

namespace {
const QString applicationId = QStringLiteral("org.tervane.Tervane");
} // namespace

int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Tervane %s\n", TERVANE_VERSION);
            return 0;
        }
    }

    HTMLView::prepareApplication();
    QApplication qtApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tervane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TERVANE_VERSION));
    QGuiApplication::setDesktopFileName(applicationId);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Made here, on the main thread, before any worker hands work back: its clock's timer stays
    // on the thread that made it.
    MainQueue::instance();

    // A second start hands its files or action to the running instance and ends.
    SingleInstance instance(applicationId);
    const SingleInstance::Request request =
        SingleInstance::requestFromArguments(QCoreApplication::arguments().mid(1), QDir::currentPath());
    if (instance.start(request) == SingleInstance::Role::forwarded)
        return 0;

    // The settings sync's store, given before the delegate registers the defaults.
    PreferencesController::shared().setKeyValueStore(
        std::make_unique<SyncFolderStore>(SyncFolderStore::folderPath()));
    // Before anything else, so that its document controller is the shared one.
    AppDelegate delegate;
    Application application;
    application.setDelegate(&delegate);
    delegate.setUpdateChecking(std::make_unique<ReleaseFeedUpdater>());
    application.setDesktopActions({{QStringLiteral("new"), QStringLiteral("newDocumentFromDockMenu:")}});
    delegate.documentController().registerDocumentType(Documents::Document::documentType());
    registerMenuControllers(storyboard());
    TextMenuController::registerIn(storyboard());
    Editor::registerEditorControllers(storyboard());
    registerDocumentWindowControllers(storyboard());
    registerFindControllers(storyboard());
    registerOutputControllers(storyboard());
    registerToolsControllers(storyboard());
    registerPreferencesControllers(storyboard());

    QObject::connect(&instance, &SingleInstance::openRequested, &application, &Application::openFiles);
    QObject::connect(&instance, &SingleInstance::actionRequested, &application,
                     [&application](const QString &name) { application.performDesktopAction(name); });
    QObject::connect(&instance, &SingleInstance::activateRequested, &delegate, &AppDelegate::reopen);

    application.finishLaunching(request.files, true);
    if (!request.action.isEmpty())
        application.performDesktopAction(request.action);
    return qtApplication.exec();
}

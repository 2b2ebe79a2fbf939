#include "app/App.h"
#include "app/AppDelegate.h"
#include "app/PreferencesController.h"
#include "app/ReleaseFeedUpdater.h"
#include "app/ServicesController.h"
#include "app/SyncFolderStore.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Localized.h"
#include "platform/core/MainQueue.h"
#include "platform/encoding/Utf8.h"
#include "platform/files/SaveJournal.h"
#include "platform/files/StateFolder.h"
#include "platform/ui/AfterFirstFrame.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/SingleInstance.h"
#include "program/Program.h"
#include "vintrel/SyntaxHelper.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace {
const QString applicationId = QStringLiteral("org.tervane.Tervane");

// The text a service flag hands over: standard input when it is not a terminal, else the X11
// primary selection. None, with the reason on standard error, when it is too long or not UTF-8.
std::optional<QString> serviceText() {
    if (!::isatty(STDIN_FILENO)) {
        QByteArray bytes;
        char chunk[64 * 1024];
        ssize_t got;
        while ((got = ::read(STDIN_FILENO, chunk, sizeof chunk)) != 0) {
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                std::fprintf(stderr, "tervane: cannot read standard input: %s\n", std::strerror(errno));
                return std::nullopt;
            }
            bytes.append(chunk, int(got));
            if (bytes.size() > SingleInstance::maximumServiceText)
                break;
        }
        std::optional<QString> text = Utf8::decode(bytes.constData(), bytes.size());
        if (!text) {
            std::fprintf(stderr, "tervane: standard input is not UTF-8 text\n");
            return std::nullopt;
        }
        // `echo` and most programs end their output with a line break, and the service ends the
        // inserted text with its own.
        if (text->endsWith(QLatin1String("\r\n")))
            text->chop(2);
        else if (text->endsWith(QLatin1Char('\n')))
            text->chop(1);
        return text;
    }
    return QGuiApplication::clipboard()->text(QClipboard::Selection);
}

// The installed icon theme's icon of the program, else the sizes built into the program (a build
// run from its checkout has no installed icon).
QIcon applicationIcon() {
    QIcon builtIn;
    for (int size : {16, 32, 48, 64, 128, 256})
        builtIn.addFile(QStringLiteral(":/tervane/icons/%1.png").arg(size), QSize(size, size));
    return QIcon::fromTheme(applicationId, builtIn);
}

// Files the last run was killed while saving that this start could not finish: the user hears
// which, and where their new contents are, before taking one of them for whole.
void tellUnfinishedSaves(const std::vector<FileError> &torn) {
    if (torn.empty())
        return;
    QStringList files;
    for (const FileError &file : torn)
        files << file.message();
    auto *alert = new Alert;
    alert->setMessageText(
        QCoreApplication::translate("SaveJournal", "An interrupted save could not be finished."));
    alert->setInformativeText(files.join(QLatin1Char('\n')));
    alert->addButtonWithTitle(LString("OK"));
    alert->beginSheetModalForWindow(nullptr, [](int) {});
}
// Drafts, save records and the session all live in the state folder: when it cannot be used, the
// user hears at once that a crash would lose unsaved text, and why.
void tellCrashProtectionOff(const FileResult<QString> &stateFolder) {
    if (stateFolder)
        return;
    auto *alert = new Alert;
    alert->setMessageText(QCoreApplication::translate("StateFolder", "Crash protection is off."));
    alert->setInformativeText(
        QCoreApplication::translate("StateFolder",
                                    "Unsaved text is not kept safe from a crash, and windows are not "
                                    "restored, because the folder %1 cannot be used: %2.")
            .arg(stateFolder.error().path(), stateFolder.error().reason()));
    alert->addButtonWithTitle(LString("OK"));
    alert->beginSheetModalForWindow(nullptr, [](int) {});
}

void printUsage() {
    std::printf("Usage: tervane [option] [file…]\n"
                "Opens each file in the running editor, starting it when it is not running.\n"
                "\n"
                "Options:\n"
                "  --new                        open a new document\n"
                "  --insert-selection           insert standard input (or the selected text) at the\n"
                "                               caret of the current document, followed by a line break\n"
                "  --insert-selection-quietly   the same, without bringing the editor forward\n"
                "  --open-selection             open standard input (or the selected text) in a new\n"
                "                               document\n"
                "  --version                    print the version and exit\n"
                "  --help                       print this help and exit\n"
                "\n"
                "One line break at the end of standard input is dropped.\n");
}
} // namespace

int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Tervane %s\n", TERVANE_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printUsage();
            return 0;
        }
    }

    Program::prepareProcess();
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
    SingleInstance::Request request =
        SingleInstance::requestFromArguments(QCoreApplication::arguments().mid(1), QDir::currentPath());
    if (!request.service.isEmpty()) {
        const std::optional<QString> text = serviceText();
        const QString refused = text ? SingleInstance::checkServiceText(*text) : QString();
        if (!text || !refused.isEmpty()) {
            if (!refused.isEmpty())
                std::fprintf(stderr, "tervane: %s\n", qPrintable(refused));
            return 1;
        }
        request.serviceText = *text;
    }
    switch (instance.start(request)) {
    case SingleInstance::Role::forwarded:
        return 0;
    case SingleInstance::Role::refused:
        std::fprintf(stderr, "tervane: %s\n", qPrintable(instance.failure()));
        return 1;
    case SingleInstance::Role::primary:
    case SingleInstance::Role::standalone:
        break;
    }
    // Read while the rest starts: the first document's type and colours need it.
    SyntaxHelper::loadDefinitionsInBackground();
    // Looking the icon up in the icon theme and reading its images takes longer than anything
    // else before the first window: windows already shown take it up when it is set.
    AfterFirstFrame::run([] { QGuiApplication::setWindowIcon(applicationIcon()); });

    const FileResult<QString> stateFolder = StateFolder::make();
    // Before any file is read: a save the last run was killed in may have left one torn.
    const std::vector<FileError> unfinishedSaves = SaveJournal::shared().recover();
    // The settings sync's store, given before the delegate registers the defaults.
    PreferencesController::shared().setKeyValueStore(
        std::make_unique<SyncFolderStore>(SyncFolderStore::folderPath()));
    // Before anything else, so that its document controller is the shared one.
    AppDelegate delegate;
    Application application;
    application.setDelegate(&delegate);
    delegate.setUpdateChecking(std::make_unique<ReleaseFeedUpdater>());
    application.setDesktopActions({{QStringLiteral("new"), QStringLiteral("newDocumentFromDockMenu:")}});
    Program::registerControllers(delegate);

    QObject::connect(&instance, &SingleInstance::openRequested, &application, &Application::openFiles);
    QObject::connect(&instance, &SingleInstance::actionRequested, &application,
                     [&application](const QString &name) { application.performDesktopAction(name); });
    QObject::connect(&instance, &SingleInstance::activateRequested, &delegate, &AppDelegate::reopen);

    application.finishLaunching(request.files, true);
    tellUnfinishedSaves(unfinishedSaves);
    tellCrashProtectionOff(stateFolder);
    if (!request.action.isEmpty())
        application.performDesktopAction(request.action);
    // No instance was running: this one carries its own service out.
    if (!request.service.isEmpty())
        Delay(0, [request] {
            servicesController().performService(request.service, request.serviceText,
                                                [](const QString &failure) {
                                                    if (!failure.isEmpty())
                                                        qWarning("Error: %s", qPrintable(failure));
                                                });
        });
    return qtApplication.exec();
}

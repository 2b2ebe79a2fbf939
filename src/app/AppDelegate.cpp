/*
 * Drives the application from launch to termination and decides when the window for "no document
 * open" is visible. Launch runs in stages: settings and resources in the constructor, syntax list
 * and main menu before launching ends, then delayedStartup and finishStartup through timed delays.
 * The flags hasFinishedStartup and isTerminating in App mark the two ends of normal running.
 * updateNoDocumentWindow reads them together with the document list, and is called on each change
 * of that list and at both ends.
 */
#include "app/AppDelegate.h"

#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppDocumentController.h"
#include "app/AppPrefs.h"
#include "app/MainStoryboard.h"
#include "app/PreferencesController.h"
#include "app/ServicesController.h"
#include "app/UpdateChecking.h"
#include "app/WindowMerger.h"
#include "pavisk/Defaults.h"
#include "pavisk/Notification.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Localized.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuDescription.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowController.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QIcon>

// Outside any namespace, as the resource initialiser's declaration requires. The resources of a
// static library are linked only when referenced.
static void initResources() {
    Q_INIT_RESOURCE(AppResources);
}

AppDelegate::AppDelegate()
    : m_documentController(std::make_unique<AppDocumentController>()) {
    initResources();
    // The icons the program asks the desktop's theme for, shipped for a theme that lacks them.
    // Without a theme the toolkit looks nowhere, not even there: hicolor is the base theme of
    // every freedesktop icon theme.
    if (!QIcon::fallbackSearchPaths().contains(iconsResource))
        QIcon::setFallbackSearchPaths(QIcon::fallbackSearchPaths() << iconsResource);
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("hicolor"));
    // Puts the defaults in place before the later stages read their settings.
    PreferencesController::shared().setDefaults();
    // Documents may open before startup has finished; the slot then only hides the window, so
    // connecting this early is harmless.
    connect(m_documentController.get(), &DocumentController::documentsChanged, this,
            &AppDelegate::updateNoDocumentWindow);
}

AppDelegate::~AppDelegate() = default;

// Takes ownership. The checker is consulted once, in finishStartup, so one set after that is not
// asked to check; null means no check.
void AppDelegate::setUpdateChecking(std::unique_ptr<UpdateChecking> checking) {
    m_updateChecking = std::move(checking);
}

void AppDelegate::applicationWillFinishLaunching() {
    app().updateSyntaxArray();
    // Titles are localised as the description is read.
    Application *application = Application::instance();
    if (!application)
        return;
    QFile file(mainMenuResource);
    std::unique_ptr<Menu> menu = file.open(QIODevice::ReadOnly) ? loadMainMenu(file.readAll()) : nullptr;
    if (menu)
        application->setMainMenu(std::move(menu));
    else
        qWarning("Error: %s", qPrintable(QStringLiteral("no main menu in ") + mainMenuResource));
}

// Names are resolved through a callback while the description is parsed. An object that several
// items name is instantiated once and then found in `made`, so those items share one target.
std::unique_ptr<Menu> AppDelegate::loadMainMenu(const QByteArray &description) {
    // The objects the description names are made once each from the storyboard and live as long
    // as the menu.
    auto objects = std::make_unique<QObject>();
    QHash<QString, QObject *> made;
    std::unique_ptr<Menu> menu =
        MenuDescription::fromJson(description, [&](const QString &name) -> QObject * {
            if (QObject *object = made.value(name))
                return object;
            std::unique_ptr<QObject> object = storyboard().instantiateController(name);
            if (!object) {
                // A failure is not remembered, so a name used by three items is tried, and warned
                // about, three times.
                qWarning("Main menu: no object named %s", qPrintable(name));
                return nullptr;
            }
            // Parenting comes before release(), so the object always has an owner. If parsing
            // fails, `objects` goes out of scope and deletes everything made so far.
            object->setParent(objects.get());
            return made[name] = object.release();
        });
    // On success the holder becomes a child of the menu, which ties the lifetime of all the
    // objects to it.
    if (menu)
        objects.release()->setParent(menu.get());
    return menu;
}

// Defers the rest of startup to a later turn of the event loop, so this callback returns at once.
void AppDelegate::applicationDidFinishLaunching() {
    Delay(0.001, this, [this] { delayedStartup(); });
}

void AppDelegate::delayedStartup() {
    if (Application *application = Application::instance())
        application->setServicesProvider(&servicesController());
    if (Defaults().boolForKey(Prefs::mergeAllWindows))
        Delay(0.1, this, [this] { m_documentController->windowMerger().startTimer(); });
    // The lookup runs in the background so that a slow one does not hold up the windows.
    Background([] { app().updateUbiquitiosPath(); });
    Delay(0.3, this, [this] { finishStartup(); });
}

void AppDelegate::finishStartup() {
    // Must be set before a document is opened and before the last call below, as
    // updateNoDocumentWindow shows nothing until it is true.
    app().hasFinishedStartup = true;
    if (m_updateChecking)
        m_updateChecking->checkForUpdatesInBackground();
    AppDocumentController &controller = *m_documentController;
    if (controller.documents().empty() && Defaults().boolForKey(Prefs::openUntitled)) {
        // The error is deliberately not shown: if no untitled document could be opened, the list
        // stays empty and the window for that state appears instead.
        PlatformError dropped;
        controller.openUntitledDocumentAndDisplay(true, &dropped);
    }
    // Needed explicitly, because a list that was empty all along sends no change signal.
    updateNoDocumentWindow();
}

void AppDelegate::applicationDidBecomeActive() {
    NotificationCenter::defaultCenter().post(Notification::appFocusChanged);
}

void AppDelegate::applicationDidResignActive() {
    NotificationCenter::defaultCenter().post(Notification::appFocusChanged);
}

std::unique_ptr<Menu> AppDelegate::applicationDockMenu() {
    auto menu = std::make_unique<Menu>();
    // The action is a string naming the method below, with a trailing colon for its one argument;
    // renaming the method means changing the string too.
    menu->addItem(LString(QStringLiteral("New")), QStringLiteral("newDocumentFromDockMenu:"));
    return menu;
}

void AppDelegate::newDocumentFromDockMenu(QObject *) {
    m_documentController->newDocument(nullptr);
    if (Application *application = Application::instance())
        application->activate(true);
}

void AppDelegate::reopen() {
    if (m_documentController->documents().empty())
        newDocumentFromDockMenu(nullptr);
    else if (Application *application = Application::instance())
        application->activate(true);
}

ApplicationDelegate::TerminateReply AppDelegate::applicationShouldTerminate() {
    // Set before the update, which then hides the window, and keeps it hidden as closing documents
    // empty the list.
    app().isTerminating = true;
    updateNoDocumentWindow();
    return TerminateReply::now;
}

// The controller is made when first needed and afterwards only hidden, so it is reused. If the
// storyboard yields none, the next call tries again.
void AppDelegate::updateNoDocumentWindow() {
    const App &shared = app();
    if (!shared.hasFinishedStartup || shared.isTerminating || !m_documentController->documents().empty()) {
        if (m_noDocumentWindowController)
            m_noDocumentWindowController->window()->orderOut(nullptr);
        return;
    }
    if (!m_noDocumentWindowController)
        m_noDocumentWindowController =
            storyboard().instantiate<WindowController>(Const::Storyboard::noDocument);
    if (m_noDocumentWindowController)
        m_noDocumentWindowController->showWindow(this);
}

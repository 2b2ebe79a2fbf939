/*
 * Ties the program's life together: launching, activation, the shared main menu and its shortcuts,
 * and quitting. Launching and the ordinary quit both go through asynchronous callbacks from the
 * document controller, so progress is kept in flags and a shared counter, and the callbacks hold a
 * QPointer in case the application is gone by then. A quit runs through terminate, the review of
 * unsaved documents, the delegate's reply and finishTerminating, while a termination signal skips
 * the questions. An event filter on qApp sees key presses first and turns them into menu commands.
 */
#include "platform/ui/Application.h"

#include "platform/ui/DocumentController.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/ResponderChain.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/TerminationSignals.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"
#include "platform/ui/Workspace.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <memory>

namespace {
Application *theApplication = nullptr;

// The delegate is held as a plain QObject, so its interface is found by a cast at each use. The
// result is null without a delegate or when the object does not implement the interface, and
// callers check for that.
ApplicationDelegate *delegateOf(QObject *object) {
    return dynamic_cast<ApplicationDelegate *>(object);
}
} // namespace

Application::Application()
    : m_workspace(std::make_unique<Workspace>())
    , m_terminationSignals(std::make_unique<TerminationSignals>()) {
    Q_ASSERT(!theApplication);
    theApplication = this;
    connect(m_terminationSignals.get(), &TerminationSignals::received, this,
            &Application::terminateWithoutQuestions);
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { setActive(state == Qt::ApplicationActive); });
    // Covers windows that appear later; setMainMenu gives the bar to those already there.
    connect(&WindowList::shared(), &WindowList::windowAdded, this, &Application::installMenuBar);
}

Application::~Application() {
    qApp->removeEventFilter(this);
    // The bars show menus that belong to m_mainMenu, so they come off the windows before the
    // members are destroyed.
    for (Window *window : WindowList::shared().windows())
        window->setMenuBar(nullptr);
    if (theApplication == this)
        theApplication = nullptr;
}

Application *Application::instance() {
    return theApplication;
}

void Application::setMainMenu(std::unique_ptr<Menu> menu) {
    // The old bars go first because the assignment below destroys the menu tree whose submenus
    // they show.
    for (Window *window : WindowList::shared().windows())
        window->setMenuBar(nullptr);
    m_mainMenu = std::move(menu);
    for (Window *window : WindowList::shared().windows())
        installMenuBar(window);
    Q_EMIT mainMenuChanged();
}

void Application::installMenuBar(Window *window) {
    if (!m_mainMenu || window->kind() != Window::Kind::standard)
        return;
    // Each window has its own bar holding the shared menus.
    auto *bar = new QMenuBar;
    for (MenuItem *item : m_mainMenu->items())
        if (item->submenu())
            bar->addMenu(item->submenu()->qMenu());
    window->setMenuBar(bar);
}

QObject *Application::targetForAction(const QString &action, QObject *to, QObject *from) const {
    return ResponderChain::targetForAction(action, to, from);
}

bool Application::sendAction(const QString &action, QObject *to, QObject *from) {
    return ResponderChain::sendAction(action, to, from);
}

Window *Application::keyWindow() const {
    return WindowList::shared().keyWindow();
}

Window *Application::mainWindow() const {
    return WindowList::shared().mainWindow();
}

std::vector<Window *> Application::orderedWindows() const {
    return WindowList::shared().orderedWindows();
}

void Application::finishLaunching(const QList<QUrl> &files, bool restoreWindows) {
    if (auto *delegate = delegateOf(m_delegate))
        delegate->applicationWillFinishLaunching();
    QPointer<Application> self(this);
    // Counts the pieces of work still running, starting at 1 for this function itself, so that a
    // callback arriving at once cannot end the launch early. With files to open it reaches 3:
    // session or drafts, files, and this function. Whichever finishes last brings it to 0 and
    // tells the delegate.
    auto remaining = std::make_shared<int>(1);
    auto finished = [self, remaining] {
        if (--*remaining > 0 || !self)
            return;
        self->m_finishedLaunching = true;
        if (auto *delegate = delegateOf(self->m_delegate))
            delegate->applicationDidFinishLaunching();
    };
    // Drafts a crashed run left come back either way.
    ++*remaining;
    if (restoreWindows)
        DocumentController::shared().restoreSession(finished);
    else
        DocumentController::shared().reopenDrafts(finished);
    if (!files.isEmpty()) {
        ++*remaining;
        DocumentController::shared().openDocumentsWithContentsOfURLs(files, finished);
    }
    // Gives up this function's own count, now that all the work has been started and counted.
    finished();
}

void Application::activate(bool) {
    setActive(true);
    if (Window *key = keyWindow())
        key->makeKeyAndOrderFront(this);
}

void Application::setActive(bool active) {
    // Both activate() and Qt's state signal come here, so the delegate hears of a change once, not
    // twice.
    if (active == m_active)
        return;
    m_active = active;
    auto *delegate = delegateOf(m_delegate);
    if (active) {
        if (delegate)
            delegate->applicationDidBecomeActive();
    } else {
        if (delegate)
            delegate->applicationDidResignActive();
        DocumentController::shared().autosaveAllDocuments();
    }
}

void Application::terminate(QObject *) {
    // One quit at a time: a further request is ignored during the review, while the delegate's
    // late reply is pending, and after the end.
    if (m_reviewing || m_awaitingReply || m_terminated)
        return;
    m_reviewing = true;
    QPointer<Application> self(this);
    DocumentController::shared().reviewUnsavedDocuments([self](bool mayQuit) {
        if (!self)
            return;
        // Cleared before the answer is looked at, so that a quit refused here can be asked for
        // again.
        self->m_reviewing = false;
        if (!mayQuit)
            return;
        auto *delegate = delegateOf(self->m_delegate);
        const auto reply =
            delegate ? delegate->applicationShouldTerminate() : ApplicationDelegate::TerminateReply::now;
        // The reply "later" keeps the quit pending until replyToApplicationShouldTerminate is
        // called; any reply other than these two leaves the program running.
        if (reply == ApplicationDelegate::TerminateReply::now)
            self->finishTerminating();
        else if (reply == ApplicationDelegate::TerminateReply::later)
            self->m_awaitingReply = true;
    });
}

void Application::replyToApplicationShouldTerminate(bool shouldTerminate) {
    // A reply counts only while one is awaited, so a second one does nothing.
    if (!m_awaitingReply)
        return;
    m_awaitingReply = false;
    if (shouldTerminate)
        finishTerminating();
}

void Application::terminateWithoutQuestions() {
    // Checks only for a finished termination, so this goes ahead even while a review or a
    // delegate's reply is pending.
    if (m_terminated)
        return;
    if (auto *delegate = delegateOf(m_delegate))
        delegate->applicationWillTerminate();
    DocumentController &documents = DocumentController::shared();
    documents.writeAllUnsavedChanges();
    // The documents stay open: closing would discard the drafts the session names.
    documents.writeSession(documents.encodeSession());
    m_terminated = true;
    // Also ends the loops of questions or panels open now.
    QCoreApplication::exit(0);
}

void Application::finishTerminating() {
    if (auto *delegate = delegateOf(m_delegate))
        delegate->applicationWillTerminate();
    DocumentController &documents = DocumentController::shared();
    // The windows as they are now, written last: closing the documents must not change it.
    const QByteArray session = documents.encodeSession();
    documents.closeAllDocuments();
    documents.writeSession(session);
    m_terminated = true;
    QCoreApplication::exit(0);
}

void Application::beep() {
    ++m_beepCount;
    QApplication::beep();
}

void Application::setWorkspace(std::unique_ptr<Workspace> workspace) {
    // A null argument keeps the present workspace.
    if (workspace)
        m_workspace = std::move(workspace);
}

bool Application::performDesktopAction(const QString &name) {
    const auto found = m_desktopActions.constFind(name);
    if (found == m_desktopActions.constEnd())
        return false;
    // A top-level dock menu item with the same action is performed itself, and its result is final
    // even when false. The responder chain is tried only when no item matches. The menu is owned
    // here and lives until the item has run.
    if (auto *delegate = delegateOf(m_delegate))
        if (const std::unique_ptr<Menu> dock = delegate->applicationDockMenu())
            for (MenuItem *item : dock->items())
                if (item->action() == *found)
                    return item->perform();
    return sendAction(*found, nullptr, this);
}

void Application::serve(SingleInstance &instance) {
    connect(&instance, &SingleInstance::openRequested, this, &Application::openFiles);
    connect(&instance, &SingleInstance::actionRequested, this, &Application::performDesktopAction);
    connect(&instance, &SingleInstance::activateRequested, this, [this] { activate(true); });
}

void Application::openFiles(const QList<QUrl> &urls) {
    DocumentController::shared().openDocumentsWithContentsOfURLs(urls);
}

bool Application::eventFilter(QObject *watched, QEvent *event) {
    // Returning true stops the key press here, so the focused widget does not also type it.
    if (event->type() == QEvent::KeyPress && handleKeyEquivalent(watched, event))
        return true;
    return QObject::eventFilter(watched, event);
}

bool Application::handleKeyEquivalent(QObject *watched, QEvent *event) {
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!m_mainMenu || !widget)
        return false;
    QWidget *top = widget->window();
    Window *window = Window::forWidget(top);
    // Only the first receiver: the key press propagates up the parents afterwards.
    QWidget *first = top->focusWidget() ? top->focusWidget() : top;
    if (!window || widget != first)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool functionKey = key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35;
    // Plain typing is left to the widgets: without a modifier, only F1 to F35 are looked up in the
    // menu.
    if (key->key() == Qt::Key_unknown || (key->modifiers() == Qt::NoModifier && !functionKey))
        return false;
    // Drops other modifiers such as the keypad one, so Ctrl+1 on the keypad matches an item for
    // Ctrl+1.
    const int modifiers = int(key->modifiers() &
                              (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // The exact combination is tried first. Letters get no second try without Shift, so
    // Ctrl+Shift+S with no item of its own does not trigger Ctrl+S.
    MenuItem *item = m_mainMenu->itemWithKeyEquivalent(QKeySequence(key->key() | modifiers));
    // "Ctrl+?" arrives with Shift held; its key equivalent has no Shift.
    if (!item && (modifiers & Qt::ShiftModifier) && !QChar(key->key()).isLetter())
        item = m_mainMenu->itemWithKeyEquivalent(QKeySequence(key->key() | (modifiers & ~Qt::ShiftModifier)));
    if (!item)
        return false;
    // A disabled item swallows its shortcut: nothing happens.
    item->perform();
    return true;
}

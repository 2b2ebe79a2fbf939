#pragma once

#include "platform/ui/ApplicationDelegate.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>
#include <vector>

class Menu;
class QMenuBar;
class ServicesProvider;
class SingleInstance;
class TerminationSignals;
class Window;
class Workspace;

// The running application: its delegate, main menu (shown in every standard window) and key
// equivalents, launching, activation, termination after reviewing unsaved documents, the beep
// and the workspace. One per process, made by the program after the QApplication; main thread.
class Application final : public QObject {
    Q_OBJECT

public:
    Application();
    ~Application() override;

    // The application, or none before it is made.
    static Application *instance();

    QObject *delegate() const { return m_delegate; }
    // Held weakly; asked when it derives from ApplicationDelegate.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    Menu *mainMenu() const { return m_mainMenu.get(); }
    void setMainMenu(std::unique_ptr<Menu> menu);

    QObject *targetForAction(const QString &action, QObject *to = nullptr, QObject *from = nullptr) const;
    bool sendAction(const QString &action, QObject *to = nullptr, QObject *from = nullptr);

    Window *keyWindow() const;
    Window *mainWindow() const;
    // Visible windows, front to back.
    std::vector<Window *> orderedWindows() const;

    // willFinishLaunching, the saved windows reopened (when asked) and the drafts a crash left,
    // `files` opened, then didFinishLaunching once every one of those documents has been tried.
    void finishLaunching(const QList<QUrl> &files, bool restoreWindows);
    bool isFinishedLaunching() const noexcept { return m_finishedLaunching; }

    bool isActive() const noexcept { return m_active; }
    void activate(bool ignoringOtherApps);
    // Follows the desktop's activation; resigning autosaves the documents that ask for it.
    void setActive(bool active);

    // Reviews unsaved documents, asks the delegate, then ends the event loop.
    Q_INVOKABLE void terminate(QObject *sender);
    void replyToApplicationShouldTerminate(bool shouldTerminate);
    // The quit of a TERM or HUP signal (logout, shutdown, kill): nobody is there to answer, so
    // nothing is asked. What a crash would lose (drafts, autosaves) and the session are written,
    // then the event loop ends.
    void terminateWithoutQuestions();
    bool isTerminated() const noexcept { return m_terminated; }

    void beep();
    int beepCount() const noexcept { return m_beepCount; }

    Workspace &workspace() const { return *m_workspace; }
    void setWorkspace(std::unique_ptr<Workspace> workspace);

    // Desktop-file action names (as in the .desktop file and over D-Bus) to the actions they send.
    // The desktop's quick actions stand for the dock menu: an action runs the delegate's dock menu
    // item with that action (validated, as if chosen there), else goes through the responder
    // chain. Names not listed are refused.
    void setDesktopActions(const QHash<QString, QString> &actions) { m_desktopActions = actions; }
    bool performDesktopAction(const QString &name);
    // Files handed over by the desktop or a second instance.
    void openFiles(const QList<QUrl> &urls);
    // Answers the requests a running instance receives: files are opened, actions performed, and
    // the application comes forward.
    void serve(SingleInstance &instance);
    // Carries out the services other programs ask for; none (the default) refuses them. Not owned:
    // it must outlive its registration.
    ServicesProvider *servicesProvider() const noexcept { return m_servicesProvider; }
    void setServicesProvider(ServicesProvider *provider) noexcept { m_servicesProvider = provider; }

Q_SIGNALS:
    void mainMenuChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void installMenuBar(Window *window);
    void finishTerminating();
    bool handleKeyEquivalent(QObject *watched, QEvent *event);

    QPointer<QObject> m_delegate;
    std::unique_ptr<Menu> m_mainMenu;
    std::unique_ptr<Workspace> m_workspace;
    std::unique_ptr<TerminationSignals> m_terminationSignals;
    QHash<QString, QString> m_desktopActions;
    bool m_finishedLaunching = false;
    bool m_active = false;
    bool m_reviewing = false;
    bool m_awaitingReply = false;
    bool m_terminated = false;
    int m_beepCount = 0;
    ServicesProvider *m_servicesProvider = nullptr;
};

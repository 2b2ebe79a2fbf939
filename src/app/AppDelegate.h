#pragma once

#include "platform/ui/ApplicationDelegate.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class AppDocumentController;
class Menu;
class UpdateChecking;
class WindowController;

// Start-up, activation and termination. Made before the platform application and before any
// other document controller, so that its controller is the shared one; it registers the defaults
// as it is made. Start-up then runs in stages: 0.001 s after launching has finished the update
// of the cloud folder starts (and 0.1 s later the merge timer in merged mode); 0.3 s after that
// stage start-up is over, the update check runs and, with "OpenUntitled" on and nothing open, one
// untitled document opens. From then on, whenever no document is open and the application is not
// quitting, the no-document window ("NoDocument" of the main storyboard, made once) is on screen
// with the main menu, and it goes as soon as a document is added.
class AppDelegate final : public QObject, public ApplicationDelegate {
    Q_OBJECT

public:
    AppDelegate();
    ~AppDelegate() override;

    AppDocumentController &documentController() const { return *m_documentController; }
    // The background update check run at the end of start-up; none: no check.
    void setUpdateChecking(std::unique_ptr<UpdateChecking> checking);
    UpdateChecking *updateChecking() const { return m_updateChecking.get(); }

    // Where the main menu's description is read from at launch.
    static inline const QString mainMenuResource = QStringLiteral(":/tervane/MainMenu.json");
    // The folder of the shipped icons, named as the icon theme names them.
    static inline const QString iconsResource = QStringLiteral(":/tervane/icons/actions");
    // The menu of a description whose targets, delegates and outlets name objects of the main
    // storyboard (the menu controllers); none when the description is broken.
    static std::unique_ptr<Menu> loadMainMenu(const QByteArray &description);

    void applicationWillFinishLaunching() override;
    void applicationDidFinishLaunching() override;
    Q_INVOKABLE void delayedStartup();
    void finishStartup();
    void applicationDidBecomeActive() override;
    void applicationDidResignActive() override;
    std::unique_ptr<Menu> applicationDockMenu() override;
    Q_INVOKABLE void newDocumentFromDockMenu(QObject *sender);
    // The desktop asks the running program to come forward (a second start without files): with
    // no document open an untitled one opens, otherwise the key window comes forward.
    void reopen();
    // Asked once every edited document was reviewed and saved or given up, so quitting is
    // certain from here.
    TerminateReply applicationShouldTerminate() override;

private:
    // The no-document window on screen or off it, as the state of the moment wants; run on every
    // change of the document list.
    void updateNoDocumentWindow();

    std::unique_ptr<AppDocumentController> m_documentController;
    std::unique_ptr<UpdateChecking> m_updateChecking;
    // Declared after the document controller, so that it is destroyed first.
    std::unique_ptr<WindowController> m_noDocumentWindowController;
};

#pragma once

#include "platform/ui/Menu.h"

#include <memory>

// The application's callbacks to the program. The delegate is also in the responder chain,
// right after the application.
class ApplicationDelegate {
public:
    enum class TerminateReply { now, cancel, later };

    virtual void applicationWillFinishLaunching() {}
    virtual void applicationDidFinishLaunching() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationDidResignActive() {}
    // Asked once every unsaved document has been reviewed; `later` waits for
    // Application::replyToApplicationShouldTerminate.
    virtual TerminateReply applicationShouldTerminate() { return TerminateReply::now; }
    virtual void applicationWillTerminate() {}
    // The menu offered by the desktop for the application (its desktop-file actions).
    virtual std::unique_ptr<Menu> applicationDockMenu() { return nullptr; }

protected:
    ~ApplicationDelegate() = default;
};

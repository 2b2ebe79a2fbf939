#pragma once

class Window;

// Callbacks of a window to the object that runs it (usually its window controller).
class WindowDelegate {
public:
    // Asked by performClose; answering false keeps the window (it may close itself later).
    virtual bool windowShouldClose(Window *) { return true; }
    virtual void windowWillClose(Window *) {}
    virtual void windowDidResize(Window *) {}
    virtual void windowDidMove(Window *) {}
    virtual void windowDidBecomeKey(Window *) {}
    virtual void windowDidResignKey(Window *) {}
    virtual void windowDidBecomeMain(Window *) {}
    virtual void windowDidResignMain(Window *) {}
    virtual void windowWillBeginSheet(Window *) {}
    virtual void windowDidEnterFullScreen(Window *) {}
    virtual void windowDidExitFullScreen(Window *) {}

protected:
    ~WindowDelegate() = default;
};

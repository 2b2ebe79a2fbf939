#pragma once

#include "platform/ui/Window.h"

#include <QObject>
#include <QPointer>
#include <vector>

// The order of the windows on screen and which is key and which is main, kept by us: window
// managers may ignore raise and activation requests, and the offscreen platform has no stacking.
// The key window takes keyboard input and menu actions; the main window is the frontmost window
// that can be main (not a panel), so it stays while a panel or another application is active.
class WindowList final : public QObject {
    Q_OBJECT

public:
    static WindowList &shared();

    // Visible windows, front to back.
    std::vector<Window *> orderedWindows() const;
    // Every live window, in creation order.
    std::vector<Window *> windows() const;
    Window *keyWindow() const { return m_key; }
    Window *mainWindow() const { return m_main; }

Q_SIGNALS:
    void windowAdded(Window *window);
    void keyWindowChanged(Window *window);
    void mainWindowChanged(Window *window);
    // A window came on screen, left it or moved in the order.
    void orderChanged();

private:
    friend class Window;

    WindowList() = default;

    void add(Window *window);
    void remove(Window *window);
    // Places the window just above or below `other` (front or back when `other` is not visible).
    void orderRelative(Window *window, Window *other, bool above);
    void orderOut(Window *window);
    void makeKey(Window *window);
    void makeMain(Window *window);
    // After the key or main window left the screen: the frontmost candidates take over.
    void chooseKeyAndMain();
    Window *frontmost(bool (Window::*can)() const) const;
    void setKey(Window *window);
    void setMain(Window *window);
    // Hands the key or main role over, telling the old and the new holder and then observers.
    void setRole(QPointer<Window> &role, Window *window, void (Window::*note)(bool),
                 void (WindowList::*changed)(Window *));
    void detach(Window *window);

    std::vector<Window *> m_all;   // entries removed by ~Window
    std::vector<Window *> m_order; // visible, front first
    QPointer<Window> m_key;
    QPointer<Window> m_main;
};

#pragma once

#include <QString>
#include <vector>

class QObject;
class Window;

// Where actions go. A window's chain runs from its first responder up through the widgets (each
// followed by its view controller), then the window, its window controller and its document.
// The whole chain is the key window's, then the main window's when that is another window without
// a sheet, then the application, its delegate and the document controller.
class ResponderChain {
public:
    static std::vector<QObject *> forWindow(Window *window);
    static std::vector<QObject *> current();
    // `to` when it implements the action (none otherwise); with no `to`, the first object of the
    // chain that implements it.
    static QObject *targetForAction(const QString &action, QObject *to, QObject *from);
    static bool sendAction(const QString &action, QObject *to, QObject *from);
};

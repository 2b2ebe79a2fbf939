/*
 * Builds an ordered list of objects that may handle an action and picks the first that responds.
 * forWindow() gives the part for one window, current() joins the parts of the key and main windows
 * with the application-wide objects, and sendAction() invokes the action on what targetForAction()
 * finds. The list is built afresh for each search, so it follows changes of focus and window.
 */
#include "platform/ui/ResponderChain.h"

#include "platform/ui/Action.h"
#include "platform/ui/Application.h"
#include "platform/ui/Document.h"
#include "platform/ui/DocumentController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowController.h"
#include "platform/ui/WindowList.h"

#include <QWidget>

std::vector<QObject *> ResponderChain::forWindow(Window *window) {
    std::vector<QObject *> chain;
    if (!window)
        return chain;
    if (auto *widget = qobject_cast<QWidget *>(window->firstResponder())) {
        // Stops below the window's own widget, for which the Window object pushed next stands. A
        // first responder that is no widget adds nothing.
        for (; widget && widget != window->widget(); widget = widget->parentWidget()) {
            chain.push_back(widget);
            if (ViewController *controller = ViewController::forView(widget))
                chain.push_back(controller);
        }
    }
    chain.push_back(window);
    WindowController *controller = window->windowController();
    // A delegate that is also the window controller is listed once, in the controller's place.
    if (window->delegate() && window->delegate() != controller)
        chain.push_back(window->delegate());
    if (controller) {
        chain.push_back(controller);
        if (Document *document = controller->document())
            chain.push_back(document);
    }
    return chain;
}

std::vector<QObject *> ResponderChain::current() {
    Window *key = WindowList::shared().keyWindow();
    Window *main = WindowList::shared().mainWindow();
    std::vector<QObject *> chain = forWindow(key);
    // A window under a sheet takes no actions until the sheet ends.
    if (main != key && main && !main->attachedSheet()) {
        const std::vector<QObject *> mainChain = forWindow(main);
        chain.insert(chain.end(), mainChain.begin(), mainChain.end());
    }
    if (Application *application = Application::instance()) {
        chain.push_back(application);
        if (QObject *delegate = application->delegate())
            chain.push_back(delegate);
    }
    chain.push_back(&DocumentController::shared());
    return chain;
}

QObject *ResponderChain::targetForAction(const QString &action, QObject *to, QObject *) {
    // An explicit target that lacks the action ends the search; the chain is not tried instead.
    if (to)
        return Action::respondsTo(to, action) ? to : nullptr;
    for (QObject *candidate : current())
        if (Action::respondsTo(candidate, action))
            return candidate;
    return nullptr;
}

bool ResponderChain::sendAction(const QString &action, QObject *to, QObject *from) {
    QObject *target = targetForAction(action, to, from);
    return target && Action::invoke(target, action, from);
}

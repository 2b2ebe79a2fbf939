/*
 * Builds controllers from registered factories and presents them through named segues.
 * performSegue creates the destination, lets the source prepare it or take it over, and then
 * passes ownership on according to the controller's type and the segue's kind. Whatever is not
 * passed on is deleted when its unique_ptr goes out of scope.
 */
#include "platform/ui/Storyboard.h"

#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowController.h"

#include <QWidget>

Storyboard::Storyboard(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name) {}

void Storyboard::registerController(const QString &identifier, Factory factory) {
    // Registering an identifier again replaces its factory.
    m_factories.insert(identifier, std::move(factory));
}

std::unique_ptr<QObject> Storyboard::instantiateController(const QString &identifier) {
    const auto found = m_factories.constFind(identifier);
    if (found == m_factories.constEnd())
        return nullptr;
    std::unique_ptr<QObject> object = (*found)();
    if (auto *viewController = qobject_cast<ViewController *>(object.get()))
        viewController->setStoryboard(this);
    if (auto *windowController = qobject_cast<WindowController *>(object.get())) {
        // Set before window() is called, so the storyboard is already available while the window
        // loads.
        windowController->setStoryboard(this);
        windowController->window();
    }
    return object;
}

void Storyboard::registerSegue(const QString &identifier, SegueKind kind, const QString &destination) {
    m_segues.insert(identifier, {kind, destination});
}

bool Storyboard::performSegue(const QString &identifier, ViewController *source, QObject *sender) {
    const auto found = m_segues.constFind(identifier);
    if (found == m_segues.constEnd() || !source)
        return false;
    // A copy, because the factory and prepareForSegue run other code that may register segues and
    // so invalidate the iterator.
    const Segue segue = *found;
    std::unique_ptr<QObject> destination = instantiateController(segue.destination);
    if (!destination)
        return false;
    StoryboardSegue run(identifier, source, std::move(destination));
    source->prepareForSegue(run, sender);
    // The source took the controller during prepareForSegue and now presents it itself, which
    // counts as success.
    if (!run.ownsDestination())
        return true;
    std::unique_ptr<QObject> object = run.takeDestinationController();

    if (auto *windowController = qobject_cast<WindowController *>(object.get())) {
        // The source becomes the QObject parent, so the controller is deleted with it at the
        // latest; closing the window deletes it sooner. The segue's kind plays no part for window
        // controllers.
        object.release()->setParent(source);
        QObject::connect(windowController->window(), &Window::willClose, windowController,
                         &QObject::deleteLater);
        windowController->showWindow(sender);
        return true;
    }
    auto *raw = qobject_cast<ViewController *>(object.get());
    // A destination that is neither kind of controller is deleted here with object.
    if (!raw)
        return false;
    // Released first so that only one unique_ptr owns the controller; with two it would be deleted
    // twice.
    object.release();
    std::unique_ptr<ViewController> controller(raw);
    switch (segue.kind) {
    case SegueKind::sheet:
        source->presentAsSheet(std::move(controller));
        break;
    case SegueKind::popover: {
        auto *anchor = qobject_cast<QWidget *>(sender);
        if (!anchor)
            anchor = source->view();
        source->presentAsPopover(std::move(controller), anchor->rect(), anchor);
        break;
    }
    case SegueKind::show:
    case SegueKind::auxiliary:
        source->presentInWindow(std::move(controller), segue.kind == SegueKind::auxiliary);
        break;
    case SegueKind::modal:
        source->presentAsModalWindow(std::move(controller));
        break;
    }
    return true;
}

/*
 * Opens a new compare window for each command and owns its controller in m_controllers until the
 * window closes.
 */
#include "output/CompareWindowPresenter.h"

#include "app/MainStoryboard.h"
#include "output/OutputStoryboard.h"
#include "platform/core/Dispatch.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowController.h"

#include <algorithm>

CompareWindowPresenter::CompareWindowPresenter() = default;

CompareWindowPresenter::~CompareWindowPresenter() = default;

void CompareWindowPresenter::showCompareWindow(QObject *) {
    std::unique_ptr<WindowController> controller =
        storyboard().instantiate<WindowController>(compareIdentifier);
    // Without a controller from the storyboard the command does nothing.
    if (!controller)
        return;
    WindowController *shown = controller.get();
    // Stored before the window is shown. The vector may move its unique_ptrs as it grows, but the
    // controller stays put, so `shown` remains valid.
    m_controllers.push_back(std::move(controller));
    // Released on a later turn: the window is still closing when it says so.
    connect(shown->window(), &Window::willClose, this, [this, shown] {
        Delay(0, this, [this, shown] {
            // `shown` is only compared here, never followed; erasing the entry destroys the
            // controller.
            std::erase_if(m_controllers,
                          [shown](const std::unique_ptr<WindowController> &c) { return c.get() == shown; });
        });
    });
    shown->showWindow(nullptr);
}

// The pointers are borrowed, and each one is good only until its window has closed.
std::vector<WindowController *> CompareWindowPresenter::windowControllers() const {
    std::vector<WindowController *> controllers;
    for (const std::unique_ptr<WindowController> &controller : m_controllers)
        controllers.push_back(controller.get());
    return controllers;
}

/*
 * Builds the Quick Look window around a QuickLookViewController, 600 by 700 in size, with a plain
 * title that stands until the controller sets one naming its document.
 */
#include "output/QuickLookWindowController.h"

#include "output/QuickLookViewController.h"
#include "platform/core/Localized.h"
#include "platform/ui/Window.h"

void QuickLookWindowController::loadWindow() {
    auto window = std::make_unique<Window>();
    window->setContentViewController(std::make_unique<QuickLookViewController>());
    window->setFrame(QRect(0, 0, 600, 700), false);
    setWindow(std::move(window));
}

void QuickLookWindowController::windowDidLoad() {
    WindowController::windowDidLoad();
    window()->setTitle(LString(QStringLiteral("Quick Look")));
}

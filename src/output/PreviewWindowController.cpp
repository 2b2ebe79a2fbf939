/*
 * Builds the preview window at 800 by 700 around its content controller, with a plain title that
 * stands until PreviewViewController::updateTitle adds the document's name.
 */
#include "output/PreviewWindowController.h"

#include "output/PreviewViewController.h"
#include "platform/core/Localized.h"
#include "platform/ui/Window.h"

void PreviewWindowController::loadWindow() {
    auto window = std::make_unique<Window>();
    window->setContentViewController(std::make_unique<PreviewViewController>());
    window->setFrame(QRect(0, 0, 800, 700), false);
    setWindow(std::move(window));
}

void PreviewWindowController::windowDidLoad() {
    WindowController::windowDidLoad();
    window()->setTitle(LString(QStringLiteral("Preview")));
}

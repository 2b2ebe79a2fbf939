/*
 * Finds a document's window through its first window controller, which counts only if it also
 * implements DocumentWindowRole.
 */
#include "app/DocumentWindowRole.h"

#include "platform/ui/Document.h"
#include "platform/ui/WindowController.h"

WindowController *DocumentWindowRole::controllerOf(const Document *document) {
    const std::vector<WindowController *> controllers =
        document ? document->windowControllers() : std::vector<WindowController *>();
    // Emptiness is tested first, as front() needs an element; a null document arrives here as an
    // empty list.
    if (controllers.empty() || !dynamic_cast<DocumentWindowRole *>(controllers.front()))
        return nullptr;
    return controllers.front();
}

Window *DocumentWindowRole::windowOf(const Document *document) {
    WindowController *controller = controllerOf(document);
    return controller ? controller->window() : nullptr;
}

#include "app/DocumentWindowRole.h"

#include "platform/ui/Document.h"
#include "platform/ui/WindowController.h"

Window *DocumentWindowRole::windowOf(const Document *document) {
    if (!document)
        return nullptr;
    const std::vector<WindowController *> controllers = document->windowControllers();
    if (controllers.empty() || !dynamic_cast<DocumentWindowRole *>(controllers.front()))
        return nullptr;
    return controllers.front()->window();
}

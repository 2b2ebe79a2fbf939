/*
 * Gives the storyboard a factory for each menu controller, filed under its class name. Registering
 * creates no controller.
 */
#include "app/MenuControllers.h"

#include "app/ApplicationMenuController.h"
#include "app/DocumentsMenuController.h"
#include "app/EditMenuController.h"
#include "app/FileMenuController.h"
#include "app/HelpMenuController.h"
#include "app/ViewMenuController.h"
#include "app/WindowMenuController.h"
#include "platform/ui/RecentDocumentsMenu.h"
#include "platform/ui/Storyboard.h"

namespace {
// The factory takes no arguments, so Controller needs a default constructor and must be handed its
// menus or other objects after it is made.
template <typename Controller> void registerController(Storyboard &storyboard, const char *name) {
    storyboard.registerController(QString::fromLatin1(name), [] { return std::make_unique<Controller>(); });
}
} // namespace

void registerMenuControllers(Storyboard &storyboard) {
    // The strings have to match the names used in the menu description exactly; renaming a class
    // here means changing both.
    registerController<ApplicationMenuController>(storyboard, "ApplicationMenuController");
    registerController<DocumentsMenuController>(storyboard, "DocumentsMenuController");
    registerController<EditMenuController>(storyboard, "EditMenuController");
    registerController<FileMenuController>(storyboard, "FileMenuController");
    registerController<HelpMenuController>(storyboard, "HelpMenuController");
    registerController<RecentDocumentsMenu>(storyboard, "RecentDocumentsMenu");
    registerController<ViewMenuController>(storyboard, "ViewMenuController");
    registerController<WindowMenuController>(storyboard, "WindowMenuController");
}

/*
 * Gives the storyboard a factory for each of the two find controllers, so that a controller is
 * built when its factory runs, not at registration.
 */
#include "find/FindStoryboard.h"

#include "app/AppConst.h"
#include "find/FindMenuController.h"
#include "find/FindWindowController.h"
#include "platform/ui/Storyboard.h"

void registerFindControllers(Storyboard &storyboard) {
    storyboard.registerController(Const::Storyboard::find,
                                  [] { return std::make_unique<FindWindowController>(); });
    storyboard.registerController(QStringLiteral("FindMenuController"),
                                  [] { return std::make_unique<FindMenuController>(); });
}

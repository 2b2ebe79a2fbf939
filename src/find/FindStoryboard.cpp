#include "find/FindStoryboard.h"

#include "app/AppConst.h"
#include "find/FindWindowController.h"
#include "platform/ui/Storyboard.h"

void registerFindControllers(Storyboard &storyboard) {
    storyboard.registerController(Const::Storyboard::find,
                                  [] { return std::make_unique<FindWindowController>(); });
}

/*
 * Acts for the application menu, with the update command and its menu item both relying on
 * updater(), so the item shows just when the command can do something.
 */
#include "app/ApplicationMenuController.h"

#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppDelegate.h"
#include "app/UpdateChecking.h"
#include "platform/ui/Application.h"
#include "platform/ui/MenuItem.h"

namespace {
// None without an application, with a delegate of another class, without a checker, or while the
// checker cannot check.
UpdateChecking *updater() {
    Application *application = Application::instance();
    auto *delegate = application ? qobject_cast<AppDelegate *>(application->delegate()) : nullptr;
    UpdateChecking *checking = delegate ? delegate->updateChecking() : nullptr;
    return checking && checking->canCheckForUpdates() ? checking : nullptr;
}
} // namespace

void ApplicationMenuController::preferences(QObject *) {
    app().showSingleInstanceWindow(&App::preferencesWindowController, Const::Storyboard::preferences);
}

void ApplicationMenuController::checkForUpdates(QObject *) {
    if (UpdateChecking *checking = updater())
        checking->checkForUpdates();
}

bool ApplicationMenuController::validateMenuItem(MenuItem *item) {
    if (item->action() != QLatin1String("checkForUpdates:")) {
        // Shown again explicitly, since validation may have hidden the item earlier.
        item->setHidden(false);
        return true;
    }
    const bool available = updater();
    item->setHidden(!available);
    return available;
}

/*
 * Creates the window around the tab controller, then titles it and restores the stored tab. The
 * base class receives a reference to the app object's field for this controller.
 */
#include "preferences/PreferencesWindowController.h"

#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppPrefs.h"
#include "pavisk/Defaults.h"
#include "platform/core/Localized.h"
#include "platform/ui/Window.h"
#include "preferences/PreferencesTabViewController.h"

PreferencesWindowController::PreferencesWindowController(QObject *parent)
    : SingleInstanceWindowController(app().preferencesWindowController, Const::Storyboard::preferences,
                                     parent) {
    setWindowFrameAutosaveName(QStringLiteral("PreferencesWindow"));
}

// Null while there is no content controller or when it is of another type, so callers check the
// result.
PreferencesTabViewController *PreferencesWindowController::tabViewController() const {
    return qobject_cast<PreferencesTabViewController *>(contentViewController());
}

void PreferencesWindowController::loadWindow() {
    auto window = std::make_unique<Window>();
    window->setContentViewController(std::make_unique<PreferencesTabViewController>());
    window->setFrame(QRect(160, 120, 620, 560));
    setWindow(std::move(window));
}

void PreferencesWindowController::windowDidLoad() {
    SingleInstanceWindowController::windowDidLoad();
    if (Window *shown = window())
        shown->setTitle(LString(QStringLiteral("Preferences")));
    if (PreferencesTabViewController *tabs = tabViewController()) {
        // The stored tab is chosen before tab changes are recorded, so opening keeps it.
        tabs->setSelectedTabViewItemIndex(Defaults().integerForKey(Prefs::preferencesTab));
        // A stored index outside the tabs, such as 7, shows the first tab but stays stored until
        // the user changes tabs.
        tabs->startRecordingTabs();
    }
}

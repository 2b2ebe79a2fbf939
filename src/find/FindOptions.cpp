/*
 * Reads the switches from the user defaults on each call; the result is a snapshot that later
 * setting changes do not touch.
 */
#include "find/FindOptions.h"

#include "app/AppPrefs.h"
#include "pavisk/Defaults.h"

FindOptions FindOptions::fromDefaults() {
    FindOptions options;
    options.ignoreCase = Defaults().boolForKey(Prefs::AdvancedFind::ignoreCase);
    options.regularExpression = Defaults().boolForKey(Prefs::AdvancedFind::useRegularExpressions);
    options.onlyInSelection = Defaults().boolForKey(Prefs::AdvancedFind::onlyInSelection);
    return options;
}

/*
 * Registers the factory for the preferences window and the named value transformers its controls
 * look up.
 */
#include "preferences/PreferencesStoryboard.h"

#include "app/AppConst.h"
#include "pavisk/ValueTransformer.h"
#include "platform/ui/Storyboard.h"
#include "preferences/PreferencesWindowController.h"

void registerPreferencesControllers(Storyboard &storyboard) {
    // SettingsBinding looks a transformer up by name at the moment a control is bound and keeps
    // that pointer, so registration has to precede loading a pane.
    ValueTransformer::setValueTransformer(std::make_unique<FontTransformer>(),
                                          QStringLiteral("FontTransformer"));
    ValueTransformer::setValueTransformer(std::make_unique<FontStringTransformer>(),
                                          QStringLiteral("FontStringTransformer"));
    ValueTransformer::setValueTransformer(std::make_unique<ColorWellTransformer>(),
                                          QStringLiteral("ColorWellTransformer"));
    storyboard.registerController(Const::Storyboard::preferences,
                                  [] { return std::make_unique<PreferencesWindowController>(); });
}

#pragma once

class Storyboard;

// The preferences window ("Preferences"), and the value transformers its bindings use
// ("FontTransformer", "FontStringTransformer", "ColorWellTransformer").
void registerPreferencesControllers(Storyboard &storyboard);

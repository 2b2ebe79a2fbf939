#pragma once

// Panes of the preferences window (the values of the "PreferencesTab" setting).
enum class PreferencesTab : int {
    general = 0,
    themes = 1,
    advanced = 2,
};

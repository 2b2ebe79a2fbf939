#pragma once

#include <QString>

class QWidget;

// Binds a control to the setting named by its "settingsKey" property, both ways: the control
// shows the stored value (and follows every later store of the key, by anyone), and what the user
// does to it is stored. Check boxes hold Booleans; line edits hold strings, or integers or doubles
// when their "settingsType" property says "integer" or "double" (typed text that is no number is
// not stored); combo boxes store the data of the chosen item as an integer; push buttons are
// colour wells, showing the colour and picking a new one in the colour dialog. A control with a
// "valueTransformer" property passes through the transformer of that name.
namespace SettingsBinding {

inline constexpr const char *keyProperty = "settingsKey";
inline constexpr const char *typeProperty = "settingsType";
inline constexpr const char *transformerProperty = "valueTransformer";

// `control` with its key set; returns it.
template <typename Control> Control *keyed(Control *control, const QString &key, const char *type = nullptr) {
    control->setProperty(keyProperty, key);
    if (type)
        control->setProperty(typeProperty, QString::fromLatin1(type));
    return control;
}

void bind(QWidget *control);

} // namespace SettingsBinding

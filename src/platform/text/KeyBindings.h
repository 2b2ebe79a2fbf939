#pragma once

#include <QByteArray>
#include <Qt>

// The standard key bindings of a text view: a key with its modifiers names an action method
// ("moveWordLeft:"), which the view performs with doCommandBySelector. Keys without a binding
// that produce text are typed instead.
class KeyBindings {
public:
    // The action bound to key with modifiers (the keypad modifier is ignored); empty when none.
    static QByteArray selectorForKey(int key, Qt::KeyboardModifiers modifiers);
};

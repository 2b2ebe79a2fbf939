#pragma once

class MenuItem;

// Implemented by a responder that decides whether the menu items sending its actions are enabled.
// Asked when a menu is about to show and again just before a key equivalent fires.
class MenuItemValidation {
public:
    virtual bool validateMenuItem(MenuItem *item) = 0;

protected:
    ~MenuItemValidation() = default;
};

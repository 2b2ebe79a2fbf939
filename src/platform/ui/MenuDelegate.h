#pragma once

class Menu;

// Told just before a menu shows (or its key equivalents are looked up), so it can rebuild its items.
class MenuDelegate {
public:
    virtual void menuNeedsUpdate(Menu *menu) = 0;

protected:
    ~MenuDelegate() = default;
};

#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class Menu;

// Builds a menu from its description in JSON: an object with "title" and "items"; each item has
// "title", and optionally "action", "key" (portable text with Ctrl, Shift, Alt, e.g. "Ctrl+S"),
// "tag", "state" ("on", "off", "mixed"), "hidden", "enabled" and "submenu" (a menu object), or is
// {"separator": true}. Titles are localised. Broken parts are skipped with a warning.
class MenuDescription {
public:
    static std::unique_ptr<Menu> fromJson(const QByteArray &json);
    // None when the file cannot be read or is not a JSON object.
    static std::unique_ptr<Menu> fromFile(const QString &path);
};

#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class Menu;
class QObject;

// Builds a menu from its description in JSON: an object with "title" and "items"; each item has
// "title", and optionally "action", "target" (the name of an object), "key" (portable text with
// Ctrl, Shift, Alt, e.g. "Ctrl+S"), "alternateKey" (a second key for the same item), "tag", "state" ("on",
// "off", "mixed"), "hidden", "enabled" and "submenu" (a menu object), or is {"separator": true}. A menu may
// name its "delegate" object and an "outlet" ("Object.property") that receives the menu. Objects are found by
// name through the resolver given; a name it does not know leaves the item without target (the responder
// chain answers it). Titles are localised, and an "&" in them marks the mnemonic ("&&" a literal one). Broken
// parts are skipped with a warning.
class MenuDescription {
public:
    using ObjectResolver = std::function<QObject *(const QString &name)>;

    static std::unique_ptr<Menu> fromJson(const QByteArray &json, const ObjectResolver &objects = {});
    // None when the file cannot be read or is not a JSON object.
    static std::unique_ptr<Menu> fromFile(const QString &path, const ObjectResolver &objects = {});
};

/*
 * Turns a JSON menu description into a tree of Menu and MenuItem objects. fromFile() reads the
 * bytes and hands them to fromJson(), which checks that the root is an object and starts
 * buildMenu(); that calls itself for submenus. One item budget is passed by reference through the
 * whole recursion, so it limits the tree and not a single menu. Delegates, targets and outlets are
 * looked up by name through the caller's resolver while the menu is built.
 */
#include "platform/ui/MenuDescription.h"

#include "platform/core/Localized.h"
#include "platform/files/FileReader.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

namespace {
// The root menu has depth 0, so menus at depths 0 to 7 are built and one at depth 8 is skipped.
constexpr int maximumDepth = 8;
constexpr int maximumItems = 2000;

// An empty std::function throws when called, so having no resolver counts as having one that knows
// no names.
QObject *objectNamed(const QString &name, const MenuDescription::ObjectResolver &objects) {
    if (name.isEmpty() || !objects)
        return nullptr;
    return objects(name);
}

// "Object.property" set to the menu, as an interface file connects an outlet.
void connectOutlet(Menu *menu, const QString &outlet, const MenuDescription::ObjectResolver &objects) {
    // The first dot splits the outlet: "App.mainMenu" gives the object "App" and the property
    // "mainMenu". Without a dot the index is -1, with a leading one 0, and neither names an
    // object.
    const int dot = outlet.indexOf(QLatin1Char('.'));
    QObject *object = dot > 0 ? objectNamed(outlet.left(dot), objects) : nullptr;
    if (!object || !object->setProperty(outlet.mid(dot + 1).toLatin1().constData(),
                                        QVariant::fromValue(static_cast<QObject *>(menu))))
        qWarning("Menu description: the outlet %s is not connected", qPrintable(outlet));
}

std::unique_ptr<Menu> buildMenu(const QJsonObject &description, int depth, int &budget,
                                const MenuDescription::ObjectResolver &objects) {
    auto menu = std::make_unique<Menu>(LString(description.value(QStringLiteral("title")).toString()));
    if (QObject *delegate = objectNamed(description.value(QStringLiteral("delegate")).toString(), objects))
        menu->setDelegate(delegate);
    const QString outlet = description.value(QStringLiteral("outlet")).toString();
    if (!outlet.isEmpty())
        connectOutlet(menu.get(), outlet, objects);
    for (const QJsonValue &value : description.value(QStringLiteral("items")).toArray()) {
        // Counted before the entry is looked at, so separators and skipped entries use up the
        // budget too.
        if (--budget < 0) {
            qWarning("Menu description: more than %d items, the rest is skipped", maximumItems);
            break;
        }
        const QJsonObject entry = value.toObject();
        if (entry.value(QStringLiteral("separator")).toBool()) {
            menu->addItem(MenuItem::separatorItem());
            continue;
        }
        const QString title = entry.value(QStringLiteral("title")).toString();
        if (title.isEmpty()) {
            qWarning("Menu description: an item without a title is skipped");
            continue;
        }
        const QKeySequence key = QKeySequence::fromString(entry.value(QStringLiteral("key")).toString(),
                                                          QKeySequence::PortableText);
        MenuItem *item = menu->addItem({}, entry.value(QStringLiteral("action")).toString(), key);
        // setTitle() would double each "&"; here it has to stay a mnemonic mark.
        item->setTitleWithMnemonic(LString(title));
        if (const QString alternate = entry.value(QStringLiteral("alternateKey")).toString();
            !alternate.isEmpty())
            item->setAlternateKeyEquivalent(QKeySequence::fromString(alternate, QKeySequence::PortableText));
        item->setTarget(objectNamed(entry.value(QStringLiteral("target")).toString(), objects));
        item->setTag(qint64(entry.value(QStringLiteral("tag")).toDouble()));
        const QString state = entry.value(QStringLiteral("state")).toString();
        // Any other text, or none, gives off.
        item->setState(state == QLatin1String("on")      ? MenuItem::State::on
                       : state == QLatin1String("mixed") ? MenuItem::State::mixed
                                                         : MenuItem::State::off);
        item->setHidden(entry.value(QStringLiteral("hidden")).toBool());
        // Enabled unless the entry says otherwise; with autoenabling on, MenuItem::validate()
        // later overwrites this value.
        item->setEnabled(entry.value(QStringLiteral("enabled")).toBool(true));
        const QJsonValue submenu = entry.value(QStringLiteral("submenu"));
        if (submenu.isObject()) {
            // The item itself stays in the menu, only without its submenu.
            if (depth + 1 >= maximumDepth) {
                qWarning("Menu description: menus nested deeper than %d are skipped", maximumDepth);
                continue;
            }
            QJsonObject sub = submenu.toObject();
            // A submenu without a title takes the item's raw one, which the recursive call then
            // localises.
            if (!sub.contains(QStringLiteral("title")))
                sub.insert(QStringLiteral("title"), title);
            item->setSubmenu(buildMenu(sub, depth + 1, budget, objects));
        }
    }
    return menu;
}
} // namespace

std::unique_ptr<Menu> MenuDescription::fromJson(const QByteArray &json, const ObjectResolver &objects) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (!document.isObject()) {
        qWarning("Menu description: %s", qPrintable(error.errorString()));
        return nullptr;
    }
    int budget = maximumItems;
    return buildMenu(document.object(), 0, budget, objects);
}

std::unique_ptr<Menu> MenuDescription::fromFile(const QString &path, const ObjectResolver &objects) {
    const FileResult<QByteArray> read = FileReader::readAll(path);
    if (!read) {
        qWarning("Menu description: %s", qPrintable(read.error().message()));
        return nullptr;
    }
    return fromJson(read.value(), objects);
}

#include "platform/ui/MenuDescription.h"

#include "platform/core/Localized.h"
#include "platform/files/FileReader.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
constexpr int maximumDepth = 8;
constexpr int maximumItems = 2000;

std::unique_ptr<Menu> buildMenu(const QJsonObject &description, int depth, int &budget) {
    auto menu = std::make_unique<Menu>(LString(description.value(QStringLiteral("title")).toString()));
    for (const QJsonValue &value : description.value(QStringLiteral("items")).toArray()) {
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
        MenuItem *item = menu->addItem(LString(title), entry.value(QStringLiteral("action")).toString(), key);
        item->setTag(qint64(entry.value(QStringLiteral("tag")).toDouble()));
        const QString state = entry.value(QStringLiteral("state")).toString();
        item->setState(state == QLatin1String("on")      ? MenuItem::State::on
                       : state == QLatin1String("mixed") ? MenuItem::State::mixed
                                                         : MenuItem::State::off);
        item->setHidden(entry.value(QStringLiteral("hidden")).toBool());
        item->setEnabled(entry.value(QStringLiteral("enabled")).toBool(true));
        const QJsonValue submenu = entry.value(QStringLiteral("submenu"));
        if (submenu.isObject()) {
            if (depth + 1 >= maximumDepth) {
                qWarning("Menu description: menus nested deeper than %d are skipped", maximumDepth);
                continue;
            }
            QJsonObject sub = submenu.toObject();
            if (!sub.contains(QStringLiteral("title")))
                sub.insert(QStringLiteral("title"), title);
            item->setSubmenu(buildMenu(sub, depth + 1, budget));
        }
    }
    return menu;
}
} // namespace

std::unique_ptr<Menu> MenuDescription::fromJson(const QByteArray &json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (!document.isObject()) {
        qWarning("Menu description: %s", qPrintable(error.errorString()));
        return nullptr;
    }
    int budget = maximumItems;
    return buildMenu(document.object(), 0, budget);
}

std::unique_ptr<Menu> MenuDescription::fromFile(const QString &path) {
    const FileResult<QByteArray> read = FileReader::readAll(path);
    if (!read) {
        qWarning("Menu description: %s", qPrintable(read.error().message()));
        return nullptr;
    }
    return fromJson(read.value());
}

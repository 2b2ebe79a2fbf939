/*
 * Fills the top of a menu with recent files each time the menu is about to show, and leaves its
 * other items in place. The URL to open travels in each item's represented object, so choosing an
 * item needs no lookup in the list. The number of items made is kept in m_shown, by which
 * validation enables the clear item.
 */
#include "platform/ui/RecentDocumentsMenu.h"

#include "platform/ui/DocumentController.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QUrl>

namespace {
const QString openAction = QStringLiteral("openRecentDocument:");
const QString clearAction = QStringLiteral("clearRecentDocuments:");
} // namespace

void RecentDocumentsMenu::setMenu(Menu *menu) {
    // Without this the former menu would go on triggering rebuilds of the new one.
    if (m_menu)
        disconnect(m_menu->qMenu(), nullptr, this, nullptr);
    m_menu = menu;
    // After the menu's own update, which validates what was there before.
    if (m_menu)
        connect(m_menu->qMenu(), &QMenu::aboutToShow, this, &RecentDocumentsMenu::rebuild);
}

void RecentDocumentsMenu::rebuild() {
    if (!m_menu)
        return;
    // Own items are known by their action and own separators by tag 1; other separators stay.
    for (MenuItem *item : m_menu->items())
        if (item->action() == openAction || (item->isSeparatorItem() && item->tag() == 1))
            m_menu->removeItem(item);
    QList<QUrl> existing;
    for (const QUrl &url : DocumentController::shared().recentDocumentURLs())
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            existing.append(url);
    QHash<QString, int> sameName;
    for (const QUrl &url : existing)
        ++sameName[url.fileName()];
    int index = 0;
    for (const QUrl &url : existing) {
        const QFileInfo file(url.toLocalFile());
        const QString title = sameName.value(url.fileName()) > 1
                                  ? file.fileName() + QStringLiteral(" \u2014 ") + file.dir().dirName()
                                  : file.fileName();
        auto item = std::make_unique<MenuItem>(title, openAction);
        item->setTarget(this);
        item->setRepresentedObject(url);
        item->setToolTip(QDir::toNativeSeparators(file.filePath()));
        m_menu->insertItem(std::move(item), index++);
    }
    if (index > 0) {
        auto separator = MenuItem::separatorItem();
        separator->setTag(1); // ours, made with the items
        m_menu->insertItem(std::move(separator), index);
    }
    // Must be set before update(), whose validation reads it.
    m_shown = index;
    for (MenuItem *item : m_menu->items())
        if (item->action() == clearAction)
            item->setTarget(this);
    m_menu->update();
}

void RecentDocumentsMenu::openRecentDocument(QObject *sender) {
    // A sender that is no MenuItem, or carries no URL, gives an invalid URL and opens nothing.
    auto *item = qobject_cast<MenuItem *>(sender);
    const QUrl url = item ? item->representedObject().toUrl() : QUrl();
    if (url.isValid())
        DocumentController::shared().openDocumentsWithContentsOfURLs({url});
}

void RecentDocumentsMenu::clearRecentDocuments(QObject *) {
    DocumentController::shared().clearRecentDocuments(nullptr);
    rebuild();
}

bool RecentDocumentsMenu::validateMenuItem(MenuItem *item) {
    return item->action() != clearAction || m_shown > 0;
}

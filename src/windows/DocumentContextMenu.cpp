/*
 * Fills a context menu with one document's title and commands. Which items appear is settled while
 * the menu is built, but each command looks at its document again when chosen and then invokes the
 * action on it by name.
 */
#include "windows/DocumentContextMenu.h"

#include "app/App.h"
#include "app/FileMenuController.h"
#include "documents/Document.h"
#include "pavisk/FolderPath.h"
#include "pavisk/MenuItemClosure.h"
#include "platform/core/Localized.h"
#include "platform/text/AttributeName.h"
#include "platform/ui/Action.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"

#include <QAction>
#include <QFont>

void DocumentContextMenu::addTitle(Menu *menu, const Documents::Document *document) {
    MenuItem *title = menu->addItem(document->displayName(), QString());
    title->qAction()->setFont(
        app().contextualMenuTitleAttributes().value(AttributeName::font).value<QFont>());
    menu->addItem(MenuItem::separatorItem());
}

void DocumentContextMenu::addCommands(Menu *menu, const QPointer<Documents::Document> &document) {
    // The closure copies the QPointer, which turns null once the document is deleted, so an item
    // chosen after that does nothing. Of the action name it keeps just the pointer, so pass string
    // literals or other text that outlives the menu.
    const auto send = [document](const char *action) {
        return [document, action](MenuItem *item) {
            if (document)
                Action::invoke(document, QString::fromLatin1(action), item);
        };
    };
    menu->addItem(MenuItemClosure::item(LString(QStringLiteral("Info")), send("showInfo:")));
    if (document && !document->fileURL().isEmpty() && !FolderPath::isUbiquitous(document->fileURL()))
        menu->addItem(
            MenuItemClosure::item(LString(QStringLiteral("Show in File Manager")), send("revealInFinder:")));
    // The File menu's Preview: the file in its default application.
    bool available = false;
    const QString previewTitle = FileMenuController::externalPreviewTitle(document, &available);
    if (available)
        menu->addItem(MenuItemClosure::item(previewTitle, send("previewExternal:")));
    else
        menu->addItem(previewTitle, QString()); // no action: validated disabled
    menu->addItem(MenuItemClosure::item(LString(QStringLiteral("Quick Look")), send("showQuickLook:")));
}

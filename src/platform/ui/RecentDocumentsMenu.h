#pragma once

#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemValidation.h"

#include <QObject>
#include <QPointer>

// Fills the File menu's Open Recent submenu from the shared document controller's recent
// documents each time it opens: newest first, files that no longer exist left out, each titled by
// its name (with its folder's name where two share one) and showing its path as tool tip, then a
// separator and the submenu's own items (Clear Menu), which are kept. Rebuilt only when the menu
// opens, not when key equivalents are looked up: the list is read from the desktop's file.
class RecentDocumentsMenu final : public QObject, public MenuItemValidation {
    Q_OBJECT
    // The Open Recent submenu, connected by the main menu's description.
    Q_PROPERTY(Menu *menu READ menu WRITE setMenu)

public:
    Menu *menu() const { return m_menu; }
    void setMenu(Menu *menu);

    // Makes the items anew and validates them.
    void rebuild();

    // The sender's represented object is the file URL to open.
    Q_INVOKABLE void openRecentDocument(QObject *sender);
    Q_INVOKABLE void clearRecentDocuments(QObject *sender);
    // Clear Menu is enabled while there is something to clear.
    bool validateMenuItem(MenuItem *item) override;

private:
    QPointer<Menu> m_menu;
    int m_shown = 0; // recent items made by the last rebuild
};

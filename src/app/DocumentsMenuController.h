#pragma once

#include "platform/ui/Menu.h"
#include "platform/ui/MenuDelegate.h"
#include "platform/ui/MenuItemValidation.h"

#include <QObject>
#include <QPointer>

// The Documents menu's delegate and target: one item for every open document, in the user's sort
// order, the first nine with Ctrl+1...9, beside the previous and next document commands. The
// items are rebuilt whenever the document list, a document's name or the sort order changes, so
// that their key equivalents work before the menu is first opened.
class DocumentsMenuController final : public QObject, public MenuDelegate, public MenuItemValidation {
    Q_OBJECT
    // Connected by the main menu's description; without it no document items are made.
    Q_PROPERTY(Menu *documentsMenu READ documentsMenu WRITE setDocumentsMenu)

public:
    DocumentsMenuController();

    Menu *documentsMenu() const { return m_documentsMenu; }
    void setDocumentsMenu(Menu *menu);

    void menuNeedsUpdate(Menu *menu) override;
    void buildDocumentsMenu();
    bool validateMenuItem(MenuItem *item) override;

    Q_INVOKABLE void previousDocument(QObject *sender);
    Q_INVOKABLE void nextDocument(QObject *sender);
    // The sender is a document item, tagged with its document's place in the sorted list.
    Q_INVOKABLE void changeSelectedDocument(QObject *sender);

private:
    QPointer<Menu> m_documentsMenu;
};

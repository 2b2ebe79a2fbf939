#pragma once

#include "platform/ui/Menu.h"
#include "platform/ui/MenuDelegate.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ToolbarItem.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QStringList>

class DocumentWindowController;
namespace Documents {
class Document;
}

// The toolbar of a document window: its delegate, and the target of its items, whose actions
// carry out the command for the window's own document (never through the responder chain, so the
// main menu's commands of the same names stay the menus'). Without a document an action does
// nothing. The find, preview and Quick Look items are disabled while their windows cannot be
// made.
class DocumentWindowToolbar final : public QObject,
                                    public ToolbarDelegate,
                                    public ToolbarItemValidation,
                                    public MenuDelegate {
    Q_OBJECT

public:
    explicit DocumentWindowToolbar(DocumentWindowController *controller);

    static inline const QString identifier = QStringLiteral("DocumentWindowToolbar");
    // The item of each identifier of the window's own, in the order of the table of items.
    static QStringList ownItemIdentifiers();
    static QIcon imageForItemIdentifier(const QString &identifier);

    QStringList toolbarAllowedItemIdentifiers(Toolbar *toolbar) override;
    QStringList toolbarDefaultItemIdentifiers(Toolbar *toolbar) override;
    std::unique_ptr<ToolbarItem> toolbarItemForItemIdentifier(Toolbar *toolbar, const QString &identifier,
                                                              bool willBeInsertedIntoToolbar) override;
    bool validateToolbarItem(ToolbarItem *item) override;
    // The Functions item's menu form.
    void menuNeedsUpdate(Menu *menu) override;

    Q_INVOKABLE void share(QObject *sender);
    Q_INVOKABLE void saveDocument(QObject *sender);
    Q_INVOKABLE void showQuickLook(QObject *sender);
    Q_INVOKABLE void preview(QObject *sender);
    Q_INVOKABLE void showInfo(QObject *sender);
    Q_INVOKABLE void close(QObject *sender);
    Q_INVOKABLE void advancedFind(QObject *sender);
    Q_INVOKABLE void functions(QObject *sender);
    // "new:" is a keyword here: the New item sends "newDocument:".
    Q_INVOKABLE void newDocument(QObject *sender);
    Q_INVOKABLE void open(QObject *sender);
    Q_INVOKABLE void sidebar(QObject *sender);
    Q_INVOKABLE void tabBar(QObject *sender);

    // The menu the Functions item pops up, while it is open.
    Menu *functionsMenu() const { return m_functionsMenu.get(); }

private:
    Documents::Document *document() const;

    QPointer<DocumentWindowController> m_controller;
    std::unique_ptr<Menu> m_functionsMenu;
};

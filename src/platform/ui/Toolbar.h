#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolBar>
#include <memory>
#include <vector>

class Toolbar;
class ToolbarItem;

// Names the items a toolbar may hold and holds by default, and makes each on request.
class ToolbarDelegate {
public:
    virtual QStringList toolbarAllowedItemIdentifiers(Toolbar *toolbar) = 0;
    virtual QStringList toolbarDefaultItemIdentifiers(Toolbar *toolbar) = 0;
    // None for an identifier the delegate does not make (the standard items are the toolbar's).
    virtual std::unique_ptr<ToolbarItem> toolbarItemForItemIdentifier(Toolbar *toolbar,
                                                                      const QString &identifier,
                                                                      bool willBeInsertedIntoToolbar) = 0;

protected:
    ~ToolbarDelegate() = default;
};

// A window's toolbar: the delegate's items in order, shown as buttons with icons and labels above
// the window's accessory views. Items are validated when the window becomes key and after every
// action. The user customises the items in a palette (the toolbar's context menu, or
// runCustomizationPalette); with autosaving on, the items are stored under the toolbar's
// identifier and every toolbar of that identifier follows. Owned by its window.
class Toolbar final : public QObject {
    Q_OBJECT

public:
    explicit Toolbar(const QString &identifier);
    ~Toolbar() override;

    QString identifier() const { return m_identifier; }
    ToolbarDelegate *delegate() const { return m_delegate; }
    // Builds the items at once: the stored ones while autosaving, else the defaults.
    void setDelegate(ToolbarDelegate *delegate);

    // Stores the items under "NSToolbar Configuration <identifier>" in the user defaults, as
    // "TB Item Identifiers"; turning it on takes the stored items when there are any.
    bool autosavesConfiguration() const noexcept { return m_autosaves; }
    void setAutosavesConfiguration(bool autosaves);

    QStringList allowedItemIdentifiers();
    QStringList defaultItemIdentifiers();
    QStringList itemIdentifiers() const;
    // Rebuilds the items; identifiers that are not allowed, and repeats of any item but spaces
    // and separators, are left out. Stored and passed on to the toolbars of the same identifier.
    void setItemIdentifiers(const QStringList &identifiers);
    // Spaces and separators may stand in the toolbar more than once.
    static bool mayRepeat(const QString &identifier);
    // A new item of the identifier: the delegate's, else a standard one; none for others.
    std::unique_ptr<ToolbarItem> makeItem(const QString &identifier, bool willBeInserted);
    // Opens the palette, modal to `parent`, and returns; Done applies what the user arranged.
    void runCustomizationPalette(QWidget *parent);

    std::vector<ToolbarItem *> items() const;
    // The visible item with this identifier, or none.
    ToolbarItem *itemWithIdentifier(const QString &identifier) const;
    bool isVisible() const noexcept { return m_visible; }
    void setVisible(bool visible);
    void validateVisibleItems();

    QToolBar *widget() const { return m_widget; }

private:
    void insertItem(std::unique_ptr<ToolbarItem> item);
    void buildItems(const QStringList &identifiers);
    QStringList allowedOf(const QStringList &identifiers);
    QString configurationKey() const;

    QString m_identifier;
    bool m_autosaves = false;
    ToolbarDelegate *m_delegate = nullptr;
    std::vector<std::unique_ptr<ToolbarItem>> m_items;
    // Owned; its window's widget holds it while it is shown.
    QPointer<QToolBar> m_widget;
    bool m_visible = true;
};

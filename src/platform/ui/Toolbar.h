#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QToolBar>
#include <QStringList>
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

// A window's toolbar: the delegate's default items in order, shown as buttons with icons and
// labels above the window's accessory views. Items are validated when the window becomes key
// and after every action. This desktop offers no customisation palette: the items are the
// defaults. Owned by its window.
class Toolbar final : public QObject {
    Q_OBJECT

public:
    explicit Toolbar(const QString &identifier);
    ~Toolbar() override;

    QString identifier() const { return m_identifier; }
    ToolbarDelegate *delegate() const { return m_delegate; }
    // Builds the default items at once.
    void setDelegate(ToolbarDelegate *delegate);

    std::vector<ToolbarItem *> items() const;
    // The visible item with this identifier, or none.
    ToolbarItem *itemWithIdentifier(const QString &identifier) const;
    bool isVisible() const noexcept { return m_visible; }
    void setVisible(bool visible);
    void validateVisibleItems();

    QToolBar *widget() const { return m_widget; }

private:
    void insertItem(std::unique_ptr<ToolbarItem> item);

    QString m_identifier;
    ToolbarDelegate *m_delegate = nullptr;
    std::vector<std::unique_ptr<ToolbarItem>> m_items;
    // Owned; its window's widget holds it while it is shown.
    QPointer<QToolBar> m_widget;
    bool m_visible = true;
};

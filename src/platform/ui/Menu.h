#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class MenuItem;
class QMenu;

// A list of items shown as a QMenu. Before it shows, its delegate may rebuild it and then, with
// autoenablesItems on, every item is validated against the responder chain.
class Menu final : public QObject {
    Q_OBJECT

public:
    explicit Menu(const QString &title = {});
    ~Menu() override;

    QString title() const;
    void setTitle(const QString &title);

    int numberOfItems() const { return int(m_items.size()); }
    MenuItem *itemAtIndex(int index) const;
    int indexOfItem(const MenuItem *item) const;
    MenuItem *itemWithTag(qint64 tag) const;
    MenuItem *itemWithTitle(const QString &title) const;
    std::vector<MenuItem *> items() const;

    MenuItem *addItem(std::unique_ptr<MenuItem> item);
    MenuItem *addItem(const QString &title, const QString &action, const QKeySequence &key = {});
    MenuItem *insertItem(std::unique_ptr<MenuItem> item, int index);
    void removeItem(MenuItem *item);
    void removeItemAtIndex(int index);
    void removeAllItems();

    // The delegate is held weakly; it must also derive from MenuDelegate to be asked.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QObject *delegate() const { return m_delegate; }
    bool autoenablesItems() const noexcept { return m_autoenablesItems; }
    void setAutoenablesItems(bool on) noexcept { m_autoenablesItems = on; }

    // The item whose submenu this is, or none.
    MenuItem *supermenuItem() const { return m_supermenuItem; }

    // Asks the delegate, then validates the items. Run before the menu shows.
    void update();
    // The visible item with this key equivalent, searching submenus depth-first after updating
    // each menu on the way; none when no item has it.
    MenuItem *itemWithKeyEquivalent(const QKeySequence &key);

    QMenu *qMenu() const { return m_qMenu.get(); }

private:
    friend class MenuItem;

    std::unique_ptr<QMenu> m_qMenu;
    std::vector<std::unique_ptr<MenuItem>> m_items;
    QPointer<QObject> m_delegate;
    bool m_autoenablesItems = true;
    MenuItem *m_supermenuItem = nullptr; // the owning item, set by MenuItem::setSubmenu
};

/*
 * Keeps a list of owned items in step with the actions of a QMenu: adding or removing an item
 * changes both, in the same order. When the QMenu is about to show, update() lets the delegate
 * rebuild the list and then validates what is in it. Looking up a key equivalent asks the delegate
 * too, but validates nothing.
 */
#include "platform/ui/Menu.h"

#include "platform/ui/MenuDelegate.h"
#include "platform/ui/MenuItem.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

Menu::Menu(const QString &title)
    : m_qMenu(std::make_unique<QMenu>(title)) {
    connect(m_qMenu.get(), &QMenu::aboutToShow, this, &Menu::update);
}

Menu::~Menu() {
    // Items go before the QMenu so that their actions leave it while it still exists.
    m_items.clear();
}

QString Menu::title() const {
    return m_qMenu->title();
}

void Menu::setTitle(const QString &title) {
    m_qMenu->setTitle(title);
}

// Null for an index out of range, which insertItem() and removeItemAtIndex() rely on.
MenuItem *Menu::itemAtIndex(int index) const {
    return index >= 0 && index < numberOfItems() ? m_items[size_t(index)].get() : nullptr;
}

int Menu::indexOfItem(const MenuItem *item) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == item)
            return int(i);
    return -1;
}

// With duplicate tags the first item wins.
MenuItem *Menu::itemWithTag(qint64 tag) const {
    for (const auto &item : m_items)
        if (item->tag() == tag)
            return item.get();
    return nullptr;
}

MenuItem *Menu::itemWithTitle(const QString &title) const {
    for (const auto &item : m_items)
        if (item->title() == title)
            return item.get();
    return nullptr;
}

// A snapshot of the list: the menu still owns the items, and a pointer dangles once its item is
// removed.
std::vector<MenuItem *> Menu::items() const {
    std::vector<MenuItem *> result;
    for (const auto &item : m_items)
        result.push_back(item.get());
    return result;
}

MenuItem *Menu::addItem(std::unique_ptr<MenuItem> item) {
    return insertItem(std::move(item), numberOfItems());
}

MenuItem *Menu::addItem(const QString &title, const QString &action, const QKeySequence &key) {
    return addItem(std::make_unique<MenuItem>(title, action, key));
}

MenuItem *Menu::insertItem(std::unique_ptr<MenuItem> item, int index) {
    // In a menu of three items, 9 becomes 3 and -2 becomes 0. At 3 there is no item to go before,
    // and inserting before a null action appends.
    index = std::clamp(index, 0, numberOfItems());
    MenuItem *before = itemAtIndex(index);
    m_qMenu->insertAction(before ? before->qAction() : nullptr, item->qAction());
    item->m_menu = this;
    m_items.insert(m_items.begin() + index, std::move(item));
    // Read back from the list, since `item` was moved from.
    return m_items[size_t(index)].get();
}

void Menu::removeItem(MenuItem *item) {
    // An item of another menu gives index -1, which removes nothing.
    removeItemAtIndex(indexOfItem(item));
}

void Menu::removeItemAtIndex(int index) {
    if (MenuItem *item = itemAtIndex(index)) {
        // The action leaves the QMenu first, as erasing destroys the item.
        m_qMenu->removeAction(item->qAction());
        m_items.erase(m_items.begin() + index);
    }
}

void Menu::removeAllItems() {
    while (!m_items.empty())
        removeItemAtIndex(numberOfItems() - 1);
}

void Menu::update() {
    // The cast gives null when the delegate is unset, destroyed or no MenuDelegate; validation
    // still follows.
    if (auto *delegate = dynamic_cast<MenuDelegate *>(m_delegate.data()))
        delegate->menuNeedsUpdate(this);
    for (const auto &item : m_items)
        item->validate();
}

MenuItem *Menu::itemWithKeyEquivalent(const QKeySequence &key) {
    // A menu that has not been shown yet may still lack the items its delegate makes, so it is
    // asked before the search.
    if (auto *delegate = dynamic_cast<MenuDelegate *>(m_delegate.data()))
        delegate->menuNeedsUpdate(this);
    for (const auto &item : m_items) {
        // Skips the hidden item's submenu as well.
        if (item->isHidden())
            continue;
        if (item->hasKeyEquivalent(key))
            return item.get();
        if (item->submenu())
            if (MenuItem *found = item->submenu()->itemWithKeyEquivalent(key))
                return found;
    }
    return nullptr;
}

#include "platform/ui/Toolbar.h"

#include "platform/core/Localized.h"
#include "platform/ui/ToolbarItem.h"

#include <QToolBar>
#include <QToolButton>

Toolbar::Toolbar(const QString &identifier)
    : m_identifier(identifier)
    , m_widget(new QToolBar) {
    m_widget->setMovable(false);
    m_widget->setFloatable(false);
    m_widget->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_widget->setIconSize(QSize(24, 24));
    m_widget->setAccessibleName(LString("Toolbar"));
}

Toolbar::~Toolbar() {
    // The items' views belong to the toolbar widget, which goes first.
    delete m_widget.data();
    m_items.clear();
}

void Toolbar::setDelegate(ToolbarDelegate *delegate) {
    m_delegate = delegate;
    m_widget->clear();
    m_items.clear();
    if (!delegate)
        return;
    for (const QString &identifier : delegate->toolbarDefaultItemIdentifiers(this)) {
        std::unique_ptr<ToolbarItem> item = delegate->toolbarItemForItemIdentifier(this, identifier, true);
        if (!item)
            item = ToolbarItem::standardItem(identifier);
        if (item)
            insertItem(std::move(item));
    }
    validateVisibleItems();
}

void Toolbar::insertItem(std::unique_ptr<ToolbarItem> item) {
    const QString identifier = item->itemIdentifier();
    if (identifier == ToolbarItem::separatorIdentifier) {
        m_widget->addSeparator();
    } else if (item->isSpace()) {
        auto *space = new QWidget;
        if (identifier == ToolbarItem::flexibleSpaceIdentifier)
            space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        else
            space->setFixedWidth(16);
        m_widget->addWidget(space);
    } else {
        auto *button = new QToolButton;
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setAccessibleName(item->label());
        m_widget->addWidget(button);
        item->setView(button);
        // After the item's own action, which may change what the others can do.
        connect(button, &QToolButton::clicked, this, &Toolbar::validateVisibleItems, Qt::QueuedConnection);
    }
    m_items.push_back(std::move(item));
}

std::vector<ToolbarItem *> Toolbar::items() const {
    std::vector<ToolbarItem *> items;
    for (const auto &item : m_items)
        items.push_back(item.get());
    return items;
}

ToolbarItem *Toolbar::itemWithIdentifier(const QString &identifier) const {
    for (const auto &item : m_items)
        if (item->itemIdentifier() == identifier)
            return item.get();
    return nullptr;
}

void Toolbar::setVisible(bool visible) {
    m_visible = visible;
    m_widget->setVisible(visible);
}

void Toolbar::validateVisibleItems() {
    for (const auto &item : m_items)
        if (!item->isSpace())
            item->validate();
}

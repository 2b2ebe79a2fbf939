/*
 * Fills a QToolBar from a list of item identifiers, taken from the delegate's defaults, the stored
 * configuration or the customization palette. buildItems puts a list into effect: it clears the
 * widget, gets each item from makeItem and adds it through insertItem. With autosaving on,
 * setItemIdentifiers also stores the list and passes it to the live toolbars with the same
 * identifier, while setDelegate reads the stored list back. Without a delegate the toolbar has no
 * items.
 */
#include "platform/ui/Toolbar.h"

#include "platform/core/Localized.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/ToolbarCustomizationPalette.h"
#include "platform/ui/ToolbarItem.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <vector>

namespace {
const QString itemIdentifiersKey = QStringLiteral("TB Item Identifiers");

// Live toolbars, so that a change of one reaches the others of its identifier.
std::vector<Toolbar *> &liveToolbars() {
    // Made on first use, so it exists before the first toolbar enters it.
    static std::vector<Toolbar *> toolbars;
    return toolbars;
}
} // namespace

Toolbar::Toolbar(const QString &identifier)
    : m_identifier(identifier)
    , m_widget(new QToolBar) {
    m_widget->setMovable(false);
    m_widget->setFloatable(false);
    m_widget->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_widget->setIconSize(QSize(24, 24));
    m_widget->setAccessibleName(LString("Toolbar"));
    m_widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_widget, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu;
        QAction *customize = menu.addAction(LString(QStringLiteral("Customize Toolbar…")));
        // The palette needs a delegate to say which items are allowed, so without one the entry is
        // disabled.
        customize->setEnabled(m_delegate != nullptr);
        // A menu closed without a choice returns null, which does not match the entry.
        if (menu.exec(m_widget->mapToGlobal(at)) == customize)
            runCustomizationPalette(m_widget->window());
    });
    liveToolbars().push_back(this);
}

Toolbar::~Toolbar() {
    auto &toolbars = liveToolbars();
    // Leaves the list before anything is torn down, so that other toolbars no longer reach this
    // one.
    toolbars.erase(std::remove(toolbars.begin(), toolbars.end(), this), toolbars.end());
    // The items' views belong to the toolbar widget, which goes first.
    delete m_widget.data();
    m_items.clear();
}

void Toolbar::setDelegate(ToolbarDelegate *delegate) {
    m_delegate = delegate;
    const QStringList stored = m_autosaves ? UserDefaults::standard()
                                                 .dictionaryForKey(configurationKey())
                                                 .value(itemIdentifiersKey)
                                                 .toStringList()
                                           : QStringList();
    // An empty list stands for nothing stored as well as for autosaving turned off; both lead to
    // the defaults.
    buildItems(stored.isEmpty() ? defaultItemIdentifiers() : allowedOf(stored));
}

void Toolbar::setAutosavesConfiguration(bool autosaves) {
    m_autosaves = autosaves;
    // Lets the two setters come in either order: when the delegate was set first, setting it again
    // loads the stored list.
    if (autosaves && m_delegate)
        setDelegate(m_delegate);
}

QString Toolbar::configurationKey() const {
    return QStringLiteral("NSToolbar Configuration ") + m_identifier;
}

QStringList Toolbar::allowedItemIdentifiers() {
    return m_delegate ? m_delegate->toolbarAllowedItemIdentifiers(this) : QStringList();
}

QStringList Toolbar::defaultItemIdentifiers() {
    return m_delegate ? m_delegate->toolbarDefaultItemIdentifiers(this) : QStringList();
}

QStringList Toolbar::itemIdentifiers() const {
    QStringList identifiers;
    for (const auto &item : m_items)
        identifiers << item->itemIdentifier();
    return identifiers;
}

bool Toolbar::mayRepeat(const QString &identifier) {
    return identifier == ToolbarItem::flexibleSpaceIdentifier || identifier == ToolbarItem::spaceIdentifier ||
           identifier == ToolbarItem::separatorIdentifier;
}

// The stored list comes from a file: only what the delegate allows, each item once.
QStringList Toolbar::allowedOf(const QStringList &identifiers) {
    const QStringList allowed = allowedItemIdentifiers();
    QStringList kept;
    // The order is kept. If A, B and the space are allowed, the list A, space, A, space, X becomes
    // A, space, space.
    for (const QString &identifier : identifiers)
        if (allowed.contains(identifier) && (mayRepeat(identifier) || !kept.contains(identifier)))
            kept << identifier;
    return kept;
}

void Toolbar::setItemIdentifiers(const QStringList &identifiers) {
    const QStringList kept = allowedOf(identifiers);
    buildItems(kept);
    if (!m_autosaves)
        return;
    // Stores the filtered list in the shape setDelegate reads: a map with the list under its own
    // key.
    UserDefaults::standard().setObject(QVariantMap{{itemIdentifiersKey, kept}}, configurationKey());
    // The others call buildItems directly, so they neither store the list again nor pass it back.
    // Each filters it by what its own delegate allows.
    for (Toolbar *other : liveToolbars())
        if (other != this && other->m_identifier == m_identifier && other->m_delegate)
            other->buildItems(other->allowedOf(kept));
}

std::unique_ptr<ToolbarItem> Toolbar::makeItem(const QString &identifier, bool willBeInserted) {
    std::unique_ptr<ToolbarItem> item =
        m_delegate ? m_delegate->toolbarItemForItemIdentifier(this, identifier, willBeInserted) : nullptr;
    // The delegate comes first and can so replace a standard item; standardItem is asked only when
    // it gives none. buildItems skips an identifier that yields no item.
    return item ? std::move(item) : ToolbarItem::standardItem(identifier);
}

void Toolbar::buildItems(const QStringList &identifiers) {
    m_widget->clear();
    m_items.clear();
    // Checked after the clearing, so that setting a null delegate empties the toolbar.
    if (!m_delegate)
        return;
    for (const QString &identifier : identifiers)
        if (std::unique_ptr<ToolbarItem> item = makeItem(identifier, true))
            insertItem(std::move(item));
    // Waits until all items are in, so that each is validated against the finished toolbar.
    validateVisibleItems();
}

void Toolbar::runCustomizationPalette(QWidget *parent) {
    if (!m_delegate)
        return;
    auto *palette = new ToolbarCustomizationPalette(*this, parent);
    // open() returns at once, so the dialog outlives this call and deletes itself when it closes.
    palette->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<Toolbar> self(this);
    // The palette's list is applied only on acceptance; closing it otherwise never reaches
    // setItemIdentifiers from here.
    connect(palette, &QDialog::accepted, this, [self, palette] {
        if (self)
            self->setItemIdentifiers(palette->itemIdentifiers());
    });
    palette->open();
}

void Toolbar::insertItem(std::unique_ptr<ToolbarItem> item) {
    const QString identifier = item->itemIdentifier();
    if (identifier == ToolbarItem::separatorIdentifier) {
        m_widget->addSeparator();
    } else if (item->isSpace()) {
        auto *space = new QWidget;
        // A flexible space takes up spare width and pushes the items after it along; a plain one
        // is always 16 wide.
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
        // The menu form: the button's menu arrow opens it, also where the toolbar overflows.
        if (MenuItem *form = item->menuFormRepresentation(); form && form->submenu()) {
            // QToolButton does not take ownership of a menu, so the menu stays with its owner.
            button->setMenu(form->submenu()->qMenu());
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
        // After the item's own action, which may change what the others can do.
        connect(button, &QToolButton::clicked, this, &Toolbar::validateVisibleItems, Qt::QueuedConnection);
    }
    // Spaces and separators are kept as well, so itemIdentifiers returns the whole list in order.
    m_items.push_back(std::move(item));
}

std::vector<ToolbarItem *> Toolbar::items() const {
    // The pointers are borrowed and end with the next buildItems, which destroys the items.
    std::vector<ToolbarItem *> items;
    for (const auto &item : m_items)
        items.push_back(item.get());
    return items;
}

ToolbarItem *Toolbar::itemWithIdentifier(const QString &identifier) const {
    // For an identifier that may repeat, such as a space, this gives the first one.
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

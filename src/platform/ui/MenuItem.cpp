/*
 * Keeps a menu entry's state beside a QAction that shows it, and sends the entry's action when
 * that QAction triggers. Title, keys and check state are kept here and mirrored to the QAction,
 * while visibility, enabling, icon and tool tip live in the QAction alone. perform() runs
 * validate() first, and both find the receiver through ResponderChain::targetForAction(). A
 * submenu is owned by its item; the QAction only points to its QMenu.
 */
#include "platform/ui/MenuItem.h"

#include "platform/ui/Action.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemValidation.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>

MenuItem::MenuItem(const QString &title, const QString &action, const QKeySequence &key)
    : m_action(action)
    , m_qAction(std::make_unique<QAction>()) {
    setTitle(title);
    // The shortcut is shown in the menu but only fires through the key-equivalent filter, which
    // validates first; a widget-scoped shortcut on a menu action never matches by itself.
    m_qAction->setShortcutContext(Qt::WidgetShortcut);
    setKeyEquivalent(key);
    connect(m_qAction.get(), &QAction::triggered, this, [this] { perform(); });
}

MenuItem::~MenuItem() = default;

std::unique_ptr<MenuItem> MenuItem::separatorItem() {
    auto item = std::make_unique<MenuItem>();
    item->m_separator = true;
    item->m_qAction->setSeparator(true);
    return item;
}

void MenuItem::setTitle(const QString &title) {
    m_title = title;
    // QAction reads a single "&" as a mnemonic mark, so "R&D" is passed on as "R&&D" and shown as
    // "R&D".
    m_qAction->setText(QString(title).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void MenuItem::setTitleWithMnemonic(const QString &title) {
    m_qAction->setText(title);
    // The title without its marks: "&Open" is "Open", "Save && Close" is "Save & Close".
    m_title.clear();
    for (int i = 0; i < title.size(); ++i) {
        // In "&&" the first is skipped and the second copied; a lone "&" at the very end has
        // nothing after it and is kept.
        if (title[i] == QLatin1Char('&') && i + 1 < title.size())
            ++i;
        m_title.append(title[i]);
    }
}

void MenuItem::setKeyEquivalent(const QKeySequence &key) {
    m_key = key;
    m_qAction->setShortcut(key);
}

void MenuItem::setAlternateKeyEquivalent(const QKeySequence &key) {
    m_alternateKey = key;
    m_qAction->setShortcuts(m_key.isEmpty() ? QList<QKeySequence>{key} : QList<QKeySequence>{m_key, key});
}

bool MenuItem::hasKeyEquivalent(const QKeySequence &key) const {
    // An empty key would otherwise match an item that has no key set.
    return !key.isEmpty() && (key == m_key || key == m_alternateKey);
}

void MenuItem::setState(State state) {
    m_state = state;
    // A QAction has no third state: mixed is checkable but unchecked, and m_state keeps the
    // difference.
    m_qAction->setCheckable(state != State::off);
    m_qAction->setChecked(state == State::on);
}

bool MenuItem::isHidden() const {
    return !m_qAction->isVisible();
}

void MenuItem::setHidden(bool hidden) {
    m_qAction->setVisible(!hidden);
}

bool MenuItem::isEnabled() const {
    return m_qAction->isEnabled();
}

void MenuItem::setEnabled(bool enabled) {
    m_qAction->setEnabled(enabled);
}

QIcon MenuItem::image() const {
    return m_qAction->icon();
}

void MenuItem::setImage(const QIcon &image) {
    m_qAction->setIcon(image);
}

QString MenuItem::toolTip() const {
    return m_qAction->toolTip();
}

void MenuItem::setToolTip(const QString &toolTip) {
    m_qAction->setToolTip(toolTip);
}

void MenuItem::setSubmenu(std::unique_ptr<Menu> submenu) {
    // The QAction is switched to the new menu before the assignment to m_submenu destroys the old
    // one.
    m_qAction->setMenu(submenu ? submenu->qMenu() : nullptr);
    if (submenu)
        submenu->m_supermenuItem = this;
    m_submenu = std::move(submenu);
}

bool MenuItem::validate() {
    if (m_separator)
        return false;
    if (m_menu && !m_menu->autoenablesItems())
        return isEnabled();
    bool enabled = hasSubmenu();
    if (!m_action.isEmpty()) {
        QObject *target = ResponderChain::targetForAction(m_action, m_target, this);
        enabled = target != nullptr;
        // The cast of a null target gives null, so an item whose action nobody answers stays
        // disabled.
        if (auto *validation = dynamic_cast<MenuItemValidation *>(target))
            enabled = validation->validateMenuItem(this);
    }
    setEnabled(enabled);
    return enabled;
}

bool MenuItem::perform() {
    if (m_action.isEmpty() || !validate())
        return false;
    QPointer<MenuItem> self(this);
    // Looked up again, since validateMenuItem() may have changed who answers.
    QObject *target = ResponderChain::targetForAction(m_action, m_target, this);
    return target && Action::invoke(target, m_action, self);
}

/*
 * Keeps a toolbar item's state apart from the button that shows it, so an item can be set up
 * before it has a view. Setters for visible properties store the value and then push the whole
 * state to the button through updateView. A click runs perform, which validates again before it
 * sends the action.
 */
#include "platform/ui/ToolbarItem.h"

#include "platform/core/Localized.h"
#include "platform/ui/Action.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/ResponderChain.h"

#include <QStyle>
#include <QToolButton>

ToolbarItem::ToolbarItem(const QString &identifier)
    : m_identifier(identifier) {}

// Defined here because destroying the owned MenuItem needs its complete type, which the header
// only forward-declares.
ToolbarItem::~ToolbarItem() = default;

std::unique_ptr<ToolbarItem> ToolbarItem::standardItem(const QString &identifier) {
    if (identifier != flexibleSpaceIdentifier && identifier != spaceIdentifier &&
        identifier != separatorIdentifier && identifier != printIdentifier)
        return nullptr;
    auto item = std::make_unique<ToolbarItem>(identifier);
    if (identifier == printIdentifier) {
        item->setLabel(LString(QStringLiteral("Print")));
        item->setImage(QIcon::fromTheme(QStringLiteral("document-print")));
        item->setAction(QStringLiteral("printDocument:"));
    }
    return item;
}

bool ToolbarItem::isSpace() const {
    return m_identifier == flexibleSpaceIdentifier || m_identifier == spaceIdentifier ||
           m_identifier == separatorIdentifier;
}

void ToolbarItem::setLabel(const QString &label) {
    m_label = label;
    updateView();
}

void ToolbarItem::setImage(const QIcon &image) {
    m_image = image;
    updateView();
}

void ToolbarItem::setEnabled(bool enabled) {
    m_enabled = enabled;
    updateView();
}

void ToolbarItem::setViewSize(const QSize &size) {
    m_viewSize = size;
    updateView();
}

void ToolbarItem::setMenuFormRepresentation(std::unique_ptr<MenuItem> item) {
    m_menuForm = std::move(item);
}

void ToolbarItem::setView(QToolButton *view) {
    m_view = view;
    if (view)
        connect(view, &QToolButton::clicked, this, [this] { perform(); });
    // Gives the new button whatever was set while there was no view.
    updateView();
}

void ToolbarItem::updateView() {
    if (!m_view)
        return;
    m_view->setText(m_label);
    m_view->setToolTip(m_label);
    m_view->setIcon(m_image);
    m_view->setEnabled(m_enabled);
    // A default QSize is -1 by -1 and fails this test, so the button's size is left alone.
    if (m_viewSize.isValid() && !m_viewSize.isEmpty())
        m_view->setFixedSize(m_viewSize);
}

bool ToolbarItem::validate() {
    // Spaces report false but their stored enabled state is not touched.
    if (isSpace())
        return false;
    QObject *target = ResponderChain::targetForAction(m_action, m_target, this);
    bool enabled = target != nullptr;
    // A target that implements the interface has the final say; for others, being found is enough.
    if (auto *validation = dynamic_cast<ToolbarItemValidation *>(target))
        enabled = validation->validateToolbarItem(this);
    setEnabled(enabled);
    return enabled;
}

bool ToolbarItem::perform() {
    if (m_action.isEmpty() || !validate())
        return false;
    QObject *target = ResponderChain::targetForAction(m_action, m_target, this);
    // Without a view the item itself is the sender. The cast gives both branches one pointer type.
    return target && Action::invoke(target, m_action, m_view ? static_cast<QObject *>(m_view) : this);
}

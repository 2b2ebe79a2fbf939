/*
 * Lets the user edit a working copy of a toolbar's item list in two list widgets, the allowed
 * items on the left and the chosen ones on the right. Rows carry their identifiers as data and the
 * identifier lists are read back from the rows, so the widgets are the only store of the edit.
 * Buttons and double-clicks go through the same row-checked methods, while dragging reorders rows
 * inside the widget itself. Accepting only closes the dialog; the result is then read through
 * itemIdentifiers.
 */
#include "platform/ui/ToolbarCustomizationPalette.h"

#include "platform/core/Localized.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ToolbarItem.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Row text is the item's label when there is one, so the identifier needs a data slot of its own
// to be read back.
constexpr int identifierRole = Qt::UserRole;
} // namespace

ToolbarCustomizationPalette::ToolbarCustomizationPalette(Toolbar &toolbar, QWidget *parent)
    : QDialog(parent)
    , m_toolbar(toolbar)
    , m_allowed(new QListWidget(this))
    , m_items(new QListWidget(this)) {
    setWindowTitle(LString(QStringLiteral("Customize Toolbar")));
    m_allowed->setAccessibleName(LString(QStringLiteral("Allowed Items")));
    m_items->setAccessibleName(LString(QStringLiteral("Toolbar Items")));
    m_items->setDragDropMode(QAbstractItemView::InternalMove);
    m_items->setDefaultDropAction(Qt::MoveAction);
    for (const QString &identifier : toolbar.allowedItemIdentifiers())
        m_allowed->addItem(entry(identifier));
    // Filled before the signals are connected, so updateButtons cannot run while the button
    // pointers are still null.
    setItems(toolbar.itemIdentifiers());

    m_add = new QPushButton(LString(QStringLiteral("Add")), this);
    m_remove = new QPushButton(LString(QStringLiteral("Remove")), this);
    m_up = new QPushButton(LString(QStringLiteral("Move Up")), this);
    m_down = new QPushButton(LString(QStringLiteral("Move Down")), this);
    auto *defaults = new QPushButton(LString(QStringLiteral("Use Default Set")), this);
    connect(m_add, &QPushButton::clicked, this, [this] { addAllowedItem(m_allowed->currentRow()); });
    connect(m_allowed, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { addAllowedItem(m_allowed->row(item)); });
    connect(m_remove, &QPushButton::clicked, this, [this] { removeItem(m_items->currentRow()); });
    connect(m_up, &QPushButton::clicked, this, [this] { moveItem(m_items->currentRow(), -1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveItem(m_items->currentRow(), 1); });
    connect(defaults, &QPushButton::clicked, this, &ToolbarCustomizationPalette::useDefaultSet);
    connect(m_allowed, &QListWidget::currentRowChanged, this, &ToolbarCustomizationPalette::updateButtons);
    connect(m_items, &QListWidget::currentRowChanged, this, &ToolbarCustomizationPalette::updateButtons);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(LString(QStringLiteral("Done")), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel)->setText(LString(QStringLiteral("Cancel")));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(LString(QStringLiteral("Allowed items:")), this), 0, 0);
    grid->addWidget(new QLabel(LString(QStringLiteral("Toolbar:")), this), 0, 2);
    grid->addWidget(m_allowed, 1, 0);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton *button : {m_add, m_remove, m_up, m_down})
        middle->addWidget(button);
    middle->addStretch();
    middle->addWidget(defaults);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(m_items, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    updateButtons();
}

// The item is made only to borrow its icon and label, hence the false for insertion, and is
// destroyed on return. An identifier that yields no item still gets a row, showing the identifier
// itself. The caller takes ownership of the row by adding it to a list.
QListWidgetItem *ToolbarCustomizationPalette::entry(const QString &identifier) const {
    const std::unique_ptr<ToolbarItem> item = m_toolbar.makeItem(identifier, false);
    auto *row = new QListWidgetItem(item ? item->image() : QIcon(), item ? item->label() : identifier);
    row->setData(identifierRole, identifier);
    // A row that refuses drops makes a dragged row land between others instead of on top of one.
    row->setFlags(row->flags() & ~Qt::ItemIsDropEnabled);
    return row;
}

void ToolbarCustomizationPalette::setItems(const QStringList &identifiers) {
    m_items->clear();
    for (const QString &identifier : identifiers)
        m_items->addItem(entry(identifier));
}

QStringList ToolbarCustomizationPalette::allowedIdentifiers() const {
    QStringList identifiers;
    for (int row = 0; row < m_allowed->count(); ++row)
        identifiers << m_allowed->item(row)->data(identifierRole).toString();
    return identifiers;
}

QStringList ToolbarCustomizationPalette::itemIdentifiers() const {
    QStringList identifiers;
    for (int row = 0; row < m_items->count(); ++row)
        identifiers << m_items->item(row)->data(identifierRole).toString();
    return identifiers;
}

void ToolbarCustomizationPalette::addAllowedItem(int row) {
    if (row < 0 || row >= m_allowed->count())
        return;
    const QString identifier = m_allowed->item(row)->data(identifierRole).toString();
    // Repeated here although Add is disabled in this case, because a double-click does not pass
    // through the button.
    if (!Toolbar::mayRepeat(identifier) && itemIdentifiers().contains(identifier))
        return;
    // After the chosen item of the toolbar, else at its end.
    const int at = m_items->currentRow() >= 0 ? m_items->currentRow() + 1 : m_items->count();
    // With row 1 of three chosen the new row becomes 2; with none chosen it becomes 3. Selecting
    // it next makes a further add land right after it.
    m_items->insertItem(at, entry(identifier));
    m_items->setCurrentRow(at);
    updateButtons();
}

void ToolbarCustomizationPalette::removeItem(int row) {
    if (row < 0 || row >= m_items->count())
        return;
    // takeItem hands the row over to the caller, so it has to be deleted here.
    delete m_items->takeItem(row);
    // A removed item may become addable again and the last row may have changed, even when the
    // current row number stays the same.
    updateButtons();
}

void ToolbarCustomizationPalette::moveItem(int row, int by) {
    const int to = row + by;
    if (row < 0 || row >= m_items->count() || to < 0 || to >= m_items->count())
        return;
    // The target counts rows after the removal, so it is also the final row: moving A down in A,
    // B, C leaves B, C, and inserting at 1 gives B, A, C.
    m_items->insertItem(to, m_items->takeItem(row));
    m_items->setCurrentRow(to);
}

void ToolbarCustomizationPalette::useDefaultSet() {
    setItems(m_toolbar.defaultItemIdentifiers());
    // Replacing the whole list affects both the current row and whether the chosen allowed item
    // may still be added.
    updateButtons();
}

void ToolbarCustomizationPalette::updateButtons() {
    const int allowed = m_allowed->currentRow();
    const QString chosen =
        allowed >= 0 ? m_allowed->item(allowed)->data(identifierRole).toString() : QString();
    // The same rule as in addAllowedItem: a space stays addable however often it is present,
    // another item only while it is absent.
    m_add->setEnabled(allowed >= 0 && (Toolbar::mayRepeat(chosen) || !itemIdentifiers().contains(chosen)));
    const int row = m_items->currentRow();
    m_remove->setEnabled(row >= 0);
    m_up->setEnabled(row > 0);
    // Of three rows, row 1 can move down (2 < 3) but row 2 cannot (3 < 3 fails).
    m_down->setEnabled(row >= 0 && row + 1 < m_items->count());
}

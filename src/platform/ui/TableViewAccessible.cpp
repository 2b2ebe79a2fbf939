/*
 * Presents the table as a list and makes a row's interface when it is first asked for. The map
 * keeps the ids under which Qt holds these interfaces, so asking for a row again gives the same
 * one.
 */
#include "platform/ui/TableViewAccessible.h"

#include "platform/ui/TableRowAccessible.h"
#include "platform/ui/TableView.h"

TableViewAccessible::TableViewAccessible(TableView *table)
    : QAccessibleWidget(table, QAccessible::List) {}

TableViewAccessible::~TableViewAccessible() {
    // Row interfaces have no QObject whose destruction would make Qt drop them, so they are
    // deleted here.
    for (const auto &[row, id] : m_rows)
        QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface *TableViewAccessible::create(const QString &, QObject *object) {
    if (auto *table = qobject_cast<TableView *>(object))
        return new TableViewAccessible(table);
    // Null tells Qt to try other factories for this object.
    return nullptr;
}

TableView *TableViewAccessible::table() const { return static_cast<TableView *>(widget()); }

int TableViewAccessible::childCount() const { return table()->numberOfRows(); }

QAccessibleInterface *TableViewAccessible::child(int index) const {
    // Entries beyond a shrunken row count stay in the map, but this test keeps them from being
    // handed out.
    if (index < 0 || index >= childCount())
        return nullptr;
    if (auto found = m_rows.find(index); found != m_rows.end())
        return QAccessible::accessibleInterface(found->second);
    auto *row = new TableRowAccessible(table(), index);
    m_rows[index] = QAccessible::registerAccessibleInterface(row);
    return row;
}

int TableViewAccessible::indexOfChild(const QAccessibleInterface *child) const {
    const auto *row = dynamic_cast<const TableRowAccessible *>(child);
    // A row of another table has a different parent interface and gives -1.
    return row && row->isValid() && row->parent() == this ? row->row() : -1;
}

QAccessibleInterface *TableViewAccessible::childAt(int x, int y) const {
    const int row = table()->rowAtPoint(table()->viewport()->mapFromGlobal(QPoint(x, y)));
    return row >= 0 ? child(row) : nullptr;
}

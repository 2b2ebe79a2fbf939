/*
 * Answers questions about one table row by asking the table each time, so the answers follow
 * scrolling and reloads. Once the table is gone or has too few rows, text and rectangle come back
 * empty and the state is invalid.
 */
#include "platform/ui/TableRowAccessible.h"

#include "platform/ui/TableView.h"

#include <QWidget>
#include <QWindow>

TableRowAccessible::TableRowAccessible(TableView *table, int row)
    : m_table(table)
    , m_row(row) {}

bool TableRowAccessible::isValid() const { return m_table && m_row < m_table->numberOfRows(); }

QWindow *TableRowAccessible::window() const {
    return m_table ? m_table->window()->windowHandle() : nullptr;
}

QAccessibleInterface *TableRowAccessible::parent() const {
    return m_table ? QAccessible::queryAccessibleInterface(m_table) : nullptr;
}

QString TableRowAccessible::text(QAccessible::Text type) const {
    return type == QAccessible::Name && isValid() ? m_table->textOfRow(m_row) : QString();
}

QRect TableRowAccessible::rect() const {
    if (!isValid())
        return QRect();
    const QRect row = m_table->rectOfRow(m_row);
    // rectOfRow has already taken the scroll offset off, so mapping from the viewport gives screen
    // coordinates.
    return QRect(m_table->viewport()->mapToGlobal(row.topLeft()), row.size());
}

QAccessible::State TableRowAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.selectable = true;
    state.selected = m_table->selectedRow() == m_row;
    // A row scrolled out of view stays valid and selectable; it is just marked as not showing.
    state.invisible = !m_table->viewport()->rect().intersects(m_table->rectOfRow(m_row));
    state.offscreen = state.invisible;
    return state;
}

/*
 * Declares the interface of a single row as a leaf: it has no children and no QObject of its own,
 * so its window and parent are found through the table.
 */
#pragma once

#include <QAccessible>
#include <QPointer>

class TableView;

// One row of a table view as assistive technology sees it.
class TableRowAccessible final : public QAccessibleInterface {
public:
    TableRowAccessible(TableView *table, int row);

    int row() const noexcept { return m_row; }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    // Becomes null when the table is destroyed, which isValid, window and parent test before using
    // it.
    QPointer<TableView> m_table;
    int m_row;
};

#pragma once

#include <QAccessibleWidget>
#include <QPointer>
#include <map>

class TableView;

// What assistive technology sees of a table view: a list whose items are its rows, every row and
// not only those on screen, each named by the texts its cell shows, selected as the table's
// selection is, where the row lies on screen. A row's interface is made when it is first asked
// for and lives as long as the table's.
class TableViewAccessible final : public QAccessibleWidget {
public:
    explicit TableViewAccessible(TableView *table);
    ~TableViewAccessible() override;

    // The accessibility factory that gives every table view this interface; installed by the table.
    static QAccessibleInterface *create(const QString &className, QObject *object);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

private:
    TableView *table() const;
    mutable std::map<int, QAccessible::Id> m_rows;
};

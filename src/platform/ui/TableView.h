#pragma once

#include "platform/ui/TableViewDataSource.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

class Menu;
class TableViewDelegate;

// A one-column list of rows (of equal height unless the delegate gives heights) whose cells are widgets made
// by a data source. Only the rows on screen have cells: scrolling makes the cells that come into view and
// drops those that leave it, so the cost follows the visible rows, not the row count. One row at most is
// selected; the user's selections pass through the delegate, which may refuse them, while
// selectRow in code does not. The context menu is rebuilt for the clicked row before it shows.
// Drops of the registered MIME types go to the data source. Main thread only.
class TableView final : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TableView(QWidget *parent = nullptr);
    ~TableView() override;

    // Both are held weakly and asked only while they derive from TableViewDataSource and
    // TableViewDelegate.
    void setDataSource(QObject *dataSource) { m_dataSource = dataSource; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    int rowHeight() const noexcept { return m_rowHeight; }
    void setRowHeight(int height);
    // The default height; rows the delegate measures differently are asked for on each reload.
    int numberOfRows() const noexcept { return m_rows; }

    // Asks the data source for the row count again and remakes every visible cell. The selection
    // stays unless its row is gone.
    void reloadData();
    // Remakes that row's cell when it is on screen.
    void reloadDataForRow(int row);
    // The row's cell, made now when `makeIfNecessary` and the row has none; none for a row
    // outside the table.
    QWidget *viewAtRow(int row, bool makeIfNecessary);
    // What the row's cell shows, for assistive technology: the texts of its labels, or the names
    // of its other parts, in order. A row off screen gets a cell made for the answer alone.
    QString textOfRow(int row);

    // -1: none.
    int selectedRow() const noexcept { return m_selectedRow; }
    // Selects without asking the delegate; a row outside the table clears the selection.
    void selectRow(int row);
    void scrollRowToVisible(int row);
    // In viewport coordinates; -1 below the last row.
    int rowAtPoint(const QPoint &point) const;
    QRect rectOfRow(int row) const;

    // The table owns its menu; its delegate reads clickedRow while rebuilding it.
    void setMenu(std::unique_ptr<Menu> menu);
    Menu *menu() const { return m_menu.get(); }
    // The row under the pointer while the context menu is being built and shown, else -1.
    int clickedRow() const noexcept { return m_clickedRow; }
    // The menu rebuilt for `row` (-1: empty space), or none when it has no items. The row stays
    // the clicked one until the next call or until a shown menu closes.
    Menu *menuForClickedRow(int row);

    void setRegisteredDraggedTypes(const QStringList &mimeTypes);

Q_SIGNALS:
    // After every change of the selected row, by the user or in code.
    void selectionDidChange();
    // A double-click on a row (-1: below the rows); clickedRow() is that row while it is handled.
    void doubleClicked(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    TableViewDataSource *dataSource() const;
    TableViewDelegate *delegate() const;
    void proposeSelection(int row);
    // The first row from `start` on in the direction of `step` that may be selected (the keyboard
    // steps over the others); the selected row when there is none.
    int selectableRow(int start, int step) const;
    void performFirstTrailingAction();
    Qt::DropAction dropActionFor(const QDropEvent *event, int *row,
                                 TableViewDataSource::DropOperation *operation) const;
    void updateScrollRange();
    void measureRows();
    // The top of a row in content coordinates (the content's height for m_rows), and the row at y.
    int rowTop(int row) const;
    int rowAtY(int y) const;
    // Makes the cells of the rows in view, drops the others and places them.
    void layoutCells();
    void dropCell(int row);
    void showSelection(int row, bool selected);

    QPointer<QObject> m_dataSource;
    QPointer<QObject> m_delegate;
    int m_rowHeight = 24;
    std::vector<int> m_rowTops; // m_rows + 1 tops when the delegate measures rows, else empty
    int m_rows = 0;
    int m_selectedRow = -1;
    int m_clickedRow = -1;
    std::map<int, QPointer<QWidget>> m_cells; // the visible rows' cells, children of the viewport
    std::unique_ptr<Menu> m_menu;
    QStringList m_draggedTypes;
};

/*
 * Shows a scrolling list by keeping cell widgets for the rows in view. Reloading, resizing and
 * scrolling all lead to layoutCells, which drops the cells that left the view and has viewAtRow
 * make those that came in. Row positions come from rowTop and rowAtY, which multiply by the
 * default height or look into the tops that measureRows collects; so rows are measured first, then
 * the scroll range is set, then cells are placed. Mouse and keyboard selections go through
 * proposeSelection to the delegate and end in selectRow.
 */
#include "platform/ui/TableView.h"

#include "platform/ui/Menu.h"
#include "platform/ui/TableViewAccessible.h"
#include "platform/ui/TableViewDelegate.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

TableView::TableView(QWidget *parent)
    : QAbstractScrollArea(parent) {
    // The static runs the installation once per process, with the first table; the comma
    // expression merely gives the bool a value.
    static const bool accessible = (QAccessible::installFactory(&TableViewAccessible::create), true);
    Q_UNUSED(accessible);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(m_rowHeight);
}

TableView::~TableView() = default;

TableViewDataSource *TableView::dataSource() const {
    // The cast goes across from QObject to an unrelated interface. It gives null when the object
    // is gone or does not implement it, so callers test the result.
    return dynamic_cast<TableViewDataSource *>(m_dataSource.data());
}

TableViewDelegate *TableView::delegate() const {
    return dynamic_cast<TableViewDelegate *>(m_delegate.data());
}

void TableView::setRowHeight(int height) {
    // At least 1, because rowAtY divides by this height.
    m_rowHeight = std::max(1, height);
    verticalScrollBar()->setSingleStep(m_rowHeight);
    // The measured tops include rows of the default height, so they are redone before the range
    // and the cells that depend on them.
    measureRows();
    updateScrollRange();
    layoutCells();
    viewport()->update();
}

void TableView::reloadData() {
    // Starts from the first entry each time, since dropCell erases it from the map.
    while (!m_cells.empty())
        dropCell(m_cells.begin()->first);
    TableViewDataSource *source = dataSource();
    m_rows = source ? std::max(0, source->numberOfRowsInTableView(this)) : 0;
    // Needs the new row count: rowTop indexes up to m_rows, so the tops must match it.
    measureRows();
    if (m_selectedRow >= m_rows)
        m_selectedRow = -1;
    // A new range may move the scroll value and lay out cells by itself; the call after it covers
    // the case where the value stays.
    updateScrollRange();
    layoutCells();
    viewport()->update();
}

void TableView::reloadDataForRow(int row) {
    // A row without a cell needs nothing, as its cell is asked for when it comes into view.
    if (m_cells.count(row) == 0)
        return;
    dropCell(row);
    layoutCells();
}

QWidget *TableView::viewAtRow(int row, bool makeIfNecessary) {
    if (row < 0 || row >= m_rows)
        return nullptr;
    if (auto found = m_cells.find(row); found != m_cells.end() && found->second)
        return found->second;
    TableViewDataSource *source = makeIfNecessary ? dataSource() : nullptr;
    if (!source)
        return nullptr;
    // The cell stays in the unique_ptr until the checks below have passed, so one that is refused
    // is destroyed on return.
    std::unique_ptr<QWidget> made = source->viewForRow(this, row);
    // The data source may have reloaded the table while making the cell.
    if (!made || row >= m_rows || m_cells.count(row) != 0)
        return nullptr;
    // From here the viewport owns the cell as its parent, and the map holds a weak pointer.
    QWidget *cell = made.release();
    cell->setParent(viewport());
    cell->setGeometry(rectOfRow(row));
    m_cells[row] = cell;
    // The row may have been selected while it had no cell to colour.
    showSelection(row, row == m_selectedRow);
    cell->show();
    return cell;
}

QString TableView::textOfRow(int row) {
    // Holds a cell made for this answer alone; it never enters m_cells and goes when the method
    // returns.
    std::unique_ptr<QWidget> made;
    QWidget *cell = viewAtRow(row, false);
    if (!cell && row >= 0 && row < m_rows) {
        if (TableViewDataSource *source = dataSource())
            made = source->viewForRow(this, row);
        cell = made.get();
    }
    if (!cell)
        return QString();
    QStringList texts;
    // The cell itself comes first, then its descendants: labels "Inbox" and "3" give "Inbox, 3". A
    // label with no text falls back to its accessible name.
    for (const QWidget *part : QList<QWidget *>{cell} + cell->findChildren<QWidget *>()) {
        const auto *label = qobject_cast<const QLabel *>(part);
        const QString text = label && !label->text().isEmpty() ? label->text() : part->accessibleName();
        if (!text.isEmpty())
            texts << text;
    }
    return texts.join(QStringLiteral(", "));
}

void TableView::selectRow(int row) {
    // Every row outside the table becomes -1, so clearing an empty selection stops at the next
    // test and sends no signal.
    if (row < 0 || row >= m_rows)
        row = -1;
    if (row == m_selectedRow)
        return;
    showSelection(m_selectedRow, false);
    m_selectedRow = row;
    showSelection(row, true);
    viewport()->update();
    // Sent last, so that listeners find the new row and its colours in place.
    Q_EMIT selectionDidChange();
}

void TableView::scrollRowToVisible(int row) {
    if (row < 0 || row >= m_rows)
        return;
    QScrollBar *bar = verticalScrollBar();
    const int top = rowTop(row);
    const int bottom = rowTop(row + 1);
    // Moves by the least that shows the row. With rows of 24, a viewport of 100 and a scroll value
    // of 0, row 5 spans 120 to 144, so the value becomes 44.
    if (top < bar->value())
        bar->setValue(top);
    else if (bottom > bar->value() + viewport()->height())
        bar->setValue(bottom - viewport()->height());
}

int TableView::rowAtPoint(const QPoint &point) const {
    const int y = point.y() + verticalScrollBar()->value();
    if (y < 0)
        return -1;
    const int row = rowAtY(y);
    // rowAtY has no upper bound: with three rows of 24, y = 80 gives row 3, which becomes -1 here.
    return row < m_rows ? row : -1;
}

QRect TableView::rectOfRow(int row) const {
    const int top = rowTop(row);
    return QRect(0, top - verticalScrollBar()->value(), viewport()->width(), rowTop(row + 1) - top);
}

void TableView::measureRows() {
    m_rowTops.clear();
    TableViewDelegate *measurer = delegate();
    if (!measurer)
        return;
    // Heights are asked once per reload; a table whose rows all take the default keeps none.
    int top = 0;
    for (int row = 0; row < m_rows; ++row) {
        const int height = measurer->heightOfRow(this, row);
        // The first row with a height of its own starts the list and fills in the default tops up
        // to and including its own. With a default of 24 and heights 0, 0 and 40, row 2 adds 0, 24
        // and 48, then its bottom, 88.
        if (height > 0 && m_rowTops.empty()) {
            m_rowTops.reserve(size_t(m_rows) + 1);
            for (int earlier = 0; earlier <= row; ++earlier)
                m_rowTops.push_back(earlier * m_rowHeight);
        }
        top += height > 0 ? height : m_rowHeight;
        if (!m_rowTops.empty())
            m_rowTops.push_back(top);
    }
}

int TableView::rowTop(int row) const {
    if (m_rowTops.empty())
        return row * m_rowHeight;
    // Index m_rows is valid and holds the content's height, which rectOfRow needs as the bottom of
    // the last row.
    return m_rowTops[size_t(std::clamp(row, 0, m_rows))];
}

int TableView::rowAtY(int y) const {
    if (m_rowTops.empty())
        return y / m_rowHeight;
    // Finds the first top beyond y and steps back one. With tops 0, 24, 48 and 88, y = 50 gives
    // row 2, and y = 88 gives 3, the row count, meaning below the last row.
    return int(std::upper_bound(m_rowTops.begin(), m_rowTops.end(), y) - m_rowTops.begin()) - 1;
}

void TableView::setMenu(std::unique_ptr<Menu> menu) {
    m_menu = std::move(menu);
}

Menu *TableView::menuForClickedRow(int row) {
    // Set before the menu is rebuilt, and left set even when no menu comes back, so
    // contextMenuEvent resets it in that case.
    m_clickedRow = row >= 0 && row < m_rows ? row : -1;
    if (!m_menu)
        return nullptr;
    m_menu->update();
    return m_menu->numberOfItems() > 0 ? m_menu.get() : nullptr;
}

void TableView::setRegisteredDraggedTypes(const QStringList &mimeTypes) {
    m_draggedTypes = mimeTypes;
    viewport()->setAcceptDrops(!mimeTypes.isEmpty());
}

void TableView::paintEvent(QPaintEvent *) {
    if (m_selectedRow < 0)
        return;
    QPainter painter(viewport());
    // Only the highlight is painted here; the cells are children of the viewport and draw over it.
    painter.fillRect(rectOfRow(m_selectedRow), palette().brush(QPalette::Highlight));
}

void TableView::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    // Comes before the layout, because the viewport's height decides how far the content can
    // scroll.
    updateScrollRange();
    layoutCells();
}

void TableView::scrollContentsBy(int, int) {
    // Cells are placed afresh from the scroll value, so the distances passed in are not needed.
    layoutCells();
    viewport()->update();
}

void TableView::mousePressEvent(QMouseEvent *event) {
    // Other buttons leave the selection alone, so a context menu can open on a row that is not
    // selected.
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    proposeSelection(rowAtPoint(event->pos()));
}

// Qt sends the second press of a double-click only here.
void TableView::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    const int row = rowAtPoint(event->pos());
    proposeSelection(row);
    m_clickedRow = row;
    Q_EMIT doubleClicked(row);
    m_clickedRow = -1;
}

void TableView::keyPressEvent(QKeyEvent *event) {
    const int last = m_rows - 1;
    switch (event->key()) {
    case Qt::Key_Up:
        // With no selection, Up starts at the last row and Down at the first. In an empty table
        // `last` is -1, the search finds nothing and the selection stays at -1.
        proposeSelection(selectableRow(m_selectedRow < 0 ? last : std::max(0, m_selectedRow - 1), -1));
        break;
    case Qt::Key_Down:
        proposeSelection(selectableRow(m_selectedRow < 0 ? 0 : std::min(last, m_selectedRow + 1), 1));
        break;
    case Qt::Key_Home:
        proposeSelection(selectableRow(0, 1));
        break;
    case Qt::Key_End:
        proposeSelection(selectableRow(last, -1));
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        performFirstTrailingAction();
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TableView::contextMenuEvent(QContextMenuEvent *event) {
    Menu *shown = menuForClickedRow(rowAtPoint(event->pos()));
    if (!shown) {
        m_clickedRow = -1;
        return;
    }
    // An item may close the window this table is in.
    QPointer<TableView> self(this);
    shown->qMenu()->exec(event->globalPos());
    if (self)
        m_clickedRow = -1;
}

void TableView::dragEnterEvent(QDragEnterEvent *event) {
    // Entering is judged as moving is, so the first answer already fits the row under the pointer.
    dragMoveEvent(event);
}

void TableView::dragMoveEvent(QDragMoveEvent *event) {
    int row = -1;
    TableViewDataSource::DropOperation operation{};
    const Qt::DropAction action = dropActionFor(event, &row, &operation);
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    // Set before accepting, so that the data source's choice counts and not the action the drag
    // proposed.
    event->setDropAction(action);
    event->accept();
}

void TableView::dropEvent(QDropEvent *event) {
    int row = -1;
    TableViewDataSource::DropOperation operation{};
    // Row and operation are worked out again from the drop's own position, not remembered from the
    // last move.
    const Qt::DropAction action = dropActionFor(event, &row, &operation);
    TableViewDataSource *source = dataSource();
    if (action == Qt::IgnoreAction || !source ||
        !source->acceptDrop(this, event->mimeData(), row, operation)) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void TableView::proposeSelection(int row) {
    TableViewDelegate *chooser = delegate();
    // Only real rows are put to shouldSelectRow; -1 goes straight on, so a click below the rows
    // can clear the selection.
    if (chooser && row >= 0 && row < m_rows && !chooser->shouldSelectRow(this, row))
        return;
    selectRow(chooser ? chooser->selectionForProposedSelection(this, row) : row);
}

int TableView::selectableRow(int start, int step) const {
    TableViewDelegate *chooser = delegate();
    for (int row = start; row >= 0 && row < m_rows; row += step) {
        if (!chooser || chooser->shouldSelectRow(const_cast<TableView *>(this), row))
            return row;
    }
    // Keeps the selection when the search runs off the end: with row 1 selected and row 0 refused,
    // Up tries 0, leaves the loop and returns 1.
    return m_selectedRow;
}

void TableView::performFirstTrailingAction() {
    TableViewDelegate *chooser = delegate();
    if (m_selectedRow < 0 || !chooser)
        return;
    // The local vector keeps the handler alive during its own call, even if the table goes away.
    const std::vector<TableViewRowAction> actions =
        chooser->rowActionsForRow(this, m_selectedRow, TableViewRowAction::Edge::trailing);
    // The handler may close the window this table is in: nothing of the table is touched after it.
    if (!actions.empty() && actions.front().handler)
        actions.front().handler();
}

Qt::DropAction TableView::dropActionFor(const QDropEvent *event, int *row,
                                        TableViewDataSource::DropOperation *operation) const {
    const QMimeData *data = event->mimeData();
    TableViewDataSource *source = dataSource();
    const QStringList formats = data ? data->formats() : QStringList();
    const bool registered = std::any_of(m_draggedTypes.begin(), m_draggedTypes.end(),
                                        [&formats](const QString &type) { return formats.contains(type); });
    if (!source || !registered)
        return Qt::IgnoreAction;
    *row = rowAtPoint(event->pos());
    *operation = TableViewDataSource::DropOperation::on;
    // Empty space counts as the end of the list: with three rows, the drop is reported as above
    // row 3.
    if (*row < 0) {
        *row = m_rows;
        *operation = TableViewDataSource::DropOperation::above;
    }
    return source->validateDrop(const_cast<TableView *>(this), data, *row, *operation);
}

void TableView::updateScrollRange() {
    QScrollBar *bar = verticalScrollBar();
    const int height = viewport()->height();
    bar->setPageStep(height);
    // Content of 240 in a viewport of 100 scrolls from 0 to 140; content that fits gives 0 to 0.
    bar->setRange(0, std::max(0, rowTop(m_rows) - height));
}

void TableView::layoutCells() {
    // With no rows this range is empty: the first loop then drops every cell and the second makes
    // none.
    int first = 0;
    int last = -1;
    if (m_rows > 0) {
        const int top = verticalScrollBar()->value();
        first = std::min(m_rows - 1, rowAtY(top));
        // The last visible pixel is one less than the height: at scroll value 0 and height 48, y =
        // 47 gives row 1, not row 2. A viewport without height still counts as one pixel.
        last = std::min(m_rows - 1, rowAtY(top + std::max(1, viewport()->height()) - 1));
    }
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        // The iterator moves on before dropCell erases the entry; erasing from a std::map leaves
        // its other iterators valid.
        const int row = (it++)->first;
        if (row < first || row > last)
            dropCell(row);
    }
    for (int row = first; row <= last; ++row) {
        if (QWidget *cell = viewAtRow(row, true))
            cell->setGeometry(rectOfRow(row));
        // Making a cell may have reloaded the table.
        last = std::min(last, m_rows - 1);
    }
}

void TableView::dropCell(int row) {
    auto found = m_cells.find(row);
    if (found == m_cells.end())
        return;
    // Deferred: the cell may be the widget whose event led here.
    if (QWidget *cell = found->second) {
        // Hidden at once, since the deletion waits for the event loop and a new cell may take its
        // place before then.
        cell->hide();
        cell->deleteLater();
    }
    m_cells.erase(found);
}

void TableView::showSelection(int row, bool selected) {
    auto found = m_cells.find(row);
    // Rows off screen and the row -1 have no entry, so callers need not check first.
    if (found == m_cells.end() || !found->second)
        return;
    QPalette colours;
    if (selected) {
        colours = palette();
        colours.setColor(QPalette::WindowText, colours.color(QPalette::HighlightedText));
        colours.setColor(QPalette::Text, colours.color(QPalette::HighlightedText));
    }
    // A default palette inherits the table's again.
    found->second->setPalette(colours);
}

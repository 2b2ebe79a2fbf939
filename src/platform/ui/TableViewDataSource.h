#pragma once

#include <Qt>
#include <memory>

class QMimeData;
class QWidget;
class TableView;

// Supplies a table's rows and takes what is dropped on it.
class TableViewDataSource {
public:
    enum class DropOperation { on, above };

    virtual int numberOfRowsInTableView(TableView *tableView) = 0;
    // The cell of a row, owned by the table while the row is on screen; none leaves the row empty.
    // Asked again whenever the row comes back into view or is reloaded.
    virtual std::unique_ptr<QWidget> viewForRow(TableView *tableView, int row) = 0;

    // What a drop of `data` would do; Qt::IgnoreAction refuses it. `row` is the row under the
    // pointer, or the number of rows below the last one.
    virtual Qt::DropAction validateDrop(TableView *, const QMimeData *, int, DropOperation) {
        return Qt::IgnoreAction;
    }
    virtual bool acceptDrop(TableView *, const QMimeData *, int, DropOperation) { return false; }

protected:
    ~TableViewDataSource() = default;
};

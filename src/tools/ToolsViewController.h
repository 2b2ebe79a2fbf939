#pragma once

#include "platform/core/UndoManager.h"
#include "platform/text/TextViewDelegate.h"
#include "platform/ui/MenuItemValidation.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

class BasicTextView;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QSplitter;
class TableView;

// The list-and-detail editor of one record list (the snippets or the commands): a table of the
// records' names beside the selected record's name and text. It loads and sorts the list, adds,
// renames, edits and deletes records (deletions with undo and redo in the window's own undo
// history), turns dropped text into a record and stores the whole list after every change it
// makes. A store of the list by anyone else reloads it; the record shown is then found again by
// its content, or the detail is cleared, so an edit never lands on another record. With no
// record selected the detail is empty and disabled.
class ToolsViewController : public ViewController,
                            public TableViewDataSource,
                            public TableViewDelegate,
                            public TextViewDelegate,
                            public MenuItemValidation {
    Q_OBJECT

public:
    explicit ToolsViewController(QObject *parent = nullptr);
    ~ToolsViewController() override;

    QSplitter *splitView = nullptr;
    TableView *tableView = nullptr;
    QPushButton *addButton = nullptr;
    QPushButton *deleteButton = nullptr;
    QLineEdit *nameTextField = nullptr;
    BasicTextView *textView = nullptr;

    // The records in table order.
    QVariantList content;
    // A copy of the selected record, which edits change and saveCurrent writes back.
    std::optional<QVariantMap> current;
    QString defaultsKey;
    QString undoName;
    // Raised while the editor stores its own list, so that its observer ignores that store.
    bool isManualSave = false;

    // The window's undo history of deletions.
    UndoManager &undoManager() { return m_undoManager; }

    // A new empty record at the top, its name field focused; nothing is stored yet.
    void newObject();
    void deleteObject();
    void saveCurrent();
    void saveContent();
    void loadContent();
    // Reloads the table and selects the shown record again (by content), else clears the detail.
    void updateList();
    virtual void updateDetail();
    void setUpInterface();
    void performUndoRedoDelete(const QVariant &record);
    // The same as typing `text` into a new record: stored at once.
    void newObjectWithText(const QString &text);

    // The table's double action; nothing here.
    virtual void doubleClick(QObject *sender);

    Q_INVOKABLE void undo(QObject *sender);
    Q_INVOKABLE void redo(QObject *sender);
    bool validateMenuItem(MenuItem *item) override;

    int numberOfRowsInTableView(TableView *tableView) override;
    std::unique_ptr<QWidget> viewForRow(TableView *tableView, int row) override;
    Qt::DropAction validateDrop(TableView *tableView, const QMimeData *data, int row,
                                DropOperation operation) override;
    bool acceptDrop(TableView *tableView, const QMimeData *data, int row, DropOperation operation) override;
    std::vector<TableViewRowAction> rowActionsForRow(TableView *tableView, int row,
                                                     TableViewRowAction::Edge edge) override;
    void tableViewSelectionDidChange();
    void textDidChange(TextView *view) override;
    void controlTextDidChange();

protected:
    void loadView() override;
    void viewDidLoad() override;
    // Where a subclass puts its own controls, beside the add and delete buttons.
    virtual void addControls(QBoxLayout *row);

private:
    static constexpr int minimumListWidth = 180;
    static constexpr int maximumListWidth = 400;

    void observeValue();
    void fitListToNames();
    // The row of the shown record in `content`, preferring `row` among equal ones; -1: none.
    int rowOfCurrent(int row) const;

    UndoManager m_undoManager;
    // Typing in the detail undoes there, not in the window's history of deletions.
    UndoManager m_textUndoManager;
};

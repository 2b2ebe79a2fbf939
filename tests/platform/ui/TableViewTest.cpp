/*
 * Feeds a table view synthetic mouse, key and drop events and checks what it asks of its data
 * source, delegate and menu delegate. One helper object plays all three roles and logs the calls,
 * so a test compares the log as well as the table's own state. The numbers assume 100 rows of 20
 * pixels in a view 200 pixels high, so ten rows fit. After a test changes the helper's row count
 * it has to call reloadData before the table reflects it.
 */
#include "platform/ui/TableView.h"

#include "platform/ui/Menu.h"
#include "platform/ui/MenuDelegate.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/TableViewDelegate.h"
#include "support/TurnPump.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// Rows labelled by number; records what the table asked and may refuse selections.
class Rows final : public QObject, public TableViewDataSource, public TableViewDelegate, public MenuDelegate {
    Q_OBJECT

public:
    int rows = 100;
    // Rows whose cells the table asked for, in order; it shows that cells are not made needlessly.
    std::vector<int> made;
    // Holds refused proposals too, since logging comes before the decision.
    std::vector<int> proposed;
    bool refuse = false;
    std::vector<QString> performed;
    std::vector<std::pair<int, DropOperation>> drops;
    // Starts at -2 because -1 is a real answer, a click on empty space; -2 means the menu delegate
    // was never asked.
    int menuRow = -2;

    int numberOfRowsInTableView(TableView *) override { return rows; }
    std::unique_ptr<QWidget> viewForRow(TableView *, int row) override {
        made.push_back(row);
        return std::make_unique<QLabel>(QString::number(row));
    }
    // Refusing means answering with the row already selected, so the table ends up where it was.
    int selectionForProposedSelection(TableView *table, int row) override {
        proposed.push_back(row);
        return refuse ? table->selectedRow() : row;
    }
    // The leading edge offers one action and the trailing edge two, with the row number in the
    // first trailing one. A test can thus tell which edge, row and position was performed.
    std::vector<TableViewRowAction> rowActionsForRow(TableView *, int row,
                                                     TableViewRowAction::Edge edge) override {
        if (edge == TableViewRowAction::Edge::leading)
            return {
                {QStringLiteral("Lead"), {}, {}, [this] { performed.push_back(QStringLiteral("lead")); }}};
        const QString name = QStringLiteral("trail %1").arg(row);
        return {
            {name, {}, {}, [this, name] { performed.push_back(name); }},
            {QStringLiteral("second"), {}, {}, [this] { performed.push_back(QStringLiteral("second")); }}};
    }
    // Agrees to whatever it is asked about, so a drop refused in a test was refused by the table
    // itself.
    Qt::DropAction validateDrop(TableView *, const QMimeData *, int, DropOperation) override {
        return Qt::CopyAction;
    }
    bool acceptDrop(TableView *, const QMimeData *, int row, DropOperation operation) override {
        drops.emplace_back(row, operation);
        return true;
    }
    // Fills the menu afresh for the row the table reports as clicked. It finds the table through
    // parent(), so it works only once the fixture has parented this object. For a negative row the
    // menu stays empty.
    void menuNeedsUpdate(Menu *menu) override {
        auto *table = qobject_cast<TableView *>(parent());
        menuRow = table->clickedRow();
        menu->removeAllItems();
        if (menuRow >= 0)
            menu->addItem(QStringLiteral("Row %1").arg(menuRow), QString());
    }
};

class TableViewTest : public ::testing::Test {
protected:
    TableViewTest() {
        // Gives the table ownership of the helper and lets menuNeedsUpdate find the table.
        rows->setParent(&table);
        table.setDataSource(rows);
        table.setDelegate(rows);
        table.setRowHeight(20);
        table.resize(200, 200); // ten rows in view
        table.show();
        table.reloadData();
    }

    // Passing false asks for an existing cell without making one, so looking does not change what
    // is looked at or add to the log of made cells.
    std::vector<int> cellRows() {
        std::vector<int> result;
        for (int row = 0; row < table.numberOfRows(); ++row)
            if (table.viewAtRow(row, false))
                result.push_back(row);
        return result;
    }
    // Sends the press alone, without a release: the table selects on press. The row should be in
    // view, since the point is in viewport coordinates; row 7, unscrolled, is hit at y 149.
    void click(int row) {
        const QPoint point = table.rectOfRow(row).center();
        QMouseEvent press(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(table.viewport(), &press);
    }
    // Goes to the table itself, whereas mouse events go to its viewport.
    void key(int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&table, &event);
    }

    TableView table;
    Rows *rows = new Rows; // owned by the table
};

TEST_F(TableViewTest, OnlyTheRowsInViewHaveCells) {
    EXPECT_EQ(cellRows(), std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_GT(table.viewport()->height(), 0);

    // Scrolls just far enough: row 50 ends at 51 * 20 = 1020, less 200 of height gives an offset
    // of 820, so row 41 comes first.
    table.scrollRowToVisible(50);
    EXPECT_EQ(cellRows(), std::vector<int>({41, 42, 43, 44, 45, 46, 47, 48, 49, 50}));
    EXPECT_EQ(table.rowAtPoint(table.rectOfRow(50).center()), 50);
    table.scrollRowToVisible(45); // already in view: nothing moves
    EXPECT_EQ(table.verticalScrollBar()->value(), 41 * 20);

    rows->made.clear();
    table.reloadDataForRow(45);
    table.reloadDataForRow(3); // not in view: no cell made
    EXPECT_EQ(rows->made, std::vector<int>({45}));
    // Passing true makes a cell even for a row out of view, unlike the lookup in cellRows.
    EXPECT_EQ(static_cast<QLabel *>(table.viewAtRow(3, true))->text(), QStringLiteral("3"));

    // Five rows need 100 pixels, less than the view, so the earlier scroll offset cannot remain
    // and row 0 is in view again.
    rows->rows = 5;
    table.reloadData();
    EXPECT_EQ(cellRows(), std::vector<int>({0, 1, 2, 3, 4}));
    EXPECT_EQ(table.rowAtPoint(table.rectOfRow(5).center()), -1);
    // Asking for a cell to be made does not help where there is no such row.
    EXPECT_EQ(table.viewAtRow(7, true), nullptr);
}

TEST_F(TableViewTest, UserSelectionsPassThroughTheDelegate) {
    click(3);
    EXPECT_EQ(table.selectedRow(), 3);
    key(Qt::Key_Down);
    EXPECT_EQ(table.selectedRow(), 4);

    rows->refuse = true;
    click(7);
    // End proposes the last row, 99. Both refused proposals are logged, yet the selection stays at
    // 4.
    key(Qt::Key_End);
    EXPECT_EQ(rows->proposed, std::vector<int>({3, 4, 7, 99}));
    EXPECT_EQ(table.selectedRow(), 4);

    table.selectRow(8); // in code: the delegate is not asked
    EXPECT_EQ(rows->proposed.size(), 4u);
    EXPECT_EQ(table.selectedRow(), 8);
    table.reloadData();
    EXPECT_EQ(table.selectedRow(), 8);
    // With eight rows the last is 7, so the selected row 8 is gone and the selection is cleared
    // rather than moved to a neighbour.
    rows->rows = 8;
    table.reloadData();
    EXPECT_EQ(table.selectedRow(), -1);
}

TEST_F(TableViewTest, DeleteKeyPerformsTheFirstTrailingActionOfTheSelectedRow) {
    // With no row selected the key has no row to act on, so nothing is performed.
    key(Qt::Key_Delete);
    EXPECT_TRUE(rows->performed.empty());
    table.selectRow(2);
    key(Qt::Key_Delete);
    key(Qt::Key_Backspace);
    EXPECT_EQ(rows->performed, std::vector<QString>({QStringLiteral("trail 2"), QStringLiteral("trail 2")}));
}

TEST_F(TableViewTest, MenuIsRebuiltForTheClickedRow) {
    auto menu = std::make_unique<Menu>();
    menu->setDelegate(rows);
    table.setMenu(std::move(menu));

    // Sets the clicked row first and then has the delegate rebuild the menu, which is how
    // menuNeedsUpdate sees row 4.
    Menu *shown = table.menuForClickedRow(4);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(rows->menuRow, 4);
    EXPECT_EQ(shown->itemAtIndex(0)->title(), QStringLiteral("Row 4"));
    EXPECT_EQ(table.menuForClickedRow(-1), nullptr); // empty space: nothing to show
    // One past the last row, 99, counts as empty space: the delegate is told -1, and an empty menu
    // comes back as null.
    EXPECT_EQ(table.menuForClickedRow(100), nullptr);
    EXPECT_EQ(rows->menuRow, -1);
}

TEST_F(TableViewTest, DropsOfRegisteredTypesReachTheDataSource) {
    table.setRegisteredDraggedTypes({QStringLiteral("text/uri-list"), QStringLiteral("text/plain")});
    // Three rows cover y 0 to 59 and leave empty space below for the second case.
    rows->rows = 3;
    table.reloadData();
    using Operation = TableViewDataSource::DropOperation;
    const struct {
        const char *format;
        // y 30 is the middle of row 1, which spans 20 to 39, so the drop lands on that row. y 150
        // lies below the last row and becomes a drop above row 3, that is, at the end.
        int y;
        bool accepted;
        std::pair<int, Operation> drop;
    } cases[] = {
        {"text/plain", 30, true, {1, Operation::on}},
        {"text/uri-list", 150, true, {3, Operation::above}},
        {"image/png", 30, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        rows->drops.clear();
        QMimeData data;
        data.setData(QString::fromLatin1(c.format), "x");
        // The enter event comes first, as in a real drag, and its acceptance must already agree
        // with that of the drop.
        QDragEnterEvent enter(QPoint(10, c.y), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(table.viewport(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted);
        QDropEvent drop(QPointF(10, c.y), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(table.viewport(), &drop);
        EXPECT_EQ(drop.isAccepted(), c.accepted);
        const std::vector<std::pair<int, Operation>> expected =
            c.accepted ? std::vector<std::pair<int, Operation>>{c.drop}
                       : std::vector<std::pair<int, Operation>>{};
        // For the unregistered type the log must be empty: the data source, which would have
        // accepted it, is never asked.
        EXPECT_EQ(rows->drops, expected);
    }
}

TEST_F(TableViewTest, AssistiveTechnologyReadsEveryRowNotOnlyThoseOnScreen) {
    // Qt keeps and owns the interface, so it is not deleted here.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&table);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->childCount(), 100);
    table.selectRow(3);
    // Children are counted from zero, so this is row 3, the fourth row.
    QAccessibleInterface *third = list->child(3);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->role(), QAccessible::ListItem);
    EXPECT_EQ(third->text(QAccessible::Name), QStringLiteral("3"));
    EXPECT_TRUE(third->state().selected);
    EXPECT_EQ(list->indexOfChild(third), 3);
    // Asking again gives the same object, so a client can compare rows by pointer.
    EXPECT_EQ(list->child(3), third);
    // Both rect() and childAt() use screen coordinates, so the centre can be passed straight back.
    EXPECT_EQ(list->childAt(third->rect().center().x(), third->rect().center().y()), third);
    const std::vector<int> onScreen = cellRows();
    QAccessibleInterface *far = list->child(80);
    ASSERT_TRUE(far);
    EXPECT_EQ(far->text(QAccessible::Name), QStringLiteral("80"));
    EXPECT_TRUE(far->state().offscreen);
    EXPECT_EQ(cellRows(), onScreen) << "the far row's cell is made for the answer only";
    rows->rows = 50;
    table.reloadData();
    EXPECT_EQ(list->childCount(), 50);
    // An interface a client still holds for a vanished row stays callable and says that it is
    // invalid, while a new request for that row gives null.
    EXPECT_FALSE(far->isValid());
    EXPECT_EQ(list->child(80), nullptr);
}

} // namespace

#include "TableViewTest.moc"

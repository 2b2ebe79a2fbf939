/*
 * Edits a stored list of named texts: a table of names beside a name field and a text view.
 * content holds the list and current a copy of the chosen record; an edit changes current, and
 * saveCurrent writes it back to the selected row and stores the whole list. Stores made elsewhere
 * arrive through observeValue, which reloads, while isManualSave keeps the editor's own stores
 * from doing so. A subclass sets defaultsKey and undoName and then calls setUpInterface, once the
 * base viewDidLoad has run. Typing and deleting have separate undo managers.
 */
#include "tools/ToolsViewController.h"

#include "app/AppConst.h"
#include "app/AppPrefs.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/Defaults.h"
#include "pavisk/PrefsForms.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Localized.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tools/RecordList.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>

ToolsViewController::ToolsViewController(QObject *parent)
    : ViewController(parent) {
    m_undoManager.setGroupsByEvent(false);
}

ToolsViewController::~ToolsViewController() = default;

void ToolsViewController::loadView() {
    auto *split = new QSplitter(Qt::Horizontal);
    splitView = split;
    tableView = new TableView;
    split->addWidget(tableView);

    auto *detail = new QWidget;
    auto *column = new QVBoxLayout(detail);
    nameTextField = new QLineEdit;
    column->addWidget(nameTextField);
    textView = new BasicTextView;
    textView->setMinimumSize(320, 200);
    column->addWidget(textView, 1);
    auto *row = new QHBoxLayout;
    addButton = new QPushButton(QStringLiteral("+"));
    deleteButton = new QPushButton(QStringLiteral("\u2212"));
    row->addWidget(addButton);
    row->addWidget(deleteButton);
    row->addStretch(1);
    // Called after the stretch, so a subclass's buttons end up at the far end of the row.
    addControls(row);
    column->addLayout(row);
    split->addWidget(detail);
    // Extra width goes to the detail pane when the window grows.
    split->setStretchFactor(1, 1);
    split->setSizes({minimumListWidth, 420});
    setView(split);
}

void ToolsViewController::addControls(QBoxLayout *) {}

void ToolsViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    textView->setDelegate(this);
    textView->setUndoManager(&m_textUndoManager);
    nameTextField->setAccessibleName(LString(QStringLiteral("Name")));
    textView->setAccessibleName(LString(QStringLiteral("Text")));
    addButton->setToolTip(LString(QStringLiteral("Add")));
    addButton->setAccessibleName(LString(QStringLiteral("Add")));
    deleteButton->setToolTip(LString(QStringLiteral("Delete")));
    deleteButton->setAccessibleName(LString(QStringLiteral("Delete")));
    connect(tableView, &TableView::doubleClicked, this, [this] { doubleClick(tableView); });
    connect(tableView, &TableView::selectionDidChange, this,
            &ToolsViewController::tableViewSelectionDidChange);
    // textEdited comes from the user's typing and not from setText, so filling the field in
    // updateDetail stores nothing.
    connect(nameTextField, &QLineEdit::textEdited, this, &ToolsViewController::controlTextDidChange);
    tableView->setRegisteredDraggedTypes({QStringLiteral("text/plain")});
    // Until a record is chosen there is nothing to edit.
    updateDetail();
}

void ToolsViewController::setUpInterface() {
    textView->setFont(Prefs::font(Defaults().stringForKey(Prefs::textFont)));
    loadContent();
    Defaults().observe(defaultsKey, this, [this] {
        // A store from another thread (the sync) is followed on the main thread.
        if (QThread::currentThread() == qApp->thread())
            observeValue();
        else
            Main(this, [this] { observeValue(); });
    });
}

void ToolsViewController::observeValue() {
    if (isManualSave)
        return;
    loadContent();
    updateList();
}

void ToolsViewController::loadContent() {
    const std::optional<QVariantList> stored = RecordList::read(defaultsKey);
    // A missing or mistyped list leaves content as it was; an empty one clears it.
    if (!stored)
        return;
    content = RecordList::sorted(*stored);
    updateList();
}

// Finds the current record by value. The row given is tried first, so with two equal records the
// selected one stays selected; otherwise the first match is taken, or -1. If sorting has moved the
// record from row 2 to row 5, indexOf gives 5.
int ToolsViewController::rowOfCurrent(int row) const {
    if (!current)
        return -1;
    const QVariant wanted(*current);
    if (row >= 0 && row < content.size() && content.at(row) == wanted)
        return row;
    return int(content.indexOf(wanted));
}

// Widens the list to its longest name (up to a bound); a list the user made wider stays so.
void ToolsViewController::fitListToNames() {
    QSplitter *split = splitView;
    if (!split || split->count() < 2)
        return;
    const QFontMetrics metrics(tableView->font());
    int widest = 0;
    for (const QVariant &record : content)
        widest =
            std::max(widest, metrics.horizontalAdvance(RecordList::string(record.toMap(), Const::Key::name)));
    // The cell's margins and a vertical scroll bar beside the names.
    const int wanted = std::clamp(widest + 40, minimumListWidth, maximumListWidth);
    QList<int> sizes = split->sizes();
    if (sizes.at(0) >= wanted)
        return;
    // Widening takes from the detail pane: sizes 200 and 420 with 260 wanted become 260 and 360,
    // the total staying 620.
    const int total = sizes.at(0) + sizes.at(1);
    sizes[0] = wanted;
    sizes[1] = std::max(0, total - wanted);
    split->setSizes(sizes);
}

void ToolsViewController::updateList() {
    const int selected = tableView->selectedRow();
    tableView->reloadData();
    fitListToNames();
    const int row = rowOfCurrent(selected);
    // The current record is gone from the reloaded list, removed or changed elsewhere, so the
    // editor is emptied.
    if (current && row < 0) {
        current.reset();
        updateDetail();
        return;
    }
    tableView->selectRow(row);
    if (row >= 0)
        tableView->scrollRowToVisible(row);
}

void ToolsViewController::updateDetail() {
    const bool shown = current.has_value();
    textView->setString(shown ? RecordList::string(*current, Const::Key::text) : QString());
    textView->setEditable(shown);
    // The steps belong to the record shown before; if kept, they would be undone in this one's
    // text.
    m_textUndoManager.removeAllActions();
    nameTextField->setText(shown ? RecordList::string(*current, Const::Key::name) : QString());
    nameTextField->setEnabled(shown);
    if (!shown)
        tableView->selectRow(-1);
    deleteButton->setEnabled(shown);
}

// Puts an empty record at the top and chooses it. Both content and current are set before the row
// is selected, so the selection handler finds the same record. Nothing is stored here; an edit
// does that through saveCurrent.
void ToolsViewController::newObject() {
    content.insert(0, QVariantMap());
    current = QVariantMap();
    updateDetail();
    tableView->reloadData();
    tableView->selectRow(0);
    if (Window *window = viewWindow())
        window->makeFirstResponder(nameTextField);
}

void ToolsViewController::newObjectWithText(const QString &text) {
    newObject();
    textView->setString(text);
    (*current)[Const::Key::text] = text;
    // newObject has selected row 0, and saveCurrent writes to the selected row.
    saveCurrent();
}

void ToolsViewController::textDidChange(TextView *) {
    if (!current)
        return;
    (*current)[Const::Key::text] = textView->string();
    saveCurrent();
}

void ToolsViewController::controlTextDidChange() {
    if (!current)
        return;
    (*current)[Const::Key::name] = nameTextField->text();
    saveCurrent();
}

// The list is not sorted again here, so a row keeps its place while its name is typed; the next
// loadContent puts it in order.
void ToolsViewController::saveCurrent() {
    const int row = tableView->selectedRow();
    if (row < 0 || row >= content.size() || !current)
        return;
    content[row] = *current;
    tableView->reloadDataForRow(row);
    saveContent();
}

void ToolsViewController::saveContent() {
    // An observer called during setObject sees the flag and returns, so typing does not reload the
    // list.
    isManualSave = true;
    Defaults().setObject(content, defaultsKey);
    isManualSave = false;
}

void ToolsViewController::deleteObject() {
    // Read before updateDetail, which deselects the row once current is empty.
    const int row = tableView->selectedRow();
    if (row < 0 || row >= content.size() || !current)
        return;
    const QVariant record(*current);
    m_undoManager.registerUndo(
        this, [record](ToolsViewController *target) { target->performUndoRedoDelete(record); });
    m_undoManager.setActionName(undoName);
    current.reset();
    updateDetail();
    content.removeAt(row);
    updateList();
    tableView->selectRow(-1);
    saveContent();
}

// Serves undo and redo alike, each time registering itself for the opposite step. Undoing puts the
// record back at the end of the list, where it stays until the next load sorts it; redoing removes
// the first record equal to it, or none if there is no equal one.
void ToolsViewController::performUndoRedoDelete(const QVariant &record) {
    if (record.userType() != QMetaType::QVariantMap)
        return;
    const bool undoing = m_undoManager.isUndoing();
    m_undoManager.registerUndo(
        this, [record](ToolsViewController *target) { target->performUndoRedoDelete(record); });
    if (undoing)
        content.append(record);
    else if (const int index = int(content.indexOf(record)); index >= 0)
        content.removeAt(index);
    saveContent();
    updateList();
}

void ToolsViewController::doubleClick(QObject *) {}

// Undo and Redo here concern deletions; the text view has a manager of its own.
void ToolsViewController::undo(QObject *) {
    if (m_undoManager.canUndo())
        m_undoManager.undo();
}

void ToolsViewController::redo(QObject *) {
    if (m_undoManager.canRedo())
        m_undoManager.redo();
}

bool ToolsViewController::validateMenuItem(MenuItem *item) {
    if (item->action() == QStringLiteral("undo:"))
        return m_undoManager.canUndo();
    if (item->action() == QStringLiteral("redo:"))
        return m_undoManager.canRedo();
    return true;
}

int ToolsViewController::numberOfRowsInTableView(TableView *) {
    return int(content.size());
}

std::unique_ptr<QWidget> ToolsViewController::viewForRow(TableView *, int row) {
    if (row < 0 || row >= content.size())
        return nullptr;
    auto cell = std::make_unique<QLabel>(RecordList::string(content.at(row).toMap(), Const::Key::name));
    cell->setObjectName(Const::Identifier::dataCell);
    cell->setContentsMargins(6, 0, 6, 0);
    return cell;
}

void ToolsViewController::tableViewSelectionDidChange() {
    const int row = tableView->selectedRow();
    if (row >= 0 && row < content.size())
        current = content.at(row).toMap();
    else
        current.reset();
    updateDetail();
}

std::vector<TableViewRowAction> ToolsViewController::rowActionsForRow(TableView *, int row,
                                                                      TableViewRowAction::Edge edge) {
    if (edge != TableViewRowAction::Edge::trailing)
        return {};
    TableViewRowAction action;
    action.title = LString(QStringLiteral("Delete"));
    action.style = TableViewRowAction::Style::destructive;
    // The handler may run after the controller is gone.
    QPointer<ToolsViewController> self(this);
    action.handler = [self, row] {
        if (!self)
            return;
        // deleteObject works on the selected row and needs a current record.
        self->tableView->selectRow(row);
        self->deleteObject();
    };
    return {action};
}

Qt::DropAction ToolsViewController::validateDrop(TableView *, const QMimeData *, int, DropOperation) {
    return Qt::CopyAction;
}

bool ToolsViewController::acceptDrop(TableView *, const QMimeData *data, int, DropOperation) {
    if (!data || !data->hasText())
        return false;
    // The drop position is not used: the text becomes a new record at the top.
    newObjectWithText(data->text());
    return true;
}

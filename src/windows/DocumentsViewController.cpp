/*
 * Shows the open documents as rows of a table and turns clicks, drops, row actions and menu
 * choices into commands on them. The rows live in m_content, which reloadAll() rebuilds from the
 * application's sorted documents; the table's questions and the row lookups are answered from it.
 * Its entries are guarded pointers, so a closed document leaves an empty entry until the next
 * reload, and code that takes a document from a row has to check for null. The selection marks the
 * window's own document and does not follow clicks.
 */
#include "windows/DocumentsViewController.h"

#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppDocumentController.h"
#include "app/DocumentWindowRole.h"
#include "documents/Document.h"
#include "pavisk/Color.h"
#include "pavisk/FolderPath.h"
#include "pavisk/MenuItemClosure.h"
#include "pavisk/Notification.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Localized.h"
#include "platform/core/NotificationCenter.h"
#include "platform/text/AttributeName.h"
#include "platform/ui/Action.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "windows/DocumentContextMenu.h"
#include "windows/DocumentsTableCellView.h"

#include <QAction>
#include <QLabel>
#include <QMimeData>
#include <QPixmap>
#include <algorithm>

namespace {
const QString fileNamesType = QStringLiteral("text/uri-list");
const QString stringType = QStringLiteral("text/plain");
} // namespace

DocumentsViewController::DocumentsViewController(QObject *parent)
    : ViewController(parent) {}

DocumentsViewController::~DocumentsViewController() {
    // The table outlives this part of the object: the base class deletes the view.
    if (m_tableView) {
        // The table holds this object as its data source and delegate; left set, they could be
        // called during the view's destruction, after this class's part is gone.
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

TableView *DocumentsViewController::tableView() const {
    return m_tableView;
}

Documents::Document *DocumentsViewController::document() const {
    return m_document;
}

const QString &DocumentsViewController::accessibilityLabel() {
    static const QString label = LString(QStringLiteral("Documents"));
    return label;
}

// The table belongs to the controller through setView(); m_tableView only watches it and turns
// null when it is deleted.
void DocumentsViewController::loadView() {
    auto *table = new TableView;
    table->setDataSource(this);
    table->setDelegate(this);
    m_tableView = table;
    setView(table);
}

void DocumentsViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    auto menu = std::make_unique<Menu>();
    menu->setDelegate(this);
    m_tableView->setMenu(std::move(menu));
    m_tableView->setAccessibleName(accessibilityLabel());
    m_tableView->setRegisteredDraggedTypes({fileNamesType, stringType});
    // Runs once control is back in the event loop, so the list stays empty until then.
    // setDocument() may come before or after: reloadAll() ends by selecting the own row, and
    // setDocument() selects it too.
    Delay(0, this, [this] {
        NotificationCenter::defaultCenter().addObserver(
            this, Notification::documentsChanged, nullptr,
            [this](const NotificationCenter::Posted &) { documentsChanged(); });
        reloadAll();
    });
}

// Before the first reload the document has no row yet; it is remembered here and selected when the
// rows arrive.
void DocumentsViewController::setDocument(::Document *document) {
    m_document = qobject_cast<Documents::Document *>(document);
    selectOwnDocument();
}

void DocumentsViewController::documentChanged(::Document *document, DocumentChange change) {
    if (!m_tableView)
        return;
    const int row = rowOf(document);
    switch (change) {
    // The whole list is rebuilt because a new document's place comes from the application's sort
    // order, not from this class.
    case DocumentChange::add:
    case DocumentChange::remove:
        reloadAll();
        break;
    case DocumentChange::rename:
    case DocumentChange::icon:
        // No row means that the list does not hold this document yet, so redrawing a single row is
        // not possible.
        if (row < 0)
            reloadAll();
        else
            m_tableView->reloadDataForRow(row);
        break;
    case DocumentChange::toolTip:
        // Only a cell on screen is touched; the others get the tool tip when they are made.
        if (QWidget *cell = m_tableView->viewAtRow(row, false))
            cell->setToolTip(m_content[size_t(row)]->toolTip());
        break;
    }
}

void DocumentsViewController::documentsChanged() {
    reloadAll();
}

void DocumentsViewController::reloadAll() {
    if (app().isTerminating || !m_tableView)
        return;
    // The rows must be complete before reloadData(), since the table asks for their number and
    // cells from m_content. Documents of another class are left out, so a row is not always the
    // index in the sorted list: if the second of three is skipped, the third becomes row 1.
    m_content.clear();
    for (::Document *each : app().sortedDocuments())
        if (auto *document = qobject_cast<Documents::Document *>(each))
            m_content.emplace_back(document);
    m_tableView->reloadData();
    // Selected here rather than while its cell is made: with more rows than fit, the own row may
    // have no cell.
    selectOwnDocument();
    // The window may still be settling its layout: scroll again once it has.
    Delay(0.3, this, [this] {
        // Checked anew after the 0.3 s, as the table may be gone or the selection changed by then.
        if (m_tableView && m_tableView->selectedRow() >= 0)
            m_tableView->scrollRowToVisible(m_tableView->selectedRow());
    });
}

void DocumentsViewController::selectOwnDocument() {
    if (!m_tableView)
        return;
    const int row = rowOf(m_document);
    m_tableView->selectRow(row);
    m_tableView->scrollRowToVisible(row);
}

// Null for a row out of range as well as for an entry whose document is gone. With three rows, -1
// and 3 both give null; testing the sign first keeps -1 from turning into a huge index.
Documents::Document *DocumentsViewController::documentAt(int row) const {
    return row >= 0 && size_t(row) < m_content.size() ? m_content[size_t(row)].data() : nullptr;
}

int DocumentsViewController::rowOf(const ::Document *document) const {
    // Needed before the search: a null would compare equal to an entry whose document is gone and
    // give that entry's row.
    if (!document)
        return -1;
    const auto found = std::find(m_content.begin(), m_content.end(), document);
    return found == m_content.end() ? -1 : int(found - m_content.begin());
}

// Counts entries whose documents are gone too, so that row numbers keep matching m_content;
// viewForRow() answers null for those.
int DocumentsViewController::numberOfRowsInTableView(TableView *) {
    return int(m_content.size());
}

std::unique_ptr<QWidget> DocumentsViewController::viewForRow(TableView *, int row) {
    Documents::Document *document = documentAt(row);
    if (!document)
        return nullptr;
    auto cell = std::make_unique<DocumentsTableCellView>();
    cell->setObjectName(Const::Identifier::dataCell);
    cell->nameTextField()->setText(document->displayName());
    cell->iconImageView()->setPixmap(QPixmap::fromImage(document->icon()));
    cell->setToolTip(document->toolTip());
    return cell;
}

// Row and position do not matter, because a drop opens documents and does not insert anything at a
// place in the list.
Qt::DropAction DocumentsViewController::validateDrop(TableView *, const QMimeData *, int, DropOperation) {
    return Qt::CopyAction;
}

bool DocumentsViewController::acceptDrop(TableView *, const QMimeData *data, int, DropOperation) {
    // URLs that are not local files are passed over. One local file and one web address open just
    // the file; a web address alone falls through to the text test below, and becomes a document
    // if the drag also carries plain text.
    QList<QUrl> files;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            files.append(url);
    if (!files.isEmpty()) {
        for (const QUrl &file : files)
            documentController().openDocumentWithContentsOfURL(file, true, [](auto &&...) {});
        return true;
    }
    // Not hasText(): in Qt 5 that also answers true for URLs.
    if (data->hasFormat(stringType)) {
        documentController().createNewDocumentWithContent(data->text());
        return true;
    }
    return false;
}

// Returning the current row keeps the own document marked in this window, while the chosen one is
// brought up in its own window. A row without a document starts no switch.
int DocumentsViewController::selectionForProposedSelection(TableView *tableView, int proposedRow) {
    if (Documents::Document *chosen = documentAt(proposedRow)) {
        // Not owned by the sidebar: the switch happens even when this window has closed meanwhile.
        QPointer<Documents::Document> document(chosen);
        Delay(0.16, [document] {
            if (document)
                documentController().showDocument(document, true);
        });
    }
    return tableView->selectedRow();
}

std::vector<TableViewRowAction> DocumentsViewController::rowActionsForRow(TableView *, int row,
                                                                          TableViewRowAction::Edge edge) {
    // The handlers may run after the document or the sidebar is gone, so they capture guarded
    // pointers to both. The trailing edge offers Close; the other edge offers the file manager,
    // and nothing for a document that has no file yet.
    QPointer<Documents::Document> document(documentAt(row));
    if (!document)
        return {};
    QPointer<DocumentsViewController> self(this);
    if (edge == TableViewRowAction::Edge::trailing)
        return {{LString(QStringLiteral("Close")), TableViewRowAction::Style::regular, Color::tervane,
                 [self, document] {
                     if (self)
                         self->closeWindowOf(document);
                 }}};
    if (document->fileURL().isEmpty())
        return {};
    return {{LString(QStringLiteral("Show in File Manager")), TableViewRowAction::Style::regular, QColor(),
             [self, document] {
                 if (self)
                     self->sendToDocument(document, "revealInFinder:");
             }}};
}

// Rebuilt for the row that was clicked. A click outside the rows gives no document, and the menu
// stays empty.
void DocumentsViewController::menuNeedsUpdate(Menu *menu) {
    menu->removeAllItems();
    QPointer<Documents::Document> document(documentAt(m_tableView ? m_tableView->clickedRow() : -1));
    if (!document)
        return;
    DocumentContextMenu::addTitle(menu, document);
    QPointer<DocumentsViewController> self(this);
    menu->addItem(MenuItemClosure::item(LString(QStringLiteral("Close")), [self, document](MenuItem *) {
        if (self)
            self->closeWindowOf(document);
    }));
    DocumentContextMenu::addCommands(menu, document);
}

void DocumentsViewController::sendToDocument(const QPointer<Documents::Document> &document,
                                             const char *action) {
    if (document)
        Action::invoke(document, QString::fromLatin1(action), this);
}

// Closes the window of the row's document, which need not be the window this sidebar is in.
void DocumentsViewController::closeWindowOf(const QPointer<Documents::Document> &document) {
    if (Window *window = DocumentWindowRole::windowOf(document))
        window->performClose(this);
}

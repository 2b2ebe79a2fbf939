#pragma once

#include "app/DocumentSidebar.h"
#include "platform/ui/MenuDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <vector>

class TableView;
namespace Documents {
class Document;
}

// The sidebar of a document window: every open document, in the user's sort order, with the
// window's own document selected. Choosing another row switches to that document's window; the
// rows' context menu and Delete key act on their document; text dropped on the list becomes a new
// document and dropped files open. It follows the document controller's changes and the sort
// order notification. Main thread only.
class DocumentsViewController final : public ViewController,
                                      public DocumentSidebar,
                                      public TableViewDataSource,
                                      public TableViewDelegate,
                                      public MenuDelegate {
    Q_OBJECT

public:
    explicit DocumentsViewController(QObject *parent = nullptr);
    ~DocumentsViewController() override;

    static const QString &accessibilityLabel();

    // None before the view has loaded.
    TableView *tableView() const;
    // The rows, in order; an entry is none once its document is gone.
    const std::vector<QPointer<Documents::Document>> &content() const { return m_content; }
    Documents::Document *document() const;

    void setDocument(::Document *document) override;
    void documentChanged(::Document *document, DocumentChange change) override;
    // The sort order changed.
    void documentsChanged();

    int numberOfRowsInTableView(TableView *tableView) override;
    std::unique_ptr<QWidget> viewForRow(TableView *tableView, int row) override;
    Qt::DropAction validateDrop(TableView *tableView, const QMimeData *data, int row,
                                DropOperation operation) override;
    // Local files open (file managers also put their names as text); else text becomes a document.
    bool acceptDrop(TableView *tableView, const QMimeData *data, int row, DropOperation operation) override;
    // Switches to the proposed row's window 0.16 s later and keeps the selection as it is.
    int selectionForProposedSelection(TableView *tableView, int proposedRow) override;
    std::vector<TableViewRowAction> rowActionsForRow(TableView *tableView, int row,
                                                     TableViewRowAction::Edge edge) override;
    void menuNeedsUpdate(Menu *menu) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    Documents::Document *documentAt(int row) const;
    int rowOf(const ::Document *document) const;
    // Unless the application is terminating: the rows anew, the own row selected and in view.
    void reloadAll();
    void selectOwnDocument();
    // Sends a document action, as the responder chain would, to a document that may be gone.
    void sendToDocument(const QPointer<Documents::Document> &document, const char *action);
    void closeWindowOf(const QPointer<Documents::Document> &document);

    QPointer<TableView> m_tableView;
    std::vector<QPointer<Documents::Document>> m_content;
    QPointer<Documents::Document> m_document;
};

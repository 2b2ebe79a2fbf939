#pragma once

#include "app/DocumentChange.h"

class Document;

// The sidebar list of open documents in a document window (implemented by its view controller,
// a QObject, which documents hold weakly through that base).
class DocumentSidebar {
public:
    virtual void documentChanged(Document *document, DocumentChange change) = 0;
    // The document whose window the sidebar belongs to, held weakly.
    virtual void setDocument(Document *document) = 0;

protected:
    ~DocumentSidebar() = default;
};

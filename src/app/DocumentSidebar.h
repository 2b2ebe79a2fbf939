#pragma once

#include "app/DocumentChange.h"

class Document;

// The sidebar list of open documents in a document window (implemented by its view controller).
class DocumentSidebar {
public:
    virtual void documentChanged(Document *document, DocumentChange change) = 0;

protected:
    ~DocumentSidebar() = default;
};

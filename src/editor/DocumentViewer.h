#pragma once

namespace Documents {
class Document;
}

// A destination of the editor pane's segues that shows one document: the information panel, the
// hex view and go to line, and the content of the preview and Quick Look windows. The pane hands
// over its own document (none for a pane without one); the viewer holds it weakly.
class DocumentViewer {
public:
    virtual void setDocument(Documents::Document *document) = 0;

protected:
    ~DocumentViewer() = default;
};

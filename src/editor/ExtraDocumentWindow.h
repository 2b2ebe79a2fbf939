#pragma once

namespace Documents {
class Document;
}

// The window controller of an extra window, the destination of the pane's "ExtraSegue": taking a
// document sets the window up to show that document's text a second time (none: no document).
class ExtraDocumentWindow {
public:
    virtual void setExtraDocument(Documents::Document *document) = 0;

protected:
    ~ExtraDocumentWindow() = default;
};

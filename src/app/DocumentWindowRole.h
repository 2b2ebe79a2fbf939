#pragma once

class Document;
class Window;

// Marks the window controller of a document window (implemented by the document windows' window
// controller). A document's window is the window of its first window controller when that
// controller has this role; documents without one have no window for the core.
class DocumentWindowRole {
public:
    // The window of the document's first window controller when it has the role, else none.
    static Window *windowOf(const Document *document);

protected:
    ~DocumentWindowRole() = default;
};

#pragma once

class Document;
class Window;
class WindowController;

// Marks the window controller of a document window (implemented by the document windows' window
// controller). A document's window is the window of its first window controller when that
// controller has this role; documents without one have no window for the core.
class DocumentWindowRole {
public:
    // The document's first window controller when it has the role, else none.
    static WindowController *controllerOf(const Document *document);
    // The window of that controller, else none.
    static Window *windowOf(const Document *document);

protected:
    ~DocumentWindowRole() = default;
};

#pragma once

class BasicTextView;
class ScrollView;
namespace Documents {
class Document;
}

// The editor pane as its document sees it (implemented by the editor's text view controller).
// The document holds it weakly: implementations are QObjects, and the document tracks them
// through that base.
class DocumentPane {
public:
    // The pane's text view and the scroll view around it; none before the pane's view has loaded.
    virtual BasicTextView *textView() const = 0;
    virtual ScrollView *scrollView() const = 0;
    // Attaches the pane to the document: its text view shows the document's text storage, the
    // document's syntax observes that storage, the pane follows the document's file URL.
    virtual void setDocument(Documents::Document *document) = 0;
    virtual Documents::Document *document() const = 0;

protected:
    ~DocumentPane() = default;
};

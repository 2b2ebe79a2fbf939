#pragma once

#include <memory>

class DocumentPane;
class Syntax;
namespace Documents {
class Document;
}

// An extra window of a document: a second editor pane over the document's text storage, with a
// syntax object of its own (implemented by the extra window's controller, a QObject that its
// document's list owns).
class ExtraWindowControllerRole {
public:
    virtual ~ExtraWindowControllerRole() = default;

    // The document the window shows, held weakly. Setting it sets the window up to show that
    // document's text a second time (none: no document).
    virtual Documents::Document *extraDocument() const = 0;
    virtual void setExtraDocument(Documents::Document *document) = 0;
    // The window's own editor pane; none before its view has loaded.
    virtual DocumentPane *textViewController() const = 0;
    // The colouring object of that pane's text view.
    virtual Syntax *syntax() const = 0;
    virtual void setSyntax(std::unique_ptr<Syntax> syntax) = 0;
    // Closes the window; the controller then leaves its document's list.
    virtual void close() = 0;
    // Called after each processed edit of the document's text storage (the document connects it
    // once per window): marks the document changed while the document exists.
    virtual void updateChangeCount() = 0;
};

#pragma once

class BasicTextView;
class QObject;
class ScrollView;
class ViewController;
namespace Documents {
class Document;
}

// The editor pane as its document sees it (implemented by the editor's text view controller).
// The document holds it weakly: implementations are QObjects, and the document tracks them
// through that base.
class DocumentPane {
public:
    // The panels and windows the pane opens for its document; each destination gets the document.
    enum class SegueIdentifier {
        quickLookSegue,
        hexSegue,
        infoSegue,
        extraSegue,
        goToLineSegue,
        previewSegue
    };

    // The pane's text view and the scroll view around it; none before the pane's view has loaded.
    virtual BasicTextView *textView() const = 0;
    virtual ScrollView *scrollView() const = 0;
    // Attaches the pane to the document: its text view shows the document's text storage, the
    // document's syntax observes that storage, the pane follows the document's file URL.
    virtual void setDocument(Documents::Document *document) = 0;
    virtual Documents::Document *document() const = 0;

    // False when the segue did not run.
    virtual bool performSegueWithIdentifier(SegueIdentifier identifier, QObject *sender) = 0;
    // The panels while they are shown, none otherwise.
    virtual ViewController *infoViewController() const = 0;
    virtual ViewController *hexViewController() const = 0;
    virtual ViewController *goToLineViewController() const = 0;
    // Closes a panel the pane presented.
    virtual void dismissViewController(ViewController *controller) = 0;

protected:
    ~DocumentPane() = default;
};

#pragma once

#include "documents/Document.h"
#include "editor/DocumentViewer.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

class HTMLView;

// The HTML preview window's content: its document's text, as the editor holds it, shown as a web
// page whose relative references resolve in the file's folder. Reloaded when its view appears,
// when it receives its document and whenever any document is saved, never while the user types.
class PreviewViewController final : public ViewController, public DocumentViewer {
    Q_OBJECT

public:
    PreviewViewController();
    ~PreviewViewController() override;

    Documents::Document *document() const { return m_document; }
    void setDocument(Documents::Document *document) override;

    HTMLView *webView() const { return m_webView; }
    // Loads the document's text again.
    void load();
    void updateTitle();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear() override;

private:
    HTMLView *m_webView = nullptr;
    QPointer<Documents::Document> m_document;
};

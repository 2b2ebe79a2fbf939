#pragma once

#include "app/DocumentChange.h"
#include "platform/ui/DocumentController.h"

#include <QRect>
#include <QString>
#include <memory>

class Window;
class WindowMerging;

// The program's document controller on the platform's: it passes every change of the document
// list and of a document's name, icon or tool tip to the sidebar and tab strip of every document
// window, makes documents holding a given text, switches between documents in the user's order
// and brings a document's window forward. It must be the first document controller made, so
// that it is the shared one. Main thread only.
class AppDocumentController final : public DocumentController {
    Q_OBJECT

public:
    AppDocumentController();
    ~AppDocumentController() override;

    void openDocumentWithContentsOfURL(const QUrl &url, bool display, OpenCompletion completion) override;
    void addDocument(Document *document) override;
    void removeDocument(Document *document) override;

    void documentChanged(Document *document, DocumentChange change);
    // An untitled document on screen holding `content`, or none (logged).
    Document *createNewDocumentWithContent(const QString &content);

    // In the order of App::sortedDocuments, wrapping around at either end.
    void switchToNextDocument();
    void switchToPreviousDocument();
    // `number` is a position in App::sortedDocuments; nothing outside it.
    void switchToDocumentWithNumber(qint64 number);
    void showDocument(Document *document, bool swapPlace);
    // In merged mode the window is brought forward and every other document window ordered out,
    // now and again on the next turn; otherwise nothing here: swapping places comes with the
    // merged windows.
    void showDocumentWindow(Window *window, bool swapPlace);
    void hideAllOpenWindowsExcept(Window *window);

    // Merged mode: the window of every other document takes `frame`, unless a merge of all
    // windows is under way.
    void documentChangedFrame(Document *document, const QRect &frame);
    // Every document window takes the current document window's frame.
    void sameFrameForAllDocuments();
    // Set by the merge of all windows while it moves them.
    bool isPerformingMergeOfAllWindows = false;

    // The merged-window machinery; the merged-mode steps that merge run once it is given.
    void setWindowMerging(std::unique_ptr<WindowMerging> merging);
    WindowMerging *windowMerging() const { return m_merging.get(); }

private:
    void switchBy(qint64 step);
    // The document's window made key and front with its text view as first responder.
    void bringForward(Document *document, Window *window);

    std::unique_ptr<WindowMerging> m_merging;
};

// The shared document controller, made on first use.
AppDocumentController &documentController();

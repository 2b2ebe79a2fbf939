#pragma once

#include "app/DocumentChange.h"
#include "platform/ui/DocumentController.h"

#include <QRect>
#include <QString>
#include <memory>

class Window;
class WindowMerger;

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
    // now and again on the next turn. Otherwise, with `swapPlace` and "SwapWindows" on, the window
    // and the current document's window exchange frames (neither in full screen), and the window
    // comes forward.
    void showDocumentWindow(Window *window, bool swapPlace);
    void hideAllOpenWindowsExcept(Window *window);

    // Merged mode: the window of every other document takes `frame`, unless a merge of all
    // windows is under way.
    void documentChangedFrame(Document *document, const QRect &frame);
    // Every document window takes the current document window's frame.
    void sameFrameForAllDocuments();
    // Set by the merge of all windows while it moves them.
    bool isPerformingMergeOfAllWindows = false;

    // The merged-window mode: merging, its timer, switching it on and off.
    WindowMerger &windowMerger() const { return *m_merger; }
    void toggleMergeAllWindows();

Q_SIGNALS:
    // Every change documentChanged passes on, after the views have it.
    void documentChangeReported(Document *document, DocumentChange change);

private:
    void switchBy(qint64 step);
    void swapPlaces(Window *window);
    // The document's window made key and front with its text view as first responder.
    void bringForward(Document *document, Window *window);

    std::unique_ptr<WindowMerger> m_merger;
};

// The shared document controller, made on first use.
AppDocumentController &documentController();

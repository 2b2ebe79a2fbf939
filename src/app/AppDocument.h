#pragma once

#include "platform/ui/Document.h"

#include <QDateTime>
#include <QObject>
#include <QString>

class DocumentSidebar;
class DocumentTabStrip;
class EditorTextView;

// What the application core needs of the program's text document. Implemented by the documents'
// Document class beside its platform Document base; a platform document that does not implement
// it is not one of the program's documents.
class AppDocument {
public:
    // The program's document behind a platform document, or none.
    static AppDocument *of(Document *document) { return dynamic_cast<AppDocument *>(document); }

    // The date the document lists sort by; a document without one takes the current time.
    virtual QDateTime sortDate() = 0;
    virtual QString toolTip() const = 0;
    // The views of the document's window, each held weakly: none once gone or not shown.
    virtual DocumentSidebar *documentsViewController() const = 0;
    virtual DocumentTabStrip *tabViewController() const = 0;
    // The text view of the editor pane, none without a pane.
    virtual EditorTextView *textView() const = 0;

    // The document's own commands, which the menus reach: each does nothing without the pane it
    // needs; revealing and opening elsewhere beep instead.
    // The information panel opens, or closes while it is open.
    virtual void showInfo(QObject *sender) = 0;
    // One more extra window on the document's text.
    virtual void showExtra() = 0;
    // The window comes forward when there is one, else it opens.
    virtual void showQuickLook(QObject *sender) = 0;
    virtual void showPreview(QObject *sender) = 0;
    virtual void previewExternal(QObject *sender) = 0;
    virtual void revealInFinder(QObject *sender) = 0;

protected:
    ~AppDocument() = default;
};

/*
 * Narrows the controller's current document step by step, from platform document to program
 * document to text view, giving none as soon as a step fails.
 */
#include "app/CurrentDocument.h"

#include "app/AppDocument.h"
#include "app/AppDocumentController.h"
#include "app/EditorTextView.h"
#include "pavisk/BasicTextView.h"

Document *currentAppDocument() {
    Document *document = documentController().currentDocument();
    return AppDocument::of(document) ? document : nullptr;
}

BasicTextView *currentTextView() {
    // A null document passes through the cast as null.
    AppDocument *document = AppDocument::of(currentAppDocument());
    EditorTextView *textView = document ? document->textView() : nullptr;
    return textView ? qobject_cast<BasicTextView *>(textView->view()) : nullptr;
}

/*
 * Finds the objects as a chain: textView() asks pane(), which asks document(), so a null at one
 * link reaches the caller as null.
 */
#include "tools/CurrentText.h"

#include "app/AppDocumentController.h"
#include "documents/Document.h"
#include "documents/DocumentPane.h"

namespace CurrentText {

Documents::Document *document() {
    return dynamic_cast<Documents::Document *>(documentController().currentDocument());
}

DocumentPane *pane() {
    Documents::Document *current = document();
    return current ? current->textViewController() : nullptr;
}

BasicTextView *textView() {
    DocumentPane *current = pane();
    return current ? current->textView() : nullptr;
}

} // namespace CurrentText

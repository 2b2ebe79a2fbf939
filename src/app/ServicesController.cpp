/*
 * Puts text received from other programs into a document and answers each request through its
 * reply, where an empty string means success and anything else is the message to show.
 * performService picks the service by name. Both inserting services go through
 * insertIntoCurrentDocument, which fixes the target first and calls insert after a delay, while
 * openSelection makes a document and calls insert at once. insert is the shared last step and
 * looks the view up again, since the document may be gone by then.
 */
#include "app/ServicesController.h"

#include "app/AppDocument.h"
#include "app/AppDocumentController.h"
#include "app/EditorTextView.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Localized.h"
#include "platform/ui/Application.h"

// Allocated on the heap and left there, so no destructor runs during static teardown at exit. The
// initialisation of the local static happens once.
ServicesController &servicesController() {
    static ServicesController *const instance = new ServicesController; // never released
    return *instance;
}

// Names are matched exactly, including case. The reply is moved into the one branch taken, which
// is then responsible for answering.
void ServicesController::performService(const QString &service, const QString &text, Reply reply) {
    if (service == QLatin1String("insertSelection"))
        insertSelection(text, std::move(reply));
    else if (service == QLatin1String("insertSelectionQuietly"))
        insertSelectionQuietly(text, std::move(reply));
    else if (service == QLatin1String("openSelection"))
        openSelection(text, std::move(reply));
    else
        reply(LFString(QStringLiteral("There is no service “%@”."), service));
}

void ServicesController::insertSelection(const QString &text, Reply reply) {
    if (Application *application = Application::instance())
        application->activate(true);
    insertIntoCurrentDocument(text, std::move(reply));
}

// This desktop cannot hide an application: quietly means the windows are left where they are.
void ServicesController::insertSelectionQuietly(const QString &text, Reply reply) {
    insertIntoCurrentDocument(text, std::move(reply));
}

void ServicesController::openSelection(const QString &text, Reply reply) {
    // Tested before a document is made, so that an empty request does not leave an empty document
    // behind.
    if (text.isEmpty()) {
        reply(LString(QStringLiteral("There is no text to open.")));
        return;
    }
    Document *document = documentController().createNewDocumentWithContent(QString());
    AppDocument *created = AppDocument::of(document);
    EditorTextView *view = created ? created->textView() : nullptr;
    if (!view) {
        reply(LString(QStringLiteral("No new document could be made.")));
        return;
    }
    // The default range addresses the new document's start, and no line break is added, so the
    // document holds just the text sent.
    insert(document, Range(), text, false, reply);
}

void ServicesController::insertIntoCurrentDocument(const QString &text, Reply reply) {
    if (text.isEmpty()) {
        reply(LString(QStringLiteral("There is no text to insert.")));
        return;
    }
    // The target is sought in three steps: the current document, then the document of the key
    // window, then a new empty one. Each later step is taken only if the one before gave no
    // AppDocument.
    AppDocumentController &controller = documentController();
    Document *document = controller.currentDocument();
    if (!AppDocument::of(document)) {
        Application *application = Application::instance();
        document = application ? controller.documentForWindow(application->keyWindow()) : nullptr;
    }
    if (!AppDocument::of(document))
        document = controller.createNewDocumentWithContent(QString());
    EditorTextView *view = AppDocument::of(document) ? AppDocument::of(document)->textView() : nullptr;
    if (!view) {
        reply(LString(QStringLiteral("No document can take the text.")));
        return;
    }
    // The document and the range of this moment, whatever is current when the text goes in.
    const QPointer<Document> target(document);
    // If the caret is at 12 now and the user moves it to 40 during the delay, the text still goes
    // in at 12.
    const Range range = view->selectedRange();
    // From here the delayed call owns the reply, and insert answers it on each of its paths. The
    // document is held by a QPointer, which becomes null if the document is destroyed meanwhile.
    Delay(insertionDelay,
          [target, range, text, reply = std::move(reply)] { insert(target, range, text, true, reply); });
}

void ServicesController::insert(const QPointer<Document> &document, Range range, const QString &text,
                                bool newLine, const Reply &reply) {
    AppDocument *target = document ? AppDocument::of(document.data()) : nullptr;
    EditorTextView *view = target ? target->textView() : nullptr;
    if (!view) {
        reply(LString(QStringLiteral("The document was closed before the text arrived.")));
        return;
    }
    // A refusal by the view is reported to the sender rather than dropped.
    if (!view->insertTextAsOneStep(text, range, newLine)) {
        reply(LString(QStringLiteral("The document does not accept the text.")));
        return;
    }
    reply(QString());
}

/*
 * Keeps the views of every document window in step with the document list, and decides which
 * document windows are on screen. Changes come in through addDocument, removeDocument or a direct
 * documentChanged call, which walks the open documents, reaches each one's sidebar and tab strip
 * and then emits the signal. Switching turns a step or position into a document, then
 * showDocumentWindow arranges the other windows and bringForward gives the focus. In merged mode
 * part of the hiding waits for a later turn through Delay, so those steps hold their windows by
 * QPointer and test them again.
 */
#include "app/AppDocumentController.h"

#include "app/App.h"
#include "app/AppDocument.h"
#include "app/AppPrefs.h"
#include "app/DocumentSidebar.h"
#include "app/DocumentTab.h"
#include "app/DocumentTabStrip.h"
#include "app/DocumentWindowRole.h"
#include "app/EditorTextView.h"
#include "app/WindowMerger.h"
#include "pavisk/Defaults.h"
#include "pavisk/Notification.h"
#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Document.h"
#include "platform/ui/Window.h"

#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace {
AppDocumentController *theController = nullptr;

// Read from the defaults on each call, so a flipped setting counts from the next operation on.
bool mergingAllWindows() {
    return Defaults().boolForKey(Prefs::mergeAllWindows);
}
} // namespace

AppDocumentController::AppDocumentController()
    : m_merger(std::make_unique<WindowMerger>(*this)) {
    // A controller made after another one is not the shared one and leaves the pointer alone;
    // documentController() relies on that to notice it.
    if (&DocumentController::shared() == this)
        theController = this;
}

AppDocumentController::~AppDocumentController() {
    if (theController == this)
        theController = nullptr;
}

AppDocumentController &documentController() {
    if (!theController)
        new AppDocumentController; // lives to the end of the process
    // Still null after the construction above means that an earlier controller already holds the
    // shared place.
    if (!theController)
        qFatal("Another document controller was made before the program's");
    return *theController;
}

void AppDocumentController::toggleMergeAllWindows() {
    m_merger->toggleMergeAllWindows();
}

void AppDocumentController::openDocumentWithContentsOfURL(const QUrl &url, bool display,
                                                          OpenCompletion completion) {
    DocumentController::openDocumentWithContentsOfURL(url, display, std::move(completion));
    // Skipped while quitting, so that no window is hidden and no timer started then. The work
    // waits for a later turn, when the base's call has returned.
    if (mergingAllWindows() && !app().isTerminating)
        Delay(0, this, [this] {
            m_merger->hideAllDocumentWindowsExceptCurrent(false);
            m_merger->startTimer();
        });
}

void AppDocumentController::addDocument(Document *document) {
    // The window current before the new document joins; ordered out once the new one shows.
    QPointer<Window> previous = DocumentWindowRole::windowOf(currentDocument());
    DocumentController::addDocument(document);
    if (AppDocument::of(document))
        documentChanged(document, DocumentChange::add);
    // Without a previous window, as with the first document, there is nothing to take off screen.
    if (!mergingAllWindows() || !previous)
        return;
    // Document and window may both be gone by the later turn; the guarded pointers are null then,
    // and windowOf gives none for a null document.
    QPointer<Document> added(document);
    Delay(0, this, [previous, added] {
        Window *shown = DocumentWindowRole::windowOf(added);
        // Until the new window is on screen the previous one stays, or no document would show.
        if (previous && shown && shown != previous && shown->isVisible())
            previous->orderOut(nullptr);
    });
    m_merger->hideAllDocumentWindowsExceptCurrent(false);
}

void AppDocumentController::removeDocument(Document *document) {
    // The cast needs a living object, so it is made before the removal. For a removal
    // documentChanged only hands the pointer on and does not look into it.
    const bool ours = AppDocument::of(document);
    DocumentController::removeDocument(document);
    if (ours)
        documentChanged(document, DocumentChange::remove);
}

void AppDocumentController::documentChanged(Document *document, DocumentChange change) {
    for (Document *open : documents()) {
        AppDocument *each = AppDocument::of(open);
        if (!each)
            continue;
        if (DocumentSidebar *sidebar = each->documentsViewController())
            sidebar->documentChanged(document, change);
        DocumentTabStrip *strip = each->tabViewController();
        if (!strip)
            continue;
        // Adding and removing alter the set of tabs, so the strip is rebuilt. The other changes
        // concern one existing tab, found by its document; a strip without that tab is passed
        // over.
        if (change == DocumentChange::add || change == DocumentChange::remove) {
            strip->updateViews();
            continue;
        }
        const std::vector<DocumentTab *> tabs = strip->tabItemViews();
        const auto tab = std::find_if(tabs.begin(), tabs.end(),
                                      [document](DocumentTab *tab) { return tab->document() == document; });
        if (tab == tabs.end())
            continue;
        if (change == DocumentChange::toolTip) {
            if (AppDocument *changed = AppDocument::of(document))
                (*tab)->setTabToolTip(changed->toolTip());
        } else {
            (*tab)->setNeedsDisplay();
        }
    }
    Q_EMIT documentChangeReported(document, change);
}

Document *AppDocumentController::createNewDocumentWithContent(const QString &content) {
    PlatformError error;
    Document *document = openUntitledDocumentAndDisplay(true, &error);
    if (!document) {
        qWarning("Error: %s", qPrintable(error.localizedDescription()));
        return nullptr;
    }
    AppDocument *created = AppDocument::of(document);
    if (!created)
        return nullptr;
    // The text goes in through the text view at its selection, so it needs an editor pane; empty
    // content leaves the new document untouched.
    if (!content.isEmpty())
        if (EditorTextView *textView = created->textView())
            textView->insertText(content, textView->selectedRange());
    return document;
}

void AppDocumentController::switchToNextDocument() {
    switchBy(1);
}

void AppDocumentController::switchToPreviousDocument() {
    switchBy(-1);
}

void AppDocumentController::switchBy(qint64 step) {
    Document *current = currentDocument();
    if (!AppDocument::of(current))
        return;
    const std::vector<Document *> sorted = app().sortedDocuments();
    const auto found = std::find(sorted.begin(), sorted.end(), current);
    if (found == sorted.end())
        return;
    // Adding count keeps the sum from going negative, since % would keep the minus sign. With 3
    // documents, back from 0 gives (0 - 1 + 3) % 3 = 2 and forward from 2 gives (2 + 1 + 3) % 3 =
    // 0. count is at least 1 here, because the current document was found.
    const qint64 count = qint64(sorted.size());
    switchToDocumentWithNumber(((found - sorted.begin()) + step + count) % count);
}

void AppDocumentController::switchToDocumentWithNumber(qint64 number) {
    const std::vector<Document *> sorted = app().sortedDocuments();
    if (number < 0 || number >= qint64(sorted.size()))
        return;
    Document *document = sorted[size_t(number)];
    if (Window *window = DocumentWindowRole::windowOf(document)) {
        // No swapping here: moving by step or number leaves the frames as they are outside merged
        // mode.
        showDocumentWindow(window, false);
        bringForward(document, window);
    }
}

void AppDocumentController::showDocument(Document *document, bool swapPlace) {
    if (Window *window = DocumentWindowRole::windowOf(document)) {
        showDocumentWindow(window, swapPlace);
        bringForward(document, window);
    }
}

// Needed after showDocumentWindow as well, which outside merged mode returns without raising the
// window unless a swap takes place. Without an editor pane the window itself becomes first
// responder.
void AppDocumentController::bringForward(Document *document, Window *window) {
    window->makeKeyAndOrderFront(nullptr);
    AppDocument *appDocument = AppDocument::of(document);
    EditorTextView *textView = appDocument ? appDocument->textView() : nullptr;
    window->makeFirstResponder(textView ? static_cast<QObject *>(textView->view()) : window);
}

void AppDocumentController::showDocumentWindow(Window *window, bool swapPlace) {
    if (!window)
        return;
    if (!mergingAllWindows()) {
        if (swapPlace && Defaults().boolForKey(Prefs::swapWindows))
            swapPlaces(window);
        return;
    }
    // A minimised document comes back into the shared frame, where the window on screen is.
    if (window->isMiniaturized())
        if (const Window *shown = DocumentWindowRole::windowOf(currentDocument());
            shown && shown != window && shown->isVisible())
            window->setFrame(shown->frame(), false);
    // The window is shown before the others go, so that a document window stays on screen
    // throughout.
    window->makeKeyAndOrderFront(nullptr);
    hideAllOpenWindowsExcept(window);
    // A window brought on screen in between goes as well.
    QPointer<Window> shown(window);
    Delay(0, this, [this, shown] {
        if (shown)
            hideAllOpenWindowsExcept(shown);
    });
}

void AppDocumentController::swapPlaces(Window *window) {
    Window *current = DocumentWindowRole::windowOf(currentDocument());
    if (!current || current == window || current->isFullScreen() || window->isFullScreen())
        return;
    // This desktop does not animate windows: the frames change at once.
    const QRect frame = current->frame();
    current->setFrame(window->frame());
    window->setFrame(frame);
    window->makeKeyAndOrderFront(nullptr);
    NotificationCenter::defaultCenter().post(Notification::tabFocusChanged);
}

// `window` must not be null. The others are ordered out, not closed, so their documents stay open;
// this window is raised without being made key.
void AppDocumentController::hideAllOpenWindowsExcept(Window *window) {
    for (Document *document : documents())
        if (Window *other = DocumentWindowRole::windowOf(document); other && other != window)
            other->orderOut(nullptr);
    window->orderFront(nullptr);
}

void AppDocumentController::documentChangedFrame(Document *document, const QRect &frame) {
    // While a merge moves the windows itself, the flag keeps each single move from being copied to
    // all the others.
    if (!mergingAllWindows() || isPerformingMergeOfAllWindows)
        return;
    for (Document *other : documents())
        if (Window *window = AppDocument::of(other) ? DocumentWindowRole::windowOf(other) : nullptr;
            window && other != document)
            window->setFrame(frame, false);
}

// Works in either mode, since the setting is not asked; without a current document window nothing
// moves.
void AppDocumentController::sameFrameForAllDocuments() {
    const Window *current = DocumentWindowRole::windowOf(currentDocument());
    if (!current)
        return;
    const QRect frame = current->frame();
    for (Document *document : documents())
        if (Window *window = AppDocument::of(document) ? DocumentWindowRole::windowOf(document) : nullptr)
            window->setFrame(frame, false);
}

/*
 * Opens, creates and saves documents for the tests through the document controller, with test
 * panes and windows in place of the program's own. Opening and saving report through callbacks, so
 * the helpers turn the event loop until the callback has run and then pump two more turns for work
 * queued behind it. The document type and its window controller are registered only if the
 * controller does not know the type yet, while documents, windows and settings are cleared after
 * each test.
 */
#include "DocumentFixture.h"

#include "app/AppConst.h"
#include "app/MainStoryboard.h"
#include "pavisk/Defaults.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"
#include "support/TurnPump.h"

#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>

TestPane::TestPane()
    : m_view(std::make_unique<BasicTextView>()) {
    m_view->resize(400, 300);
}

void TestPane::setDocument(Documents::Document *document) {
    m_document = document;
    if (!document)
        return;
    // The view keeps its layout manager and only the storage under it changes, so a window's pane
    // and the extra windows' panes can show the same text at once.
    m_view->layoutManager()->replaceTextStorage(document->textStorage());
    m_view->setUndoManager(document->undoManager());
    if (document->syntax())
        document->syntax()->registerTextStorageObservers(document->textStorage());
}

bool TestPane::performSegueWithIdentifier(SegueIdentifier identifier, QObject *sender) {
    segues.push_back({identifier, sender});
    // Performing such a segue again replaces the panel, which destroys the one held before.
    if (identifier == SegueIdentifier::infoSegue || identifier == SegueIdentifier::hexSegue ||
        identifier == SegueIdentifier::goToLineSegue)
        m_panels[identifier] = std::make_unique<ViewController>();
    return true;
}

ViewController *TestPane::panel(SegueIdentifier identifier) const {
    const auto found = m_panels.find(identifier);
    return found == m_panels.end() ? nullptr : found->second.get();
}

void TestPane::dismissViewController(ViewController *controller) {
    for (auto &[identifier, open] : m_panels)
        if (open && open.get() == controller) {
            // The entry stays in the map holding null, so panel() answers as for a panel never
            // opened, and dismissing the same controller twice counts once.
            open.reset();
            ++dismissals;
        }
}

void TestWindowController::setDocument(Document *document) {
    WindowController::setDocument(document);
    if (auto *shown = dynamic_cast<Documents::Document *>(document)) {
        shown->setTextViewController(&pane);
        shown->loadInitialText();
    }
}

TestExtraWindow::TestExtraWindow(Documents::Document *document, ExtraWindowRecord *record)
    : m_document(document)
    , m_record(record) {
    m_pane.setDocument(document);
}

// The document owns this window through its list, so leaving the list may destroy it. The count
// therefore goes first to the record, which the test owns, and no member is touched after the
// removal.
void TestExtraWindow::close() {
    ++m_record->closes;
    if (m_document)
        m_document->removeExtraWindowController(this);
}

DocumentFixture::DocumentFixture() {
    AppDocumentController &controller = documentController();
    if (!controller.documentType(Documents::Document::typeName)) {
        controller.registerDocumentType(Documents::Document::documentType());
        storyboard().registerController(Const::Storyboard::document,
                                        [] { return std::make_unique<TestWindowController>(); });
    }
}

DocumentFixture::~DocumentFixture() {
    for (Document *document : documentController().documents())
        document->close();
    for (Window *window : WindowList::shared().orderedWindows())
        window->orderOut(nullptr);
    // Background tasks end first; the turns pumped afterwards deliver what they posted to this
    // thread.
    QThreadPool::globalInstance()->waitForDone();
    pumpTurns(3);
    // A setting that a test changes has to be listed here, or it is still set when the next test
    // runs.
    for (const char *key : {"AlwaysUseTextEncoding", "EncodingsPopUp", "UTF8WithBOM", "ConvertLineEndings",
                            "LineEndings", "AutoSave"})
        Defaults().removeObjectForKey(QString::fromLatin1(key));
}

Documents::Document *DocumentFixture::open(const QString &path) {
    Document *opened = nullptr;
    bool done = false;
    documentController().openDocumentWithContentsOfURL(
        QUrl::fromLocalFile(path), true,
        [&](Document *document, bool, const std::optional<PlatformError> &error) {
            opened = document;
            lastError = error;
            done = true;
        });
    EXPECT_TRUE(turnUntil([&] { return done; }));
    pumpTurns(2);
    // If the callback brought no document, the cast passes the null on.
    return dynamic_cast<Documents::Document *>(opened);
}

Documents::Document *DocumentFixture::untitled() {
    PlatformError error;
    return dynamic_cast<Documents::Document *>(
        documentController().openUntitledDocumentAndDisplay(false, &error));
}

std::optional<PlatformError> DocumentFixture::save(Documents::Document *document, const QUrl &url,
                                                   Document::SaveOperation operation) {
    bool done = false;
    std::optional<PlatformError> result;
    document->saveToURL(url, document->fileType(), operation, [&](const std::optional<PlatformError> &error) {
        result = error;
        done = true;
    });
    EXPECT_TRUE(turnUntil([&] { return done; }));
    pumpTurns(2);
    return result;
}

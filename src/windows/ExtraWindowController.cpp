/*
 * Puts a document's text into a second window with its own pane and syntax object.
 * setExtraDocument does the set-up: the pane passes into the window and takes the document, which
 * is then asked for a syntax object. Window delegate calls drive the rest: a resize starts a timer
 * that ends in a recolour and a saved frame, a move saves the frame at once. Closing empties the
 * controller before the document is told to remove it, so updateTitle, recolor and
 * updateChangeCount then do nothing.
 */
#include "windows/ExtraWindowController.h"

#include "app/AppPrefs.h"
#include "documents/Document.h"
#include "editor/TextViewController.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/Const.h"
#include "pavisk/Defaults.h"
#include "pavisk/Notification.h"
#include "platform/core/Localized.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Window.h"
#include "vintrel/Syntax.h"

QPoint ExtraWindowController::cascadeWindowPoint;

ExtraWindowController::ExtraWindowController(std::unique_ptr<TextViewController> pane, QObject *parent)
    : WindowController(parent)
    , m_ownedPane(std::move(pane))
    , m_pane(m_ownedPane.get()) {
    // The cascading is done by hand in setExtraDocument, and only when a saved frame was restored.
    setShouldCascadeWindows(false);
    m_liveResize.setSingleShot(true);
    m_liveResize.setInterval(liveResizeEnd);
    // Each resize step restarts the timer, so steps 100 ms apart bring one recolour and one save,
    // 250 ms after the last step.
    connect(&m_liveResize, &QTimer::timeout, this, [this] {
        recolor();
        saveFrame();
    });
}

ExtraWindowController::~ExtraWindowController() {
    // The text view never calls a syntax object that is gone.
    setSyntax(nullptr);
}

void ExtraWindowController::loadWindow() {
    auto window = std::make_unique<Window>();
    window->widget()->resize(700, 500);
    setWindow(std::move(window));
}

void ExtraWindowController::windowDidLoad() {
    WindowController::windowDidLoad();
    window()->setDelegate(this);
    // Any document's new name: the title is made from this window's own document.
    NotificationCenter::defaultCenter().addObserver(this, Notification::urlChanged, nullptr,
                                                    [this](const auto &) { updateTitle(); });
}

TextViewController *ExtraWindowController::pane() const {
    return m_pane;
}

Documents::Document *ExtraWindowController::extraDocument() const {
    return m_document;
}

DocumentPane *ExtraWindowController::textViewController() const {
    return m_pane;
}

void ExtraWindowController::setExtraDocument(Documents::Document *document) {
    m_document = document;
    updateTitle();
    Window *shown = window();
    if (!document || !m_pane)
        return;
    // Only the first call with a document has a pane to hand over; m_pane still points to it
    // afterwards, so a later call just gives the same pane another document.
    if (m_ownedPane)
        shown->setContentViewController(std::move(m_ownedPane));
    m_pane->setDocument(document);
    m_pane->updateTitle();
    if (const QRect saved = Window::frameFromString(Defaults().stringForKey(Prefs::extraFrameString));
        !saved.isNull()) {
        shown->setFrame(saved);
        cascadeWindowPoint = shown->cascadeTopLeftFromPoint(cascadeWindowPoint);
    }
    document->makeExtraWindowSyntax(*this);
}

// Detaches the old syntax object before the assignment destroys it, and only if the view's
// delegate is that very object, so another delegate stays in place. The new object is not made the
// delegate here.
void ExtraWindowController::setSyntax(std::unique_ptr<Syntax> syntax) {
    if (m_pane && m_syntax)
        if (BasicTextView *view = m_pane->textView();
            view && view->delegate() == static_cast<TextViewDelegate *>(m_syntax.get()))
            view->setDelegate(nullptr);
    m_syntax = std::move(syntax);
}

void ExtraWindowController::updateChangeCount() {
    if (m_document)
        m_document->detectSyntaxOnFirstEdit();
}

void ExtraWindowController::updateTitle() {
    if (!isWindowLoaded() || !m_document || !m_pane)
        return;
    window()->setTitle(m_document->displayName() + Const::separator +
                       LString(QStringLiteral("Extra Window")));
    const QUrl url = m_document->fileURL();
    if (url.isEmpty())
        return;
    m_pane->updateTitle();
    window()->setRepresentedURL(url);
}

void ExtraWindowController::recolor() {
    if (m_syntax)
        m_syntax->recolorPage(true);
}

void ExtraWindowController::saveFrame() {
    if (isWindowLoaded())
        Defaults().setString(window()->frameString(), Prefs::extraFrameString);
}

void ExtraWindowController::windowDidEnterFullScreen(Window *) {
    recolor();
}

void ExtraWindowController::windowDidExitFullScreen(Window *) {
    if (m_pane)
        m_pane->updateWidth();
}

void ExtraWindowController::windowDidResize(Window *) {
    // This desktop reports no end of a live resize: it is the moment the resizing pauses.
    m_liveResize.start();
}

void ExtraWindowController::windowDidMove(Window *) {
    saveFrame();
}

// Order matters: the timer stops first so that it cannot fire for a closed window, and setSyntax
// needs m_pane to reach the text view, so the pane is cleared after it.
void ExtraWindowController::windowWillClose(Window *) {
    m_liveResize.stop();
    setSyntax(nullptr);
    QPointer<Documents::Document> document = m_document;
    m_document = nullptr;
    m_pane = nullptr;
    // Last: the document's list owns this controller and lets it go later.
    if (document)
        document->removeExtraWindowController(this);
}

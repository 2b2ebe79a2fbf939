/*
 * Runs the window of one text document: builds it with its toolbar and content, connects the
 * document to the sidebar, text pane and tab strip, and saves and restores its state. The window
 * is made on loading, while setDocument does the connecting, so most methods first check that both
 * a window and a text document are there. When the setting to merge all windows is on, the windows
 * act as one: a new one takes the frame of a visible one, moves and resizes are passed on through
 * the document controller, and a closing window hands over to a neighbour.
 */
#include "windows/DocumentWindowController.h"

#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppDocumentController.h"
#include "app/AppPrefs.h"
#include "app/DocumentSidebar.h"
#include "app/DocumentTabStrip.h"
#include "app/DocumentWindowRole.h"
#include "app/EditorTextView.h"
#include "documents/Document.h"
#include "documents/DocumentPane.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/Defaults.h"
#include "pavisk/Notification.h"
#include "platform/core/GeometryString.h"
#include "platform/core/NotificationCenter.h"
#include "platform/text/ScrollView.h"
#include "platform/ui/StateCoder.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ToolbarItem.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "vintrel/Syntax.h"
#include "windows/DocumentWindowToolbar.h"
#include "windows/SplitViewController.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <algorithm>

namespace {

// Read from the settings at each call, so the event handlers follow a changed setting without
// being told.
bool mergingAllWindows() {
    return Defaults().boolForKey(Prefs::mergeAllWindows);
}

// Set while one document window passes its frame on: the frames it gives the others must not
// be passed on again.
bool propagatingFrame = false;

// Null for a document without a controller and for one whose controller is of another class.
DocumentWindowController *documentWindowControllerOf(const Document *document) {
    return qobject_cast<DocumentWindowController *>(DocumentWindowRole::controllerOf(document));
}

} // namespace

// No window is made yet: the factory is kept, and loadWindow calls it when the window is built.
DocumentWindowController::DocumentWindowController(ContentFactory content, QObject *parent)
    : WindowController(parent)
    , m_content(std::move(content))
    , m_toolbar(std::make_unique<DocumentWindowToolbar>(this)) {}

DocumentWindowController::~DocumentWindowController() {
    // The closure registered in windowDidLoad holds a bare `this`, so the registration has to end
    // before the object does.
    Defaults().removeObserver(Prefs::showTabBar, this);
}

// Null when there is no document or it is not a text document; callers test for both at once.
Documents::Document *DocumentWindowController::textDocument() const {
    return qobject_cast<Documents::Document *>(document());
}

Window *DocumentWindowController::loadedWindow() const {
    // window() only loads when it has not: here it just hands the loaded one out.
    return isWindowLoaded() ? const_cast<DocumentWindowController *>(this)->window() : nullptr;
}

void DocumentWindowController::windowWillLoad() {
    WindowController::windowWillLoad();
    // Set before loading, the saved frame is applied as the window loads.
    if (!app().hasFinishedStartup)
        setWindowFrameAutosaveName(frameAutosaveName);
}

void DocumentWindowController::loadWindow() {
    auto window = std::make_unique<Window>();
    window->widget()->resize(900, 640);
    if (m_content)
        window->setContentViewController(m_content());
    auto toolbar = std::make_unique<Toolbar>(DocumentWindowToolbar::identifier);
    // The user's arrangement, kept across launches and shared by every document window.
    toolbar->setAutosavesConfiguration(true);
    // The toolbar gets a plain pointer; m_toolbar remains the owner.
    toolbar->setDelegate(m_toolbar.get());
    window->setToolbar(std::move(toolbar));
    // The window has to be handed over before awakeFromNib, which reaches it through loadedWindow
    // and skips its setup when that gives null.
    setWindow(std::move(window));
    awakeFromNib();
}

void DocumentWindowController::awakeFromNib() {
    const bool merging = mergingAllWindows();
    // Merged windows are not offered as full-screen windows of their own, and they do not cascade,
    // since they are meant to lie exactly over one another.
    if (Window *window = loadedWindow())
        window->setCollectionBehavior(merging ? Window::CollectionBehavior() : Window::fullScreenPrimary);
    setShouldCascadeWindows(!merging);
}

void DocumentWindowController::windowDidLoad() {
    WindowController::windowDidLoad();
    setShouldCascadeWindows(!mergingAllWindows());
    if (app().hasFinishedStartup) {
        // Set after loading, the name only saves: the window keeps the frame it has.
        Window *window = loadedWindow();
        // Remembered and compared afterwards, in case taking the autosave name moves the window to
        // the saved frame.
        const QRect kept = window->frame();
        setWindowFrameAutosaveName(frameAutosaveName);
        if (window->frame() != kept)
            window->setFrame(kept);
    }
    // A window joining merged windows takes their frame before it first shows, so the shared
    // window does not jump to where the new one would have gone.
    if (mergingAllWindows())
        if (const Window *shared = sharedFrameWindow())
            loadedWindow()->setFrame(shared->frame(), false);
    Defaults().observe(Prefs::showTabBar, this, [this] { toggleTabBar(); });
}

// Prefers the current document's window, then takes the first visible one of the others. Null when
// none is on screen, in which case the new window keeps its own frame.
const Window *DocumentWindowController::sharedFrameWindow() const {
    const Window *current = DocumentWindowRole::windowOf(documentController().currentDocument());
    if (current && current != loadedWindow() && current->isVisible())
        return current;
    for (const Window *other : otherDocumentWindows())
        if (other->isVisible())
            return other;
    return nullptr;
}

// The base class goes first because textDocument reads the document it stores. Without a split
// view or a text document the connecting is skipped, but the tab bar is still brought up to date.
void DocumentWindowController::setDocument(Document *document) {
    WindowController::setDocument(document);
    auto *split = qobject_cast<SplitViewController *>(contentViewController());
    if (Documents::Document *text = textDocument(); split && text) {
        if (auto *sidebar =
                dynamic_cast<DocumentSidebar *>(split->itemViewController(SplitViewItems::documents)))
            text->setDocumentsViewController(sidebar);
        if (auto *pane = dynamic_cast<DocumentPane *>(split->itemViewController(SplitViewItems::text))) {
            // Handed over before the initial text is loaded, so that the document has a pane to
            // put it in.
            text->setTextViewController(pane);
            // Text read before the window existed; text arriving later is placed by the document.
            if (text->initialText())
                text->loadInitialText();
            // An untitled document gets its (plain) syntax object at once: folding and commenting
            // need one, and its first edit detects again from the first line.
            else if (text->fileURL().isEmpty() && !text->syntax())
                text->createSyntaxType();
        }
    }
    toggleTabBar();
}

void DocumentWindowController::synchronizeWindowTitleWithDocumentName() {
    WindowController::synchronizeWindowTitleWithDocumentName();
    Documents::Document *text = textDocument();
    Window *window = loadedWindow();
    if (!text || !window)
        return;
    // A document without a file lends the window the program's own path; one with a file gets its
    // syntax object here if it still has none.
    if (text->fileURL().isEmpty())
        window->setRepresentedURL(QUrl::fromLocalFile(QCoreApplication::applicationFilePath()));
    else if (!text->syntax())
        text->createSyntaxType();
}

// Brings the window in line with the setting rather than flipping it, so it can be called
// repeatedly, as setDocument and the settings observer do: a strip already present is not added
// twice.
void DocumentWindowController::toggleTabBar() {
    Window *window = loadedWindow();
    if (!window)
        return;
    Documents::Document *text = textDocument();
    const std::vector<ViewController *> accessories = window->titlebarAccessoryViewControllers();
    if (Defaults().boolForKey(Prefs::showTabBar)) {
        const bool shown = std::any_of(accessories.begin(), accessories.end(), [](ViewController *accessory) {
            return dynamic_cast<DocumentTabStrip *>(accessory) != nullptr;
        });
        if (shown || !storyboard())
            return;
        std::unique_ptr<ViewController> strip =
            storyboard()->instantiate<ViewController>(Const::Storyboard::tab);
        // Kept as a plain pointer because the window takes ownership of the strip below. A
        // controller of another class is destroyed on return.
        auto *tabs = dynamic_cast<DocumentTabStrip *>(strip.get());
        if (!tabs)
            return;
        if (text)
            text->setTabViewController(tabs);
        window->addTitlebarAccessoryViewController(std::move(strip));
        return;
    }
    if (accessories.empty())
        return;
    // The document lets go of the strip before the window removes it, so it is not left pointing
    // at a removed controller.
    if (text)
        text->setTabViewController(nullptr);
    // Backwards, because a removal shifts the entries after it: with strips at 1 and 2, removing 1
    // first would move the other to 1 while the loop went on to 2.
    for (int i = int(accessories.size()) - 1; i >= 0; --i)
        if (dynamic_cast<DocumentTabStrip *>(accessories[size_t(i)]))
            window->removeTitlebarAccessoryViewControllerAtIndex(i);
}

void DocumentWindowController::encodeRestorableState(StateCoder &coder) const {
    WindowController::encodeRestorableState(coder);
    const Documents::Document *text = textDocument();
    if (!text)
        return;
    // A syntax that was merely detected is not saved; without this key restoreState leaves the
    // syntax alone.
    if (const std::optional<QString> name = text->manuallySetSyntaxName())
        coder.encodeObject(*name, Const::Restore::syntaxName);
    coder.encodeObject(stringFromRange(text->selectedRange()), Const::Restore::selectedRange);
    if (const DocumentPane *pane = text->textViewController())
        if (const ScrollView *scrollView = pane->scrollView())
            coder.encodeObject(stringFromPoint(scrollView->documentVisibleRect().topLeft()),
                               Const::Restore::scrollPoint);
}

void DocumentWindowController::restoreState(const StateCoder &coder) {
    WindowController::restoreState(coder);
    Documents::Document *text = textDocument();
    if (!text)
        return;
    if (const std::optional<QString> name = coder.decodeString(Const::Restore::syntaxName)) {
        // The name goes in before the syntax object is made, so that the choice is there when the
        // syntax is created.
        text->setManuallySetSyntaxName(*name);
        text->createSyntaxType();
    }
    if (const std::optional<QString> point = coder.decodeString(Const::Restore::scrollPoint))
        text->setRestoredScrollPoint(pointFromString(*point));
    const DocumentPane *pane = text->textViewController();
    BasicTextView *textView = pane ? pane->textView() : nullptr;
    const std::optional<QString> range = coder.decodeString(Const::Restore::selectedRange);
    // With no saved range the selection is reset to a default one and the method ends here, before
    // restoreRange.
    if (!range) {
        if (textView)
            textView->setSelectedRange(Range());
        return;
    }
    text->setRestoredRange(rangeFromString(*range));
    // The platform restores a window after its document has been read and shown, so the text
    // is in place already and nothing else would apply what was just stored.
    if (textView && !text->initialText())
        text->restoreRange();
}

void DocumentWindowController::windowWillEnterVersionBrowser(Window *) {
    Toolbar *toolbar = loadedWindow() ? loadedWindow()->toolbar() : nullptr;
    m_isToolbarShown = toolbar && toolbar->isVisible();
    if (m_isToolbarShown)
        toolbar->setVisible(false);
    // The sidebar and tab bar are hidden through settings that all document windows share, not in
    // this window alone. The flags remember what was on, so leaving the browser turns back on just
    // that.
    m_isSidebarShown = Defaults().boolForKey(Prefs::showSidebar);
    m_isTabBarShown = Defaults().boolForKey(Prefs::showTabBar);
    if (m_isSidebarShown)
        Defaults().setBool(false, Prefs::showSidebar);
    if (m_isTabBarShown)
        Defaults().setBool(false, Prefs::showTabBar);
    // The other merged windows are ordered below here and taken off the screen again on exit.
    if (mergingAllWindows())
        for (Window *other : otherDocumentWindows())
            other->orderWindow(Window::Ordering::below, nullptr);
}

void DocumentWindowController::windowWillExitVersionBrowser(Window *) {
    if (Toolbar *toolbar = loadedWindow() ? loadedWindow()->toolbar() : nullptr; toolbar && m_isToolbarShown)
        toolbar->setVisible(true);
    // A flag that is false leaves its setting untouched, so something hidden before the browser
    // opened stays hidden.
    if (m_isSidebarShown)
        Defaults().setBool(true, Prefs::showSidebar);
    if (m_isTabBarShown)
        Defaults().setBool(true, Prefs::showTabBar);
    if (mergingAllWindows())
        for (Window *other : otherDocumentWindows())
            other->orderOut(nullptr);
    if (Documents::Document *text = textDocument(); text && text->syntax())
        text->syntax()->recolorPage(true);
}

// Goes through loadedWindow, so asking for the list does not load the window of a document that
// has none yet. If this controller's own window is not loaded, there is nothing to leave out.
std::vector<Window *> DocumentWindowController::otherDocumentWindows() const {
    std::vector<Window *> windows;
    const Window *own = loadedWindow();
    for (Document *each : documentController().documents()) {
        if (!qobject_cast<Documents::Document *>(each))
            continue;
        DocumentWindowController *controller = documentWindowControllerOf(each);
        Window *window = controller ? controller->loadedWindow() : nullptr;
        if (window && window != own)
            windows.push_back(window);
    }
    return windows;
}

void DocumentWindowController::windowDidResize(Window *window) {
    Documents::Document *text = textDocument();
    if (!text || !window)
        return;
    // Only the window on screen speaks for the merged frame: frames given to the hidden ones,
    // and the window system's late reports of them, are not passed on again.
    if (mergingAllWindows() && !propagatingFrame && window->isVisible()) {
        // Frames given to the other windows come back as their own resize and move events. The
        // flag belongs to the whole file, not to one controller, so their handlers see it too, and
        // the guard resets it on leaving the scope.
        QScopedValueRollback<bool> guard(propagatingFrame, true);
        documentController().documentChangedFrame(text, window->frame());
    }
    // Outside the merge test on purpose: a new size can bring other text into view, so a window
    // that was merely given its frame recolours as well.
    if (text->syntax())
        text->syntax()->recolorPage(false);
}

void DocumentWindowController::windowDidMove(Window *window) {
    // The same tests as for a resize, but with no recolouring after them, since a move brings no
    // other text into view.
    if (!mergingAllWindows() || !textDocument() || !window || propagatingFrame || !window->isVisible())
        return;
    QScopedValueRollback<bool> guard(propagatingFrame, true);
    documentController().sameFrameForAllDocuments();
}

void DocumentWindowController::windowWillClose(Window *) {
    // While the program is quitting no neighbour is brought forward, as that would show a document
    // just to close it.
    if (!mergingAllWindows() || app().isTerminating)
        return;
    const std::vector<Document *> sorted = app().sortedDocuments();
    if (sorted.size() == 1 || !textDocument())
        return;
    const auto found = std::find(sorted.begin(), sorted.end(), document());
    if (found == sorted.end())
        return;
    const size_t position = size_t(found - sorted.begin());
    // The previous document takes over, or the second when the first closes: of A, B and C,
    // closing B shows A and closing A shows B.
    const size_t target = position == 0 ? 1 : position - 1;
    if (target < sorted.size())
        documentController().showDocument(sorted[target], false);
}

void DocumentWindowController::windowWillBeginSheet(Window *) {
    Documents::Document *text = textDocument();
    // A merged window may be hidden behind another, so its document is shown before the sheet
    // opens on it; without a window controller there is nothing to show.
    if (!mergingAllWindows() || !text || text->windowControllers().empty())
        return;
    documentController().showDocument(text, false);
}

QWidget *DocumentWindowController::visibleToolbarItemView(const QString &identifier) const {
    Window *window = loadedWindow();
    Toolbar *toolbar = window ? window->toolbar() : nullptr;
    ToolbarItem *item = toolbar && toolbar->isVisible() ? toolbar->itemWithIdentifier(identifier) : nullptr;
    QWidget *view = item ? item->view() : nullptr;
    // Null unless the whole chain is there and on screen: loaded window, visible toolbar, the
    // item, its view, and that view itself visible. An item missing from the toolbar therefore
    // gives null, and callers have to allow for it.
    return view && view->isVisible() ? view : nullptr;
}

void DocumentWindowController::windowDidBecomeKey(Window *) {
    // Posted without naming the window, so an observer has to find out for itself which one has
    // the focus.
    NotificationCenter::defaultCenter().post(Notification::tabFocusChanged);
}

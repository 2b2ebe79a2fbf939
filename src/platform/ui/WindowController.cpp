#include "platform/ui/WindowController.h"

#include "platform/core/Localized.h"
#include "platform/ui/Document.h"
#include "platform/ui/StateCoder.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"

#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QWidget>

WindowController::WindowController(QObject *parent)
    : QObject(parent) {}

WindowController::~WindowController() = default;

Window *WindowController::window() {
    if (!m_window && !m_loading) {
        m_loading = true;
        windowWillLoad();
        loadWindow();
        if (!m_window)
            setWindow(std::make_unique<Window>());
        m_loading = false;
        if (!m_autosaveName.isEmpty())
            m_window->setFrameAutosaveName(m_autosaveName);
        windowDidLoad();
        synchronizeWindowTitleWithDocumentName();
    }
    return m_window.get();
}

void WindowController::loadWindow() {
    setWindow(std::make_unique<Window>());
}

void WindowController::setWindow(std::unique_ptr<Window> window) {
    m_window = std::move(window);
    if (m_window) {
        m_window->setDelegate(this);
        m_window->setWindowController(this);
    }
}

ViewController *WindowController::contentViewController() const {
    return m_window ? m_window->contentViewController() : nullptr;
}

Document *WindowController::document() const {
    return m_document;
}

void WindowController::setDocument(Document *document) {
    m_document = document;
    if (m_window)
        synchronizeWindowTitleWithDocumentName();
}

void WindowController::synchronizeWindowTitleWithDocumentName() {
    if (!m_window || !m_document)
        return;
    const QString name = m_document->displayName();
    if (m_document->isFileReadOnly())
        m_window->setTitle(LFString(LString("%@ (read-only)"), name));
    else if (m_document->isAutosavePaused())
        m_window->setTitle(LFString(LString("%@ (autosave paused)"), name));
    else
        m_window->setTitle(name);
    m_window->setRepresentedURL(m_document->fileURL());
    m_window->setDocumentEdited(m_document->isDocumentEdited());
}

void WindowController::setWindowFrameAutosaveName(const QString &name) {
    m_autosaveName = name;
    if (m_window)
        m_window->setFrameAutosaveName(name);
}

namespace {
// The window the last cascade placed; the next one steps on from it.
QPointer<Window> lastCascaded;
} // namespace

void WindowController::showWindow(QObject *sender) {
    Window *shown = window();
    if (!m_shownOnce && m_cascade && !shown->isVisible()) {
        if (lastCascaded && lastCascaded != shown && lastCascaded->isVisible()) {
            shown->setFrame(cascadedFrom(lastCascaded->frame(), shown->frame().size(), shown));
        } else if (!shown->hasFrameBeenSet()) {
            // Placed here rather than by the window system, so that the cascade knows where it
            // starts before the window manager has framed the window.
            shown->setFrame(centredOnScreen(shown->frame().size(), shown));
        } else {
            // No cascade to follow: a new window still never lands exactly on the frontmost one.
            for (Window *other : WindowList::shared().orderedWindows())
                if (other != shown && other->kind() == Window::Kind::standard &&
                    other->frame().topLeft() == shown->frame().topLeft()) {
                    shown->setFrame(shown->frame().translated(Window::cascadeOffset, Window::cascadeOffset));
                    break;
                }
        }
        lastCascaded = shown;
    }
    m_shownOnce = true;
    shown->makeKeyAndOrderFront(sender);
}

// One step down and right of `previous`; a window that would leave the screen's available area
// starts again at its top left.
QRect WindowController::centredOnScreen(const QSize &size, const Window *window) {
    QRect frame(QPoint(), size);
    if (const QScreen *screen = window->widget()->screen())
        frame.moveCenter(screen->availableGeometry().center());
    return frame;
}

QRect WindowController::cascadedFrom(const QRect &previous, const QSize &size, const Window *window) {
    QRect frame(previous.topLeft() + QPoint(Window::cascadeOffset, Window::cascadeOffset), size);
    const QScreen *screen = window->widget()->screen();
    if (!screen)
        return frame;
    const QRect area = screen->availableGeometry();
    if (frame.right() > area.right() || frame.bottom() > area.bottom())
        frame.moveTopLeft(area.topLeft());
    return frame;
}

void WindowController::close() {
    if (m_window)
        m_window->close();
}

void WindowController::encodeRestorableState(StateCoder &) const {}

void WindowController::restoreState(const StateCoder &) {}

bool WindowController::windowShouldClose(Window *) {
    if (!m_document)
        return true;
    // The document decides, possibly after asking; it closes the window itself when it may.
    m_document->shouldCloseWindowController(this, {});
    return false;
}

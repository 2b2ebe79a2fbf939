/*
 * Makes the document windows look like one by keeping the current document's window on screen and
 * ordering the others out, or spreads them out again. toggleMergeAllWindows flips the setting and
 * picks the direction. While merging is on, a repeating delay calls
 * hideAllDocumentWindowsExceptCurrent again, which catches windows that have appeared since. The
 * controller's isPerformingMergeOfAllWindows flag covers the transition, and an animated merge
 * keeps it set until its delayed step has run.
 */
#include "app/WindowMerger.h"

#include "app/App.h"
#include "app/AppDocument.h"
#include "app/AppDocumentController.h"
#include "app/AppPrefs.h"
#include "app/DocumentWindowRole.h"
#include "pavisk/Defaults.h"
#include "platform/core/Dispatch.h"
#include "platform/ui/Application.h"
#include "platform/ui/Document.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowController.h"
#include "platform/ui/WindowList.h"

#include <QFile>
#include <QPointer>
#include <algorithm>

WindowMerger::WindowMerger(AppDocumentController &controller)
    : m_controller(controller) {}

// Follows the controller's document order and skips documents that are not AppDocuments or have no
// window, so the result can be shorter than the document list.
std::vector<Window *> WindowMerger::documentWindows() const {
    std::vector<Window *> windows;
    for (Document *document : m_controller.documents())
        if (Window *window = AppDocument::of(document) ? DocumentWindowRole::windowOf(document) : nullptr)
            windows.push_back(window);
    return windows;
}

// True means the windows were arranged; with animation, the hiding itself is then still pending.
// False means nothing was touched, and the caller has to clear the merge flag itself.
bool WindowMerger::hideAllDocumentWindowsExceptCurrent(bool animation) {
    Document *target = m_controller.currentDocument();
    // Without a current AppDocument the first document stands in, provided it is one.
    if (!AppDocument::of(target)) {
        const std::vector<Document *> documents = m_controller.documents();
        target = !documents.empty() && AppDocument::of(documents.front()) ? documents.front() : nullptr;
    }
    Application *application = Application::instance();
    Window *key = WindowList::shared().keyWindow();
    Window *shown = DocumentWindowRole::windowOf(target);
    // Nothing happens unless the application is active and its key window belongs to a document,
    // so a repeated pass does not reorder windows while, say, another kind of window has the
    // focus.
    if (!target || !application || !application->isActive() || !key ||
        !dynamic_cast<DocumentWindowRole *>(key->windowController()) || !shown)
        return false;
    shown->orderFront(nullptr);
    shown->setCollectionBehavior(Window::collectionDefault);
    // The others take over this frame, so whichever is shown next appears in the same place.
    const QRect frame = shown->frame();
    std::vector<QPointer<Window>> others;
    bool deminiaturized = false;
    for (Window *window : documentWindows()) {
        if (window == shown)
            continue;
        // Only the animated pass restores miniaturised windows; the repeated passes do not.
        if (animation && window->isMiniaturized()) {
            window->deminiaturize(nullptr);
            deminiaturized = true;
        }
        window->setFrame(frame, false);
        others.emplace_back(window);
    }
    // Deminiaturising makes a window key: the current document stays the one on screen.
    if (deminiaturized && shown == key)
        shown->makeKeyAndOrderFront(nullptr);
    // Holds the windows by QPointer because it may run after the delay, when some of them may have
    // been destroyed.
    const auto finish = [others] {
        for (const QPointer<Window> &window : others)
            if (window) {
                window->orderOut(nullptr);
                window->setCollectionBehavior(Window::collectionDefault);
            }
    };
    if (!animation) {
        finish();
        return true;
    }
    // The frames set above propagate nothing until the windows are off screen.
    m_controller.isPerformingMergeOfAllWindows = true;
    QPointer<AppDocumentController> controller(&m_controller);
    // The controller is checked again after the delay, so the flag is not written to a destroyed
    // object.
    Delay(animationDuration, this, [finish, controller] {
        finish();
        if (controller)
            controller->isPerformingMergeOfAllWindows = false;
    });
    return true;
}

void WindowMerger::startTimer() {
    m_timerRunning = true;
    // Each start takes a new number, which leaves a single chain alive. Start gives 1, stop 2,
    // start 3: a callback still pending from the first start carries 1, differs from 3 and ends
    // there.
    scheduleTimer(++m_timerGeneration);
    hideAllDocumentWindowsExceptCurrent(false);
}

// Each delay fires once, so the callback schedules the next one with the same generation, after
// its pass over the windows.
void WindowMerger::scheduleTimer(int generation) {
    Delay(timerInterval, this, [this, generation] {
        if (!m_timerRunning || generation != m_timerGeneration)
            return;
        hideAllDocumentWindowsExceptCurrent(false);
        scheduleTimer(generation);
    });
}

void WindowMerger::stopTimer() {
    m_timerRunning = false;
    ++m_timerGeneration;
}

void WindowMerger::toggleMergeAllWindows() {
    m_controller.isPerformingMergeOfAllWindows = true;
    bool animating = false;
    // The call returns the new value, so this branch runs when merging has just been switched on.
    if (Defaults().negateWithBoolKey(Prefs::mergeAllWindows)) {
        // An animated merge that started clears the flag when it completes.
        animating = hideAllDocumentWindowsExceptCurrent(true);
        // Comes after the animated pass because it makes an immediate pass of its own, without
        // animation. Its result is not needed: the flag depends on the first pass.
        startTimer();
    } else {
        showAllDocumentWindows();
        stopTimer();
    }
    // Reached with the flag still set when the windows were spread out or the merge did not start;
    // no delayed step will clear it then.
    if (!animating)
        m_controller.isPerformingMergeOfAllWindows = false;
}

void WindowMerger::showAllDocumentWindows() {
    const std::vector<Window *> windows = documentWindows();
    Window *current = DocumentWindowRole::windowOf(m_controller.currentDocument());
    // The current document may have no window in the list; the first listed window then leads the
    // cascade.
    if (!current || std::find(windows.begin(), windows.end(), current) == windows.end())
        current = windows.empty() ? nullptr : windows.front();
    if (current) {
        current->setCollectionBehavior(Window::fullScreenPrimary);
        // Each call places a window and returns the point for the next one, so the windows step
        // away from the current one in document order.
        QPoint next = current->cascadeTopLeftFromPoint(current->frame().topLeft());
        for (Window *window : windows) {
            if (window == current)
                continue;
            // Brings the hidden window back on screen behind the rest, so the current one is not
            // covered while the loop runs.
            window->orderBack(nullptr);
            next = window->cascadeTopLeftFromPoint(next);
            window->setCollectionBehavior(Window::fullScreenPrimary);
        }
        current->makeKeyAndOrderFront(nullptr);
    }
    // Done even when there is no window to show. A file that does not exist makes remove() return
    // false, which is ignored.
    QFile::remove(app().securityBookmarksURL().toLocalFile());
}

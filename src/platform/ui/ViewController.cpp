/*
 * Ties a controller to its view and to the windows in which it presents other controllers. The
 * view is made on first use, marked with a property that leads back to the controller, and watched
 * by an event filter that turns show and hide events into the appearance callbacks. The presentAs
 * methods and presentInWindow go through present, which wraps the controller in a window and
 * records it in m_presented before it is shown. Closing, losing key status and destruction all end
 * in dismissViewController, which removes the record first and so tolerates being called again.
 */
#include "platform/ui/ViewController.h"

#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/Window.h"

#include <QEvent>
#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <algorithm>

namespace {
const char *const controllerProperty = "tervaneViewController";
}

ViewController::ViewController(QObject *parent)
    : QObject(parent) {}

ViewController::~ViewController() {
    // Ends because each dismissal erases one record; the newest goes first.
    while (!m_presented.empty())
        dismissViewController(m_presented.back().controller);
    if (m_view) {
        // Cleared before the delete so that forView cannot return this half-destroyed controller
        // while the view is torn down.
        m_view->setProperty(controllerProperty, QVariant());
        delete m_view.data();
    }
}

// Looks only at the given widget, not at its parents, and gives null for an unmarked one.
ViewController *ViewController::forView(const QWidget *view) {
    return view ? qobject_cast<ViewController *>(view->property(controllerProperty).value<QObject *>())
                : nullptr;
}

QWidget *ViewController::view() {
    if (!m_viewLoaded) {
        // Set before loadView so that a call to view() from inside it does not start loading
        // again. A view given earlier through setView sets the flag too, which skips loadView and
        // viewDidLoad.
        m_viewLoaded = true;
        loadView();
        if (!m_view)
            setView(new QWidget);
        viewDidLoad();
    }
    return m_view;
}

void ViewController::loadView() {
    setView(new QWidget);
}

void ViewController::setView(QWidget *view) {
    if (m_view == view)
        return;
    if (m_view) {
        // The old view is unhooked, not deleted, so its events and forView no longer lead here.
        m_view->removeEventFilter(this);
        m_view->setProperty(controllerProperty, QVariant());
    }
    m_view = view;
    m_viewLoaded = true;
    if (view) {
        view->setProperty(controllerProperty, QVariant::fromValue<QObject *>(this));
        view->installEventFilter(this);
    }
}

// Does not load the view: before loading, the answer is null.
Window *ViewController::viewWindow() const {
    return m_view ? Window::forWidget(m_view->window()) : nullptr;
}

bool ViewController::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_view) {
        if (event->type() == QEvent::Show) {
            viewWillAppear();
            viewDidAppear();
        } else if (event->type() == QEvent::Hide) {
            viewWillDisappear();
            viewDidDisappear();
        }
    }
    return QObject::eventFilter(watched, event);
}

ViewController *ViewController::parentViewController() const {
    return qobject_cast<ViewController *>(parent());
}

std::vector<ViewController *> ViewController::childViewControllers() const {
    std::vector<ViewController *> result;
    for (QObject *child : children())
        if (auto *controller = qobject_cast<ViewController *>(child))
            result.push_back(controller);
    return result;
}

// Ownership passes to the QObject parent, which deletes the child with itself. The child must not
// be null.
void ViewController::addChildViewController(std::unique_ptr<ViewController> child) {
    child.release()->setParent(this);
}

void ViewController::removeChildViewController(ViewController *child) {
    // A controller that is not a direct child is left alone.
    if (child && child->parent() == this)
        delete child;
}

bool ViewController::performSegue(const QString &identifier, QObject *sender) {
    // Needs a storyboard, which present passes on to controllers that have none; an override of
    // shouldPerformSegue can veto.
    if (!m_storyboard || !shouldPerformSegue(identifier, sender))
        return false;
    return m_storyboard->performSegue(identifier, this, sender);
}

bool ViewController::shouldPerformSegue(const QString &, QObject *) {
    return true;
}

void ViewController::prepareForSegue(StoryboardSegue &, QObject *) {}

void ViewController::presentAsSheet(std::unique_ptr<ViewController> controller) {
    Window *parentWindow = viewWindow();
    Window *sheet = present(std::move(controller), Presentation::sheet);
    if (parentWindow)
        parentWindow->beginSheet(sheet);
    else
        sheet->makeKeyAndOrderFront(nullptr);
}

void ViewController::presentAsModalWindow(std::unique_ptr<ViewController> controller) {
    Window *window = present(std::move(controller), Presentation::modal);
    // Set before the window is shown, since Qt does not apply a modality change to a window
    // already visible.
    window->widget()->setWindowModality(Qt::ApplicationModal);
    window->makeKeyAndOrderFront(nullptr);
}

void ViewController::presentInWindow(std::unique_ptr<ViewController> controller, bool auxiliary) {
    Window *previous = nullptr;
    // The loop keeps overwriting, so the most recently presented visible window is the one to
    // cascade from.
    for (const Presented &presented : m_presented)
        if (presented.kind == Presentation::window && presented.window->isVisible())
            previous = presented.window.get();
    Window *window = present(std::move(controller), Presentation::window);
    window->setAuxiliary(auxiliary);
    if (previous)
        window->cascadeTopLeftFromPoint(previous->cascadeTopLeftFromPoint(QPoint()));
    window->makeKeyAndOrderFront(nullptr);
}

namespace {

// Keeps a popover next to its anchor and wholly on the anchor's screen whenever its size changes:
// its content may fill in (and grow) after it is shown.
class PopoverPlacement final : public QObject {
public:
    // Being a child of the popover, the helper is deleted with it and needs no other owner.
    PopoverPlacement(QWidget *popover, QWidget *anchor, const QRect &rect)
        : QObject(popover)
        , m_popover(popover)
        , m_anchor(anchor)
        , m_rect(rect) {
        popover->installEventFilter(this);
        place();
    }

    void place() {
        if (!m_anchor || !m_popover)
            return;
        const QSize size = m_popover->size();
        const QRect global(m_anchor->mapToGlobal(m_rect.topLeft()), m_rect.size());
        // Centred under the anchor: a rectangle at (100, 50) sized 40 by 20 has centre x 119 and
        // bottom 69, so a popover 200 wide goes to (19, 70).
        QPoint at(global.center().x() - size.width() / 2, global.bottom() + 1);
        const QScreen *screen = m_anchor->screen();
        if (!screen) {
            m_popover->move(at);
            return;
        }
        const QRect area = screen->availableGeometry();
        // Below the anchor when it fits there, else above it.
        if (at.y() + size.height() - 1 > area.bottom())
            at.setY(global.top() - size.height());
        // The inner max keeps the upper bound from falling below the lower, which std::clamp
        // requires. On an area from 0 to 799 a popover 1000 wide gives -200, raised to 0, so its
        // left edge stays visible.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
        if (m_popover->pos() != at)
            m_popover->move(at);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_popover && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            place();
        return false;
    }

private:
    QPointer<QWidget> m_popover;
    QPointer<QWidget> m_anchor;
    QRect m_rect;
};

} // namespace

void ViewController::presentAsPopover(std::unique_ptr<ViewController> controller, const QRect &rect,
                                      QWidget *anchor) {
    Window *popover = present(std::move(controller), Presentation::popover);
    QWidget *widget = popover->widget();
    // Sized first, because the placement is worked out from the current size.
    widget->adjustSize();
    if (anchor)
        new PopoverPlacement(widget, anchor, rect);
    popover->makeKeyAndOrderFront(nullptr);
    // A popup closes itself on an outside click; the presentation ends with it.
    QPointer<ViewController> presented = popover->contentViewController();
    connect(popover, &Window::didResignKey, this, [this, presented] {
        if (presented)
            dismissViewController(presented);
    });
}

// Builds the window without showing it. Sheets and modal windows both become panels. The
// controller must not be null; the window takes ownership of it, and the window itself belongs to
// the record, so the returned pointer is only borrowed.
Window *ViewController::present(std::unique_ptr<ViewController> controller, Presentation kind) {
    const Window::Kind windowKind = kind == Presentation::popover  ? Window::Kind::popover
                                    : kind == Presentation::window ? Window::Kind::standard
                                                                   : Window::Kind::panel;
    auto window = std::make_unique<Window>(windowKind);
    controller->m_presenting = this;
    if (!controller->m_storyboard)
        controller->m_storyboard = m_storyboard;
    window->setTitle(controller->title());
    ViewController *presented = controller.get();
    window->setContentViewController(std::move(controller));
    // Calling view() loads it if needed. An empty widget's hint of -1 by -1 becomes 120 by 60, and
    // 80 by 200 becomes 120 by 200.
    window->widget()->resize(presented->view()->sizeHint().expandedTo(QSize(120, 60)));
    Window *result = window.get();
    // Escape cancels a sheet or panel as its close button does; a popover closes itself.
    if (kind == Presentation::sheet || kind == Presentation::modal) {
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), result->widget());
        connect(escape, &QShortcut::activated, result, [result] { result->performClose(nullptr); });
    }
    // Guarded because the window can outlive the controller's usefulness to this lambda; a null
    // pointer then skips the dismissal.
    QPointer<ViewController> closing(presented);
    connect(result, &Window::willClose, this, [this, closing] {
        if (closing)
            dismissViewController(closing);
    });
    m_presented.push_back({kind, std::move(window), presented});
    return result;
}

void ViewController::dismissViewController(ViewController *controller) {
    for (auto it = m_presented.begin(); it != m_presented.end(); ++it) {
        if (it->controller != controller)
            continue;
        // Taken out of the list before the window is touched: ending the sheet or ordering out may
        // signal back into this method, which then finds no record and does nothing.
        Presented presented = std::move(*it);
        m_presented.erase(it);
        if (Window *parent = presented.window->sheetParent())
            parent->endSheet(presented.window.get());
        presented.window->orderOut(nullptr);
        // The window (and the controller it owns) may be in the middle of a call from its widget.
        presented.window.release()->deleteLater();
        // The erase has invalidated the iterator, so the loop must not go on.
        return;
    }
}

void ViewController::dismissController(QObject *) {
    // The presenter holds the record and the window, so the request goes there; a controller that
    // was never presented ignores it.
    if (m_presenting)
        m_presenting->dismissViewController(this);
}

std::vector<ViewController *> ViewController::presentedViewControllers() const {
    std::vector<ViewController *> result;
    for (const auto &presented : m_presented)
        if (presented.controller)
            result.push_back(presented.controller);
    return result;
}

/*
 * Drives a WindowWidget and keeps the shared WindowList in step with it. Requests to show, hide or
 * raise a window meet in orderWindow, which sets the window's own flags first, then the widget,
 * then the list. What the window system does comes back through widgetMoved, widgetResized and
 * widgetActivated, which tell the delegate, save the frame or settle which window is key. Because
 * those answers can come late, activation requests carry a deadline and a number from a counter
 * shared between windows. Delegate calls go through tellDelegate, and a callback may change or
 * even delete the window, so close checks that it still exists after each one.
 */
#include "platform/ui/Window.h"

#include "platform/core/GeometryString.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WindowController.h"
#include "platform/ui/WindowDelegate.h"
#include "platform/ui/WindowList.h"
#include "platform/ui/WindowWidget.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// The bar counts in whole thousandths, so a fraction comes back cut to that step: 0.4567 is held
// as 456 and progress() answers 0.456.
constexpr int progressSteps = 1000;
constexpr int progressHeight = 4;

QString frameKey(const QString &name) {
    return QStringLiteral("WindowFrame ") + name;
}
} // namespace

// The widget starts without a parent, so this window has to delete it. Only a standard window may
// enter full screen from the start; the other kinds need setCollectionBehavior first.
Window::Window(Kind kind, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_widget(new WindowWidget(this))
    , m_collectionBehavior(kind == Kind::standard ? fullScreenPrimary : collectionDefault) {
    if (kind == Kind::popover)
        m_widget->setWindowFlags(Qt::Popup);
    else if (kind == Kind::panel)
        m_widget->setWindowFlags(Qt::Tool);
    // This size is a default and goes straight to the widget, so hasFrameBeenSet stays false until
    // setFrame runs.
    m_widget->resize(480, 360);
    WindowList::shared().add(this);
}

// The order matters throughout: sheets are detached while both widgets still exist, and the widget
// goes last. The application object may already be gone at exit, hence the test before removing
// the filter.
Window::~Window() {
    if (qApp)
        qApp->removeEventFilter(this);
    // A sheet destroyed while attached ends itself with code 0, so its completion still runs.
    // endSheet hides and reparents this window's widget, which must therefore still exist.
    if (m_sheetParent)
        m_sheetParent->endSheet(this);
    // A sheet outliving its window is let go unanswered; its owner decides what becomes of it.
    if (m_sheet) {
        m_sheet->m_sheetParent = nullptr;
        // The sheet's widget is a child of this window's widget and would be deleted with it
        // below. Without a parent it lives on for the sheet's owner.
        if (m_sheet->m_widget)
            m_sheet->m_widget->setParent(nullptr, Qt::Dialog);
        m_sheet->orderOut(nullptr);
    }
    WindowList::shared().remove(this);
    // Views of owned controllers live inside the widget; the controllers go first so that each
    // deletes its own view.
    m_accessories.clear();
    m_toolbar.reset();
    m_contentViewController.reset();
    // If a parent widget has already deleted the widget, the pointer is null and this does
    // nothing.
    delete m_widget.data();
}

// Only the top-level widget itself is recognised. A view inside the window gives null, so pass its
// window() instead.
Window *Window::forWidget(const QWidget *widget) {
    const auto *top = qobject_cast<const WindowWidget *>(widget);
    return top ? top->window() : nullptr;
}

QWidget *Window::widget() const {
    return m_widget;
}

void Window::setTitle(const QString &title) {
    m_title = title;
    updateWindowTitle();
}

void Window::setRepresentedURL(const QUrl &url) {
    m_representedURL = url;
    m_widget->setWindowFilePath(url.isLocalFile() ? url.toLocalFile() : QString());
}

// The toolkit shows the mark at the "[*]" that updateWindowTitle appends; m_title itself never
// holds that marker.
void Window::setDocumentEdited(bool edited) {
    m_edited = edited;
    m_widget->setWindowModified(edited);
}

void Window::updateWindowTitle() {
    // "[*]" is where the toolkit shows the edited mark.
    m_widget->setWindowTitle(m_title + QStringLiteral("[*]"));
}

void Window::setContentView(QWidget *view) {
    if (m_contentView == view)
        return;
    // A plain view belongs to the window and is deleted when replaced. The view of the content
    // view controller is left alone, since its controller deletes it.
    if (m_contentView && (!m_contentViewController || m_contentViewController->view() != m_contentView))
        delete m_contentView.data();
    m_contentView = view;
    if (view)
        m_widget->contentLayout()->addWidget(view);
}

// The members are switched before the old controller is destroyed, so code that runs during its
// destruction finds the new controller and no content view rather than a dying one. A null
// controller leaves the window without content.
void Window::setContentViewController(std::unique_ptr<ViewController> controller) {
    auto old = std::move(m_contentViewController);
    m_contentViewController = std::move(controller);
    m_contentView = nullptr;
    old.reset();
    if (m_contentViewController)
        setContentView(m_contentViewController->view());
}

WindowController *Window::windowController() const {
    return m_windowController;
}

void Window::setWindowController(WindowController *controller) {
    m_windowController = controller;
}

QRect Window::frame() const {
    return QRect(m_widget->pos(), m_widget->size());
}

// While m_settingFrame is set, widgetMoved and widgetResized do not report, and the changes are
// announced once at the end from the comparison with the old frame. Going from (0, 0) 480x360 to
// (100, 50) 480x360 therefore sends windowDidMove alone. The frame is saved even when nothing
// changed.
void Window::setFrame(const QRect &frame, bool display) {
    m_settingFrame = true;
    m_frameSet = true;
    const QRect old = this->frame();
    const bool moved = frame.topLeft() != old.topLeft();
    const bool resized = frame.size() != old.size();
    m_widget->resize(frame.size());
    m_widget->move(frame.topLeft());
    // A shown window the window manager has not framed yet knows no title bar: its widget would
    // put the content where the frame goes. The window system places the frame itself.
    if (QWindow *handle = m_widget->windowHandle())
        handle->setFramePosition(frame.topLeft());
    m_settingFrame = false;
    if (display)
        m_widget->update();
    // Offscreen and unmapped widgets may not report the change; the delegate hears it once.
    if (moved)
        tellDelegate([this](WindowDelegate *d) { d->windowDidMove(this); });
    if (resized)
        tellDelegate([this](WindowDelegate *d) { d->windowDidResize(this); });
    saveFrame();
}

// A window placed at (100, 80) answers (122, 102) for the next one. The point (0, 0) counts as
// null, so it leaves the window where it is.
QPoint Window::cascadeTopLeftFromPoint(const QPoint &topLeft) {
    QRect placed = frame();
    if (!topLeft.isNull() && placed.topLeft() != topLeft) {
        placed.moveTopLeft(topLeft);
        setFrame(placed);
    }
    return placed.topLeft() + QPoint(cascadeOffset, cascadeOffset);
}

namespace {

// On a screen area of 1920x1080 at the origin, a frame of 800x600 at (1800, 900) keeps its size
// and moves to (1120, 480). The comparison of overlaps is strict, so a frame that touches no
// screen stays with the primary one.
QRect fittedToScreens(const QRectF &frame) {
    const QScreen *best = QGuiApplication::primaryScreen();
    double bestArea = 0;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRectF overlap = frame.intersected(QRectF(screen->availableGeometry()));
        if (overlap.width() * overlap.height() > bestArea) {
            bestArea = overlap.width() * overlap.height();
            best = screen;
        }
    }
    // Without any screen the frame is only cut to a square of 65536 from the origin, which keeps
    // the conversion to integers in range.
    if (!best)
        return frame.intersected(QRectF(0, 0, 1 << 16, 1 << 16)).toRect();
    const QRect area = best->availableGeometry();
    QRect fitted(QPoint(), QSize(int(std::min(frame.width(), double(area.width()))),
                                 int(std::min(frame.height(), double(area.height())))));
    // Clamping happens in double before the cast, so a huge stored coordinate cannot overflow an
    // int. The size was cut to the area first, so the low bound never exceeds the high one.
    const auto into = [](double value, int low, int high) {
        return int(std::clamp(value, double(low), double(high)));
    };
    fitted.moveTopLeft(QPoint(into(frame.x(), area.left(), area.left() + area.width() - fitted.width()),
                              into(frame.y(), area.top(), area.top() + area.height() - fitted.height())));
    return fitted;
}

} // namespace

QRect Window::frameFromString(const QString &stored) {
    const QRectF frame = rectFromString(stored);
    // Written as a negated test so that a width or height that is not a number fails too, as any
    // comparison with it is false.
    if (!(frame.width() >= 1 && frame.height() >= 1) || !std::isfinite(frame.x()) ||
        !std::isfinite(frame.y()))
        return {};
    return fittedToScreens(frame);
}

QString Window::frameString() const {
    return stringFromRect(QRectF(fittedToScreens(QRectF(frame()))));
}

// This is the window's own flag, not the widget's: a miniaturized window still counts as visible,
// and canBecomeKeyWindow rules it out separately.
bool Window::isVisible() const {
    return m_visible;
}

void Window::orderFront(QObject *) {
    orderWindow(Ordering::above, nullptr);
}

void Window::orderBack(QObject *) {
    orderWindow(Ordering::below, nullptr);
}

void Window::orderOut(QObject *) {
    orderWindow(Ordering::out, nullptr);
}

void Window::orderWindow(Ordering ordering, Window *relativeTo) {
    if (ordering == Ordering::out) {
        // Cleared before the widget hides, so that canBecomeKeyWindow already answers false and
        // widgetActivated ignores an activation still on its way.
        m_visible = false;
        m_widget->hide();
        WindowList::shared().orderOut(this);
        return;
    }
    m_visible = true;
    // The window manager may focus a window it maps or raises: that activation is the program's.
    expectActivation();
    if (m_miniaturized) {
        m_miniaturized = false;
        m_widget->showNormal();
    }
    if (!m_widget->isVisible()) {
        // Reset before show(), which may activate at once. widgetActivated uses it to tell the
        // first activation after mapping from later ones; a window restored by showNormal above is
        // visible by now and keeps its value.
        m_activatedSinceShown = false;
        m_widget->show();
    }
    if (ordering == Ordering::above && !relativeTo)
        m_widget->raise();
    WindowList::shared().orderRelative(this, relativeTo, ordering == Ordering::above);
}

// Ordering comes first because makeKeyWindow activates the widget only when the window is marked
// visible.
void Window::makeKeyAndOrderFront(QObject *sender) {
    orderFront(sender);
    makeKeyWindow();
}

void Window::makeKeyWindow() {
    WindowList::shared().makeKey(this);
    if (m_visible) {
        // The request must be noted before activateWindow, or an immediate activation would pass
        // for the user's.
        expectActivation();
        m_widget->activateWindow();
    }
}

// Call it after the other windows have been shown: its request number must be higher than theirs
// for widgetActivated to hand the focus back to this window.
void Window::makeKeyWindowOverShownWindows() {
    makeKeyWindow();
    s_requestedKey = this;
    s_keyRequest = m_activationRequest;
}

// Each call restarts the deadline, 2000 ms unless changed, and takes the next number. The counter
// is shared between windows, so their requests can be compared by age.
void Window::expectActivation() {
    m_programActivation.setRemainingTime(s_programActivationTime);
    m_activationRequest = ++s_activationRequests;
}

void Window::makeMainWindow() {
    WindowList::shared().makeMain(this);
}

bool Window::isKeyWindow() const {
    return WindowList::shared().keyWindow() == this;
}

bool Window::isMainWindow() const {
    return WindowList::shared().mainWindow() == this;
}

bool Window::canBecomeKeyWindow() const {
    return m_visible && !m_miniaturized;
}

// A sheet, panel, popover or auxiliary window can thus hold the keyboard while another window
// stays main.
bool Window::canBecomeMainWindow() const {
    return canBecomeKeyWindow() && m_kind == Kind::standard && !m_sheetParent && !m_auxiliary;
}

QObject *Window::firstResponder() const {
    // The widget remembers its focus child even while the window is inactive, so this answers for
    // background windows too.
    if (QWidget *focus = m_widget->focusWidget())
        return focus;
    return const_cast<Window *>(this);
}

bool Window::makeFirstResponder(QObject *responder) {
    if (!responder || responder == this) {
        if (QWidget *focus = m_widget->focusWidget())
            focus->clearFocus();
        return true;
    }
    auto *widget = qobject_cast<QWidget *>(responder);
    if (!widget || widget->window() != m_widget)
        return false;
    // The new policy stays afterwards, so the widget can from then on also be reached by Tab and
    // by a click.
    if (widget->focusPolicy() == Qt::NoFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
    widget->setFocus(Qt::OtherFocusReason);
    // An inactive window takes the focus request on activation; record it as its focus child now.
    if (m_widget->focusWidget() != widget)
        widget->QWidget::setFocus();
    return true;
}

void Window::toggleFullScreen(QObject *) {
    if (!m_fullScreen && !(m_collectionBehavior & (fullScreenPrimary | fullScreenAuxiliary)))
        return;
    // The flag changes before the widget does, because saveFrame reads it: the full screen size is
    // not stored, while the resize back to normal is.
    m_fullScreen = !m_fullScreen;
    if (m_fullScreen)
        m_widget->showFullScreen();
    else
        m_widget->showNormal();
    if (m_fullScreen)
        tellDelegate([this](WindowDelegate *d) { d->windowDidEnterFullScreen(this); });
    else
        tellDelegate([this](WindowDelegate *d) { d->windowDidExitFullScreen(this); });
}

bool Window::validateMenuItem(MenuItem *item) {
    if (item->action() == QStringLiteral("toggleFullScreen:"))
        return m_fullScreen || (m_collectionBehavior & (fullScreenPrimary | fullScreenAuxiliary));
    if (item->action() == QStringLiteral("runToolbarCustomizationPalette:"))
        return m_toolbar && m_toolbar->delegate();
    return true;
}

void Window::runToolbarCustomizationPalette(QObject *) {
    if (m_toolbar)
        m_toolbar->runCustomizationPalette(m_widget);
}

void Window::miniaturize(QObject *) {
    // Set before minimising so that saveFrame skips any geometry reported meanwhile. m_visible
    // stays true; only the list treats the window as gone.
    m_miniaturized = true;
    m_widget->showMinimized();
    WindowList::shared().orderOut(this);
}

void Window::deminiaturize(QObject *sender) {
    m_miniaturized = false;
    m_widget->showNormal();
    makeKeyAndOrderFront(sender);
}

// A window with a sheet attached refuses, unlike close, which closes the sheet as well. Without a
// WindowDelegate nobody is asked and the window closes.
void Window::performClose(QObject *) {
    if (m_sheet)
        return;
    auto *delegate = dynamic_cast<WindowDelegate *>(m_delegate.data());
    if (delegate && !delegate->windowShouldClose(this))
        return;
    close();
}

void Window::close() {
    if (m_closing)
        return;
    // Guards against a second close from within windowWillClose or a slot on willClose. It is
    // cleared at the end, so the window can be shown and closed again.
    m_closing = true;
    // The sheet's presenter, the delegate or a slot may delete this window, so members are touched
    // again only after checking this pointer.
    QPointer<Window> self(this);
    // A sheet goes with its window, and its presenter hears of it as of any other close.
    if (m_sheet)
        m_sheet->close();
    if (!self)
        return;
    tellDelegate([this](WindowDelegate *d) { d->windowWillClose(this); });
    if (!self)
        return;
    Q_EMIT willClose();
    if (!self)
        return;
    orderOut(nullptr);
    m_closing = false;
}

// A refused name leaves the previous one in force. An empty name is never a duplicate and stops
// the saving.
bool Window::setFrameAutosaveName(const QString &name) {
    if (name == m_autosaveName)
        return true;
    for (Window *other : WindowList::shared().windows())
        if (other != this && !name.isEmpty() && other->m_autosaveName == name)
            return false;
    // Set before the stored frame is applied, so setFrame writes the fitted frame back under the
    // same key.
    m_autosaveName = name;
    if (name.isEmpty())
        return true;
    if (const QRect frame = frameFromString(UserDefaults::standard().stringForKey(frameKey(name)));
        !frame.isNull())
        setFrame(frame);
    return true;
}

// Full screen and miniaturized geometry is kept out of the defaults, so the last ordinary frame is
// what comes back. The signal goes out whether or not anything was stored.
void Window::saveFrame() {
    if (!m_autosaveName.isEmpty() && !m_fullScreen && !m_miniaturized)
        UserDefaults::standard().setString(frameString(), frameKey(m_autosaveName));
    Q_EMIT frameDidChange();
}

void Window::setToolbar(std::unique_ptr<Toolbar> toolbar) {
    m_toolbar = std::move(toolbar);
    if (m_toolbar)
        m_widget->setToolbarWidget(m_toolbar->widget());
}

// The controller must not be null. Its view is placed, and loaded if need be, before ownership
// moves into the list.
void Window::addTitlebarAccessoryViewController(std::unique_ptr<ViewController> controller) {
    m_widget->accessoryLayout()->addWidget(controller->view());
    m_accessories.push_back(std::move(controller));
}

void Window::removeTitlebarAccessoryViewControllerAtIndex(int index) {
    if (index < 0 || size_t(index) >= m_accessories.size())
        return;
    // Erasing destroys the controller together with its view, and the accessories after it move
    // down by one index.
    m_accessories.erase(m_accessories.begin() + index);
}

std::vector<ViewController *> Window::titlebarAccessoryViewControllers() const {
    std::vector<ViewController *> result;
    for (const auto &controller : m_accessories)
        result.push_back(controller.get());
    return result;
}

// One sheet at a time: a second one is ignored and its completion is never called.
void Window::beginSheet(Window *sheet, std::function<void(int)> completion) {
    if (!sheet || m_sheet || sheet == this)
        return;
    tellDelegate([this](WindowDelegate *d) { d->windowWillBeginSheet(this); });
    m_sheet = sheet;
    m_sheetCompletion = std::move(completion);
    sheet->m_sheetParent = this;
    // Not modal to the toolkit, which would lock the window's menu bar too: the menus stay
    // usable (a command may end the sheet), and the window's own input waits (eventFilter).
    sheet->m_widget->setParent(m_widget, Qt::Sheet | Qt::Dialog);
    sheet->m_widget->setWindowModality(Qt::NonModal);
    // Sized as it will show (its layout's minimum may be larger), so that the centre holds.
    if (QLayout *layout = sheet->m_widget->layout())
        layout->activate();
    sheet->m_widget->resize(sheet->m_widget->size().expandedTo(sheet->m_widget->minimumSizeHint()));
    sheet->m_widget->move(sheetPosition(sheet->m_widget->size()));
    // Filtering at the application catches input for child widgets too, not just the top one. It
    // lasts only while a sheet is attached.
    qApp->installEventFilter(this);
    sheet->makeKeyAndOrderFront(nullptr);
}

// The title bar counts in the centring. Over a frame of 800x600 at (100, 100), a sheet of 400x300
// lands at (300, 250).
QPoint Window::sheetPosition(const QSize &size) const {
    const QRect over = m_widget->frameGeometry();
    QRect placed(QPoint(), size);
    placed.moveCenter(over.center());
    const QScreen *screen = m_widget->screen();
    if (!screen)
        return placed.topLeft();
    const QRect area = screen->availableGeometry();
    // The inner maximum keeps the bounds in order when the sheet is larger than the screen: 2000
    // wide on a 1920 screen gives 1919 - 2000 = -81, raised to 0, so the sheet starts at the left
    // edge.
    placed.moveLeft(
        std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() - size.width())));
    placed.moveTop(std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    return placed.topLeft();
}

void Window::endSheet(Window *sheet, int returnCode) {
    if (!sheet || sheet != m_sheet)
        return;
    // The two windows are unlinked before anything else happens, so code called from here on can
    // already attach another sheet.
    m_sheet = nullptr;
    qApp->removeEventFilter(this);
    sheet->m_sheetParent = nullptr;
    sheet->orderOut(nullptr);
    sheet->m_widget->setParent(nullptr, Qt::Dialog);
    if (m_visible)
        makeKeyWindow();
    // Moved to a local first, so a completion that begins another sheet can store a new one
    // without overwriting the function being run.
    if (auto completion = std::move(m_sheetCompletion))
        completion(returnCode);
}

// While a sheet is attached, the window's content and toolbar take no input; a click on them
// brings the sheet forward. Its menu bar and the menus it opens stay live.
bool Window::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        break;
    default:
        return false;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    // The sheet and open menus are top-level widgets of their own, so their window() differs and
    // their input passes through.
    if (!m_sheet || !widget || widget->window() != m_widget)
        return false;
    if (QMenuBar *bar = qobject_cast<QMenuBar *>(m_widget->layout()->menuBar());
        bar && (widget == bar || bar->isAncestorOf(widget)))
        return false;
    if (event->type() == QEvent::MouseButtonPress)
        m_sheet->makeKeyAndOrderFront(nullptr);
    return true;
}

void Window::setMenuBar(QMenuBar *menuBar) {
    QWidget *old = m_widget->layout()->menuBar();
    m_widget->layout()->setMenuBar(menuBar);
    // Setting the same bar again must not delete it. Null removes the bar and deletes the old one.
    if (old != menuBar)
        delete old;
}

void Window::widgetMoved() {
    if (m_settingFrame)
        return;
    tellDelegate([this](WindowDelegate *d) { d->windowDidMove(this); });
    saveFrame();
}

void Window::setProgress(std::optional<double> fraction) {
    if (!fraction) {
        if (m_progress) {
            // Deleting the bar also clears the guarded pointer, so progress() answers none and the
            // next fraction makes a new bar.
            delete m_progress.data();
            m_widget->unsetCursor();
        }
        return;
    }
    if (!m_progress) {
        // Over the content rather than in its layout, so that showing it moves nothing.
        m_progress = new QProgressBar(m_widget);
        m_progress->setRange(0, progressSteps);
        m_progress->setTextVisible(false);
        m_progress->setFixedHeight(progressHeight);
        m_widget->setCursor(Qt::BusyCursor);
        placeProgress();
        m_progress->show();
    }
    // Values outside the range are pulled in: 0.25 gives 250 and 1.7 gives 1000, a full bar.
    m_progress->setValue(int(std::clamp(*fraction, 0.0, 1.0) * progressSteps));
}

std::optional<double> Window::progress() const {
    if (!m_progress)
        return std::nullopt;
    return double(m_progress->value()) / progressSteps;
}

void Window::placeProgress() {
    if (!m_progress)
        return;
    // In a widget of 480x360 the bar lies at y 356. Raising it keeps it above content added since.
    m_progress->setGeometry(0, m_widget->height() - progressHeight, m_widget->width(), progressHeight);
    m_progress->raise();
}

void Window::widgetResized() {
    // Placed before the check below, because a resize made by setFrame must move the bar too.
    placeProgress();
    if (m_settingFrame)
        return;
    tellDelegate([this](WindowDelegate *d) { d->windowDidResize(this); });
    saveFrame();
}

// An activation the program did not ask for is the user's (a click, the keyboard, the window
// manager's own switching): the window moves to the front of the order. Ones the program caused
// (showing, raising, restoring windows) arrive late and in any order, and only make the window key.
void Window::widgetActivated() {
    if (!m_visible)
        return;
    // Not used up by the first activation: the window manager may answer more than once.
    const bool programs = !m_programActivation.hasExpired();
    // Brought back from the window manager's minimised windows.
    if (m_miniaturized && !m_widget->isMinimized())
        m_miniaturized = false;
    // The window manager may focus a window it maps late, after the program made another one key
    // over the windows it showed (as a restored session does): that one stays key.
    const bool focusedOnMapping = !std::exchange(m_activatedSinceShown, true);
    // Say A and B are shown as requests 1 and 2, then B is made key over them as request 3. A late
    // first activation of A finds 3 > 1, and B is made key again. Had the program since asked for
    // A as request 4, the comparison would fail and A would become key. The hand-back also ends
    // once B's deadline has passed or B can no longer be key.
    if (programs && focusedOnMapping && s_requestedKey && s_requestedKey != this &&
        s_keyRequest > m_activationRequest && !s_requestedKey->m_programActivation.hasExpired() &&
        s_requestedKey->canBecomeKeyWindow()) {
        s_requestedKey->makeKeyWindow();
        return;
    }
    // A window the program showed was already placed by orderWindow, and moving it again here
    // would upset that order.
    if (!programs)
        WindowList::shared().orderRelative(this, nullptr, true);
    WindowList::shared().makeKey(this);
}

void Window::noteKey(bool key) {
    // Toolbar items are brought up to date before the delegate and the signal's receivers hear of
    // the change.
    if (key && m_toolbar)
        m_toolbar->validateVisibleItems();
    if (key)
        notify(&WindowDelegate::windowDidBecomeKey, &Window::didBecomeKey);
    else
        notify(&WindowDelegate::windowDidResignKey, &Window::didResignKey);
}

void Window::noteMain(bool main) {
    if (main)
        notify(&WindowDelegate::windowDidBecomeMain, &Window::didBecomeMain);
    else
        notify(&WindowDelegate::windowDidResignMain, &Window::didResignMain);
}

// The delegate is told first, then whoever is connected to the signal.
void Window::notify(void (WindowDelegate::*callback)(Window *), void (Window::*signal)()) {
    tellDelegate([this, callback](WindowDelegate *d) { (d->*callback)(this); });
    (this->*signal)();
}

template <typename Call> void Window::tellDelegate(Call call) {
    // The delegate is held as a plain QObject, so the cast finds out whether it takes these calls.
    // One that is gone or of another type is skipped silently.
    if (auto *delegate = dynamic_cast<WindowDelegate *>(m_delegate.data()))
        call(delegate);
}

#pragma once

#include "platform/ui/MenuItemValidation.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenuBar;
class MenuItem;
class QProgressBar;

class Toolbar;
class ViewController;
class WindowController;
class WindowDelegate;
class WindowWidget;

// A top-level window: content (a view or a view controller), frame, order, key and main state
// (kept in WindowList), delegate callbacks, sheets, full screen, an accessory area under the
// toolbar and a frame autosave name. Main thread only.
class Window final : public QObject, public MenuItemValidation {
    Q_OBJECT

public:
    enum class Kind { standard, panel, popover };
    enum class Ordering { above, below, out };
    // Which desktop arrangements the window takes part in; the values are the platform's.
    enum CollectionBehaviorFlag {
        collectionDefault = 0,
        fullScreenPrimary = 1 << 7,
        fullScreenAuxiliary = 1 << 8
    };
    Q_DECLARE_FLAGS(CollectionBehavior, CollectionBehaviorFlag)

    explicit Window(Kind kind = Kind::standard, QObject *parent = nullptr);
    ~Window() override;

    // The Window of a top-level widget, or none.
    static Window *forWidget(const QWidget *widget);

    Kind kind() const noexcept { return m_kind; }
    QWidget *widget() const;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // The file (or application) the window stands for; a local file becomes the toolkit's file path.
    QUrl representedURL() const { return m_representedURL; }
    void setRepresentedURL(const QUrl &url);
    bool isDocumentEdited() const noexcept { return m_edited; }
    void setDocumentEdited(bool edited);

    // The content view is owned by the window; a content view controller is owned too and its
    // view becomes the content view.
    QWidget *contentView() const { return m_contentView; }
    void setContentView(QWidget *view);
    ViewController *contentViewController() const { return m_contentViewController.get(); }
    void setContentViewController(std::unique_ptr<ViewController> controller);

    QObject *delegate() const { return m_delegate; }
    // Held weakly; called when it derives from WindowDelegate.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    WindowController *windowController() const;
    void setWindowController(WindowController *controller);

    // The position is that of the window manager's frame, title bar included, so that a frame at
    // the top of the screen keeps its title bar on it; the size is the content's.
    QRect frame() const;
    void setFrame(const QRect &frame, bool display = true);
    // Puts the frame's top-left corner at `topLeft` (a null point leaves it) and answers where the
    // next window of a cascade goes.
    QPoint cascadeTopLeftFromPoint(const QPoint &topLeft);
    // Whether the program gave the window a frame (a saved one included); until then the window
    // system would choose where it shows.
    bool hasFrameBeenSet() const noexcept { return m_frameSet; }
    // A stored frame (a rect string) shrunk and moved into the available area of the screen it
    // overlaps most, else the primary screen: it may come from another screen layout or be
    // damaged. Null when it has no area.
    static QRect frameFromString(const QString &stored);
    // The frame as it is stored, fitted the same way.
    QString frameString() const;
    // How far each window of a cascade lies from the one before.
    static constexpr int cascadeOffset = 22;

    bool isVisible() const;
    void orderFront(QObject *sender = nullptr);
    void orderBack(QObject *sender = nullptr);
    void orderOut(QObject *sender = nullptr);
    // `relativeTo` none: to the front (above) or the back (below) of all windows.
    void orderWindow(Ordering ordering, Window *relativeTo);
    Q_INVOKABLE void makeKeyAndOrderFront(QObject *sender);
    void makeKeyWindow();
    // Makes the window key over the focus the window manager may still give the windows the
    // program has just shown (as it maps them late): for bringing back many windows at once.
    void makeKeyWindowOverShownWindows();
    void makeMainWindow();
    bool isKeyWindow() const;
    bool isMainWindow() const;
    bool canBecomeKeyWindow() const;
    bool canBecomeMainWindow() const;
    // An auxiliary window (a command's result, an inspector) takes keyboard input but never becomes
    // main, so the window behind it stays the one the menus and tools act on. Set before it shows.
    bool isAuxiliary() const noexcept { return m_auxiliary; }
    void setAuxiliary(bool auxiliary) noexcept { m_auxiliary = auxiliary; }

    // The focus widget inside the window, else the window itself.
    QObject *firstResponder() const;
    // A widget of this window gets the focus; the window itself (or none) clears it.
    bool makeFirstResponder(QObject *responder);

    CollectionBehavior collectionBehavior() const noexcept { return m_collectionBehavior; }
    void setCollectionBehavior(CollectionBehavior behavior) noexcept { m_collectionBehavior = behavior; }
    bool isFullScreen() const noexcept { return m_fullScreen; }
    // Does nothing for a window whose collection behaviour allows no full screen (and its menu
    // item is disabled then), unless the window is in full screen already.
    Q_INVOKABLE void toggleFullScreen(QObject *sender);
    bool validateMenuItem(MenuItem *item) override;
    // The toolbar's customisation palette; disabled without a toolbar.
    Q_INVOKABLE void runToolbarCustomizationPalette(QObject *sender);
    bool isMiniaturized() const noexcept { return m_miniaturized; }
    Q_INVOKABLE void miniaturize(QObject *sender);
    void deminiaturize(QObject *sender);

    // Asks the delegate, then closes.
    Q_INVOKABLE void performClose(QObject *sender);
    // Closes without asking: windowWillClose, then off screen. The owner releases the window.
    void close();
    bool isClosing() const noexcept { return m_closing; }

    // How long after the program shows, raises or activates a window an activation of it is taken
    // as the program's doing rather than the user's (the window manager's answer comes late).
    static int programActivationTime() noexcept { return s_programActivationTime; }
    static void setProgramActivationTime(int milliseconds) noexcept {
        s_programActivationTime = milliseconds;
    }

    // The saved frame of this name (if any) is applied at once; later moves and resizes are
    // saved under it. A name already used by another live window is refused.
    bool setFrameAutosaveName(const QString &name);
    QString frameAutosaveName() const { return m_autosaveName; }

    // The toolbar at the top of the window, owned by it; none: no toolbar.
    Toolbar *toolbar() const { return m_toolbar.get(); }
    void setToolbar(std::unique_ptr<Toolbar> toolbar);

    // Accessory views under the toolbar, top to bottom, owned by the window.
    void addTitlebarAccessoryViewController(std::unique_ptr<ViewController> controller);
    void removeTitlebarAccessoryViewControllerAtIndex(int index);
    std::vector<ViewController *> titlebarAccessoryViewControllers() const;

    // A window-modal sheet. The caller keeps ownership of `sheet`; `completion` gets the code
    // given to endSheet.
    void beginSheet(Window *sheet, std::function<void(int)> completion = {});
    void endSheet(Window *sheet, int returnCode = 0);
    Window *attachedSheet() const { return m_sheet; }
    Window *sheetParent() const { return m_sheetParent; }

    // The bar is owned by the window and replaces (and deletes) the previous one.
    void setMenuBar(QMenuBar *menuBar);

    // Work of the window's in progress (reading its file): a bar along the bottom of the window
    // filled to `fraction` (0 to 1) and the busy cursor; none takes both away.
    void setProgress(std::optional<double> fraction);
    std::optional<double> progress() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void didBecomeKey();
    void didResignKey();
    void didBecomeMain();
    void didResignMain();
    void willClose();
    // Moved or resized, by the user or the program.
    void frameDidChange();

private:
    friend class WindowList;
    friend class WindowWidget;

    void widgetMoved();
    void widgetResized();
    void widgetActivated();
    // The next activation within programActivationTime is taken as caused by the program.
    void expectActivation();
    void noteKey(bool key);
    void noteMain(bool main);
    void notify(void (WindowDelegate::*callback)(Window *), void (Window::*signal)());
    void saveFrame();
    // Where a sheet of that size goes: centred on this window, wholly on its screen.
    QPoint sheetPosition(const QSize &size) const;
    void placeProgress();
    void updateWindowTitle();
    template <typename Call> void tellDelegate(Call call);

    const Kind m_kind;
    QPointer<WindowWidget> m_widget; // deleted by the window unless a parent widget took it
    QString m_title;
    QUrl m_representedURL;
    bool m_edited = false;
    QPointer<QWidget> m_contentView;
    std::unique_ptr<ViewController> m_contentViewController;
    std::vector<std::unique_ptr<ViewController>> m_accessories;
    std::unique_ptr<Toolbar> m_toolbar;
    QPointer<QProgressBar> m_progress; // a child of the widget
    QPointer<QObject> m_delegate;
    QPointer<WindowController> m_windowController;
    QString m_autosaveName;
    QPointer<Window> m_sheet;
    QPointer<Window> m_sheetParent;
    std::function<void(int)> m_sheetCompletion;
    CollectionBehavior m_collectionBehavior;
    bool m_visible = false;
    bool m_fullScreen = false;
    bool m_miniaturized = false;
    bool m_closing = false;
    bool m_auxiliary = false;
    bool m_settingFrame = false;
    bool m_frameSet = false;
    bool m_activatedSinceShown = false;
    QDeadlineTimer m_programActivation{0};
    static inline int s_programActivationTime = 2000;
    // Orders the program's activation requests: the window it last made key, and when.
    quint64 m_activationRequest = 0;
    static inline quint64 s_activationRequests = 0;
    static inline quint64 s_keyRequest = 0;
    static inline QPointer<Window> s_requestedKey;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Window::CollectionBehavior)

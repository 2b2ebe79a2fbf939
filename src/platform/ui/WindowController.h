#pragma once

#include "platform/ui/WindowDelegate.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <memory>

class Document;
class StateCoder;
#include "platform/ui/Storyboard.h"
class ViewController;
class Window;

// Runs one window: loads it on first use (windowWillLoad, loadWindow, windowDidLoad), is its
// delegate, keeps its title in step with the document, and saves and restores its state. In the
// responder chain it comes after its window and before its document.
class WindowController : public QObject, public WindowDelegate {
    Q_OBJECT

public:
    explicit WindowController(QObject *parent = nullptr);
    ~WindowController() override;

    Window *window();
    bool isWindowLoaded() const { return bool(m_window); }
    ViewController *contentViewController() const;

    Document *document() const;
    // Called by the document when the controller is added to it (and with none when removed).
    virtual void setDocument(Document *document);
    // Title, represented file and edited mark from the document.
    virtual void synchronizeWindowTitleWithDocumentName();

    // A window of no document with this identifier is saved with the session and brought back
    // at the next launch by the document controller's window restorer; empty: not restored.
    QString restorationIdentifier() const { return m_restorationIdentifier; }
    void setRestorationIdentifier(const QString &identifier) { m_restorationIdentifier = identifier; }

    QString windowFrameAutosaveName() const { return m_autosaveName; }
    void setWindowFrameAutosaveName(const QString &name);
    bool shouldCascadeWindows() const noexcept { return m_cascade; }
    void setShouldCascadeWindows(bool cascade) noexcept { m_cascade = cascade; }

    Storyboard *storyboard() const { return m_storyboard; }
    void setStoryboard(Storyboard *storyboard) { m_storyboard = storyboard; }

    // The first time, a cascading window steps down and right from the window the last cascade
    // placed (windows opened together included), wrapping round on the screen.
    Q_INVOKABLE void showWindow(QObject *sender);
    // Closes the window without asking.
    void close();

    virtual void encodeRestorableState(StateCoder &coder) const;
    virtual void restoreState(const StateCoder &coder);

    bool windowShouldClose(Window *window) override;

protected:
    // Makes the window with setWindow; the default is an empty standard window.
    virtual void loadWindow();
    void setWindow(std::unique_ptr<Window> window);
    virtual void windowWillLoad() {}
    virtual void windowDidLoad() {}

private:
    static QRect centredOnScreen(const QSize &size, const Window *window);
    static QRect cascadedFrom(const QRect &previous, const QSize &size, const Window *window);

    std::unique_ptr<Window> m_window;
    QPointer<Document> m_document;
    QPointer<Storyboard> m_storyboard;
    QString m_autosaveName;
    QString m_restorationIdentifier;
    bool m_cascade = true;
    bool m_loading = false;
    bool m_shownOnce = false;
};

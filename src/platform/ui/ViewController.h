#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class QWidget;
#include "platform/ui/Storyboard.h"
class StoryboardSegue;
class Window;

// Runs one view: loads it on first use, follows its appearance, owns child controllers (through
// the QObject tree) and the controllers it presents as sheets, modal windows and popovers.
// It sits right after its view in the responder chain.
class ViewController : public QObject {
    Q_OBJECT

public:
    explicit ViewController(QObject *parent = nullptr);
    ~ViewController() override;

    // The controller of a view, or none.
    static ViewController *forView(const QWidget *view);

    // Loads the view (loadView, then viewDidLoad) on first use.
    QWidget *view();
    bool isViewLoaded() const { return m_viewLoaded; }
    // The window showing the view, or none.
    Window *viewWindow() const;

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QVariant representedObject() const { return m_representedObject; }
    virtual void setRepresentedObject(const QVariant &object) { m_representedObject = object; }

    ViewController *parentViewController() const;
    std::vector<ViewController *> childViewControllers() const;
    // The child is owned by this controller; its view is not placed anywhere by this call.
    void addChildViewController(std::unique_ptr<ViewController> child);
    void removeChildViewController(ViewController *child);

    Storyboard *storyboard() const { return m_storyboard; }
    void setStoryboard(Storyboard *storyboard) { m_storyboard = storyboard; }
    // Runs the storyboard segue of that identifier from this controller; false when there is none
    // or shouldPerformSegue refused.
    bool performSegue(const QString &identifier, QObject *sender);
    virtual bool shouldPerformSegue(const QString &identifier, QObject *sender);
    virtual void prepareForSegue(StoryboardSegue &segue, QObject *sender);

    // Presentations; each controller presented is owned here until dismissed.
    void presentAsSheet(std::unique_ptr<ViewController> controller);
    void presentAsModalWindow(std::unique_ptr<ViewController> controller);
    // In a window of its own that leaves the others usable, cascading from the last window this
    // controller presented that is still on screen; an auxiliary one never becomes main.
    void presentInWindow(std::unique_ptr<ViewController> controller, bool auxiliary = false);
    // A popover next to `rect` (in the coordinates of `anchor`), below it when there is room.
    void presentAsPopover(std::unique_ptr<ViewController> controller, const QRect &rect, QWidget *anchor);
    // Also runs when the presented window closes by itself (its close button, Escape, its parent
    // closing), so that the presenter never keeps a controller that is gone from the screen.
    virtual void dismissViewController(ViewController *controller);
    Q_INVOKABLE void dismissController(QObject *sender);
    ViewController *presentingViewController() const { return m_presenting; }
    std::vector<ViewController *> presentedViewControllers() const;

protected:
    // Makes the view; the default is an empty widget.
    virtual void loadView();
    void setView(QWidget *view);
    virtual void viewDidLoad() {}
    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}
    virtual void viewDidDisappear() {}

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Presentation { sheet, modal, window, popover };
    struct Presented {
        Presentation kind;
        std::unique_ptr<Window> window; // owns the presented controller as content
        QPointer<ViewController> controller;
    };

    Window *present(std::unique_ptr<ViewController> controller, Presentation kind);

    QPointer<QWidget> m_view;
    bool m_viewLoaded = false;
    QString m_title;
    QVariant m_representedObject;
    QPointer<Storyboard> m_storyboard;
    QPointer<ViewController> m_presenting;
    std::vector<Presented> m_presented;
};

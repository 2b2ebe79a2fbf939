#pragma once

#include "platform/ui/WindowController.h"

#include <QComboBox>
#include <QPointer>
#include <QProgressBar>

class FindViewController;

// The "Advanced Find and Replace" window: the scope pop-up in the bar above the content, the
// progress indicator, and the find view as content. There is at most one: once its window has
// loaded the controller is held by App until the end of the process, and closing the window only
// hides it. Main thread only.
class FindWindowController final : public WindowController {
    Q_OBJECT

public:
    FindWindowController();
    ~FindWindowController() override;

    QPointer<QProgressBar> progressIndicator;
    // Its items' indexes are the FindScope values.
    QPointer<QComboBox> scopePopUpButton;
    QPointer<QWidget> scopeToolbarItem;

    FindViewController *findViewController() const;
    Q_INVOKABLE void choose(QObject *sender);

    bool windowShouldClose(Window *window) override;

protected:
    void loadWindow() override;
    void windowDidLoad() override;
};

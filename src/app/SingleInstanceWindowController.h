#pragma once

#include "platform/ui/WindowController.h"

#include <memory>

// A window controller of which the process keeps at most one: once its window has loaded it
// enters itself into its field of the shared state (replacing an earlier controller), which keeps
// it to the end of the process; closing the window only hides it. When destroyed it leaves the
// field, if the field still holds it. Open at quit, the window comes back at the next launch
// (its storyboard identifier is its restoration identifier).
class SingleInstanceWindowController : public WindowController {
    Q_OBJECT

public:
    ~SingleInstanceWindowController() override;

    bool windowShouldClose(Window *window) override;

protected:
    SingleInstanceWindowController(std::unique_ptr<WindowController> &field, const QString &identifier,
                                   QObject *parent = nullptr);

    void windowDidLoad() override;

private:
    std::unique_ptr<WindowController> &m_field;
};

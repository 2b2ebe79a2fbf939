#pragma once

#include "platform/ui/WindowController.h"

#include <memory>

// A window controller of which the process keeps at most one: once its window has loaded it
// enters itself into its field of the shared state (replacing an earlier controller), which keeps
// it to the end of the process; closing the window only hides it. When destroyed it leaves the
// field, if the field still holds it.
class SingleInstanceWindowController : public WindowController {
    Q_OBJECT

public:
    ~SingleInstanceWindowController() override;

    bool windowShouldClose(Window *window) override;

protected:
    explicit SingleInstanceWindowController(std::unique_ptr<WindowController> &field,
                                            QObject *parent = nullptr);

    void windowDidLoad() override;

private:
    std::unique_ptr<WindowController> &m_field;
};

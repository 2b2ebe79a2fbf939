#pragma once

#include "platform/ui/WindowController.h"

// The Quick Look window: its content is a QuickLookViewController.
class QuickLookWindowController final : public WindowController {
    Q_OBJECT

protected:
    void loadWindow() override;
    void windowDidLoad() override;
};

#pragma once

#include "platform/ui/WindowController.h"

// The HTML preview window: its content is a PreviewViewController.
class PreviewWindowController final : public WindowController {
    Q_OBJECT

protected:
    void loadWindow() override;
    void windowDidLoad() override;
};

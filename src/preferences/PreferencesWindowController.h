#pragma once

#include "app/SingleInstanceWindowController.h"

class PreferencesTabViewController;

// The preferences window, one per process (in the shared state's field once loaded). It opens on
// the tab shown last ("PreferencesTab"; a stored value outside the tabs opens the first).
class PreferencesWindowController final : public SingleInstanceWindowController {
    Q_OBJECT

public:
    explicit PreferencesWindowController(QObject *parent = nullptr);

    PreferencesTabViewController *tabViewController() const;

protected:
    void loadWindow() override;
    void windowDidLoad() override;
};

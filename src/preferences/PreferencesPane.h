#pragma once

#include "app/PreferencesTab.h"
#include "platform/ui/ViewController.h"

class QFormLayout;
class QWidget;

// A pane of the preferences window: a form of labelled rows whose controls are bound to their
// settings. Showing the pane records its tab, so the window reopens on the tab shown last.
class PreferencesPane : public ViewController {
    Q_OBJECT

public:
    PreferencesTab tab() const noexcept { return m_tab; }
    // Stores the pane's tab under "PreferencesTab".
    void recordTab() const;

protected:
    PreferencesPane(PreferencesTab tab, QObject *parent);

    void loadView() override;
    // Called by loadView: the rows of the pane's form.
    virtual void buildForm(QFormLayout *form) = 0;
    // Binds every control below `view` that names a setting.
    static void bindControls(QWidget *view);

private:
    PreferencesTab m_tab;
};

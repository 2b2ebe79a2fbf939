#pragma once

#include "platform/ui/ViewController.h"

#include <vector>

class PreferencesPane;
class QTabWidget;

// The tabs of the preferences window: General, Themes and Advanced, each a pane. Once the window
// has chosen its first tab, every tab the user shows is recorded under "PreferencesTab".
class PreferencesTabViewController final : public ViewController {
    Q_OBJECT

public:
    explicit PreferencesTabViewController(QObject *parent = nullptr);

    QTabWidget *tabView() const { return m_tabs; }
    std::vector<PreferencesPane *> panes() const;

    int selectedTabViewItemIndex() const;
    // Shows the tab of `index`; an index outside the tabs shows the first.
    void setSelectedTabViewItemIndex(qint64 index);
    // From now on a shown tab is recorded.
    void startRecordingTabs();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QTabWidget *m_tabs = nullptr;
    bool m_recording = false;
};

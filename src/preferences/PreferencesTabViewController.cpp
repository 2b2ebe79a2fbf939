/*
 * Loads the three panes into a tab widget, owns them as child controllers, and passes each tab
 * change to the pane shown so that it can record itself. Recording is off until startRecordingTabs
 * is called.
 */
#include "preferences/PreferencesTabViewController.h"

#include "platform/core/Localized.h"
#include "preferences/AdvancedViewController.h"
#include "preferences/GeneralViewController.h"
#include "preferences/ThemesViewController.h"

#include <QIcon>
#include <QTabWidget>

PreferencesTabViewController::PreferencesTabViewController(QObject *parent)
    : ViewController(parent) {}

void PreferencesTabViewController::loadView() {
    m_tabs = new QTabWidget;
    // This order must match the labels in viewDidLoad and the values of PreferencesTab, because a
    // pane records its enum value and the window restores it as a tab index.
    std::unique_ptr<PreferencesPane> panes[] = {std::make_unique<GeneralViewController>(),
                                                std::make_unique<ThemesViewController>(),
                                                std::make_unique<AdvancedViewController>()};
    for (std::unique_ptr<PreferencesPane> &pane : panes) {
        // The view is taken before the move, which leaves the pointer null.
        m_tabs->addTab(pane->view(), QString());
        addChildViewController(std::move(pane));
    }
    // Connected after the tabs are added, so adding the first one is not reported. "this->" is
    // needed because the local array hides the method's name.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        const std::vector<PreferencesPane *> shown = this->panes();
        if (m_recording && index >= 0 && size_t(index) < shown.size())
            shown[size_t(index)]->recordTab();
    });
    setView(m_tabs);
}

void PreferencesTabViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    if (m_tabs->count() != 3)
        return;
    const struct {
        const char *label;
        const char *icon;
    } tabs[] = {{"General", "preferences-system"},
                {"Themes", "preferences-desktop-color"},
                {"Advanced", "preferences-other"}};
    for (int index = 0; index < 3; ++index) {
        m_tabs->setTabText(index, LString(QString::fromLatin1(tabs[index].label)));
        m_tabs->setTabIcon(index, QIcon::fromTheme(QString::fromLatin1(tabs[index].icon)));
    }
}

std::vector<PreferencesPane *> PreferencesTabViewController::panes() const {
    std::vector<PreferencesPane *> found;
    for (ViewController *child : childViewControllers())
        if (auto *pane = qobject_cast<PreferencesPane *>(child))
            found.push_back(pane);
    return found;
}

// Gives -1 until the view has loaded.
int PreferencesTabViewController::selectedTabViewItemIndex() const {
    return m_tabs ? m_tabs->currentIndex() : -1;
}

void PreferencesTabViewController::setSelectedTabViewItemIndex(qint64 index) {
    // Forces loadView to run, without which m_tabs could still be null.
    view();
    m_tabs->setCurrentIndex(index >= 0 && index < m_tabs->count() ? int(index) : 0);
}

void PreferencesTabViewController::startRecordingTabs() {
    m_recording = true;
}

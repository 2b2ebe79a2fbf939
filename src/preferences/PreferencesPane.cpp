/*
 * Turns the form a subclass builds into the pane's view and connects its keyed controls to the
 * settings.
 */
#include "preferences/PreferencesPane.h"

#include "app/AppPrefs.h"
#include "pavisk/Defaults.h"
#include "preferences/SettingsBinding.h"

#include <QFormLayout>
#include <QWidget>

PreferencesPane::PreferencesPane(PreferencesTab tab, QObject *parent)
    : ViewController(parent)
    , m_tab(tab) {}

void PreferencesPane::recordTab() const {
    Defaults().setInteger(int(m_tab), Prefs::preferencesTab);
}

void PreferencesPane::loadView() {
    auto *view = new QWidget;
    auto *form = new QFormLayout(view);
    form->setLabelAlignment(Qt::AlignRight);
    buildForm(form);
    // Follows buildForm because it finds just the controls already placed below the view, and
    // pop-ups need their items to select one.
    bindControls(view);
    setView(view);
}

void PreferencesPane::bindControls(QWidget *view) {
    for (QWidget *control : view->findChildren<QWidget *>())
        SettingsBinding::bind(control);
}

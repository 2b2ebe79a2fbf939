/*
 * Builds the General form from keyed controls and gives them their texts once the view has loaded.
 * Reading and writing the settings is left to the binding that the base class applies between
 * those two steps, so no control is connected here. The one piece of behaviour added is an
 * observer on the sort order, which turns a change of the stored value into a notification for the
 * rest of the program.
 */
#include "preferences/GeneralViewController.h"

#include "app/AppPrefs.h"
#include "app/SortDocuments.h"
#include "pavisk/Defaults.h"
#include "pavisk/Notification.h"
#include "platform/core/Localized.h"
#include "platform/core/NotificationCenter.h"
#include "preferences/SettingsBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using SettingsBinding::keyed;

namespace {

// Puts several controls side by side in one form field. The layout makes them children of the
// holder, which then owns them; bindControls still reaches them because findChildren searches all
// levels.
QWidget *row(std::initializer_list<QWidget *> controls) {
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *control : controls)
        layout->addWidget(control);
    // Takes up the spare width, so the controls stay together at the leading edge.
    layout->addStretch(1);
    return holder;
}

} // namespace

GeneralViewController::GeneralViewController(QObject *parent)
    : PreferencesPane(PreferencesTab::general, parent) {}

void GeneralViewController::buildForm(QFormLayout *form) {
    autoCompleteTextField = new QLabel;
    showInStatusBarTextField = new QLabel;
    listSortOrderTextField = new QLabel;
    miscellaneousTextField = new QLabel;
    suggestAutomaticallyButton = keyed(new QCheckBox, Prefs::Complete::suggestAutomatically);
    // "double" lets the delay have a fraction: "0.5" is stored as the number 0.5, while text that
    // is not a number leaves the setting alone.
    suggestionDelayField = keyed(new QLineEdit, Prefs::Complete::autoAfterDelay, "double");
    suggestionDelayField->setMaximumWidth(60);
    includeStandardWordsButton = keyed(new QCheckBox, Prefs::Complete::includeStandardWords);
    positionButton = keyed(new QCheckBox, Prefs::StatusBar::position);
    wordsButton = keyed(new QCheckBox, Prefs::StatusBar::words);
    indentNewLinesAutomaticallyButton = keyed(new QCheckBox, Prefs::Indent::newLinesAutomatically);
    swapWindowsButton = keyed(new QCheckBox, Prefs::swapWindows);
    fileNameExtensionButton = keyed(new QCheckBox, Prefs::alwaysUseFileNameExtension);
    fileNameExtensionField = keyed(new QLineEdit, Prefs::fileNameExtension);
    fileNameExtensionField->setMaximumWidth(80);
    // The Advanced pane has a check box keyed to the same setting. Each follows the stored value
    // and not the other control, so both show the same state.
    convertLineEndingsWhenSavingButton = keyed(new QCheckBox, Prefs::convertLineEndings);
    listSortOrderPopUp = keyed(new QComboBox, Prefs::sortDocuments);
    // The titles are English keys that viewDidLoad translates; the order beside each title becomes
    // the item data that the binding saves. The row's position is not saved.
    const struct {
        const char *title;
        SortDocuments order;
    } orders[] = {{"Name Ascending", SortDocuments::nameAsc},
                  {"Name Descending", SortDocuments::nameDesc},
                  {"Date Ascending", SortDocuments::dateAsc},
                  {"Date Descending", SortDocuments::dateDesc}};
    for (const auto &order : orders)
        listSortOrderPopUp->addItem(QString::fromLatin1(order.title), int(order.order));

    // The fields inside row() get no form label, so viewDidLoad names them for accessibility after
    // their check boxes.
    form->addRow(autoCompleteTextField, row({suggestAutomaticallyButton, suggestionDelayField}));
    form->addRow(nullptr, includeStandardWordsButton);
    form->addRow(showInStatusBarTextField, row({positionButton, wordsButton}));
    form->addRow(listSortOrderTextField, listSortOrderPopUp);
    form->addRow(miscellaneousTextField, indentNewLinesAutomaticallyButton);
    form->addRow(nullptr, swapWindowsButton);
    form->addRow(nullptr, row({fileNameExtensionButton, fileNameExtensionField}));
    form->addRow(nullptr, convertLineEndingsWhenSavingButton);
}

void GeneralViewController::viewDidLoad() {
    PreferencesPane::viewDidLoad();
    autoCompleteTextField->setText(LString(QStringLiteral("Auto Complete:")));
    showInStatusBarTextField->setText(LString(QStringLiteral("Show In Status Bar:")));
    listSortOrderTextField->setText(LString(QStringLiteral("List Sort Order:")));
    miscellaneousTextField->setText(LString(QStringLiteral("Miscellaneous")) + QLatin1Char(':'));
    suggestAutomaticallyButton->setText(LString(QStringLiteral("Suggest automatically, after delay")));
    includeStandardWordsButton->setText(LString(QStringLiteral("Include standard words")));
    positionButton->setText(LString(QStringLiteral("Position")));
    wordsButton->setText(LString(QStringLiteral("Words")));
    indentNewLinesAutomaticallyButton->setText(LString(QStringLiteral("Indent new lines automatically")));
    swapWindowsButton->setText(LString(QStringLiteral("Swap windows")));
    fileNameExtensionButton->setText(LString(QStringLiteral("File name extension")));
    convertLineEndingsWhenSavingButton->setText(LString(QStringLiteral("Convert line endings when saving")));
    // The fields stand beside the check boxes they belong to, with no label of their own.
    suggestionDelayField->setAccessibleName(suggestAutomaticallyButton->text());
    fileNameExtensionField->setAccessibleName(fileNameExtensionButton->text());
    // Translates the words "Date" and "Name" within each title and leaves the rest of it: with
    // "Datum" as the translation of "Date", "Date Ascending" becomes "Datum Ascending". The item
    // data is untouched, so the selection made by the binding holds.
    for (int index = 0; index < listSortOrderPopUp->count(); ++index) {
        QString title = listSortOrderPopUp->itemText(index);
        title.replace(QStringLiteral("Date"), LString(QStringLiteral("Date")));
        title.replace(QStringLiteral("Name"), LString(QStringLiteral("Name")));
        listSortOrderPopUp->setItemText(index, title);
    }
    // Observes the setting and not the pop-up, which merely stores the chosen order. The observer
    // is in place once this pane's view has loaded.
    Defaults().observe(Prefs::sortDocuments, this,
                       [] { NotificationCenter::defaultCenter().post(Notification::documentsChanged); });
}

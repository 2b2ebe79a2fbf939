#pragma once

#include "preferences/PreferencesPane.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The General pane: word completion, the status bar's counts, the order of the document lists and
// a few switches. Every change of "SortDocuments", by its pop-up or elsewhere, tells the document
// lists to rebuild in the new order.
class GeneralViewController final : public PreferencesPane {
    Q_OBJECT

public:
    explicit GeneralViewController(QObject *parent = nullptr);

    QLabel *autoCompleteTextField = nullptr;
    QLabel *showInStatusBarTextField = nullptr;
    QLabel *listSortOrderTextField = nullptr;
    QLabel *miscellaneousTextField = nullptr;
    QCheckBox *suggestAutomaticallyButton = nullptr;
    QLineEdit *suggestionDelayField = nullptr;
    QCheckBox *includeStandardWordsButton = nullptr;
    QCheckBox *positionButton = nullptr;
    QCheckBox *wordsButton = nullptr;
    QCheckBox *indentNewLinesAutomaticallyButton = nullptr;
    QCheckBox *swapWindowsButton = nullptr;
    QCheckBox *fileNameExtensionButton = nullptr;
    QLineEdit *fileNameExtensionField = nullptr;
    QCheckBox *convertLineEndingsWhenSavingButton = nullptr;
    QComboBox *listSortOrderPopUp = nullptr;

protected:
    void buildForm(QFormLayout *form) override;
    void viewDidLoad() override;
};

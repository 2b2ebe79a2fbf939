#pragma once

#include "preferences/PreferencesPane.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The Advanced pane: autosave, soft tabs, tab width, page guide column, the command interpreter,
// the encoding documents open with, the settings sync, and the file-name extensions that select
// each syntax. What the user types as extensions is stored normalised under "SyntaxExtensions",
// and the syntax list follows at once, so the next document opened is detected with it.
class AdvancedViewController final : public PreferencesPane {
    Q_OBJECT

public:
    explicit AdvancedViewController(QObject *parent = nullptr);

    // The stored form of typed extensions: blank-separated names with leading dots dropped,
    // lower-cased, duplicates removed, each between dots (".c. .h."); nothing left gives ".".
    static QString normalizedExtensions(const QString &typed);
    // The names of a stored extension string, as the field shows them ("c h").
    static QString shownExtensions(const QString &stored);

    QCheckBox *autoSaveButton = nullptr;
    QCheckBox *useSpacesInsteadOfTabsButton = nullptr;
    QCheckBox *iCloudSyncButton = nullptr;
    QCheckBox *openDocumentWithTextEncodingButton = nullptr;
    QComboBox *openDocumentWithTextEncodingPopUp = nullptr;
    QComboBox *fileExtensionPopUp = nullptr;
    // "ConvertLineEndings" and the line ending it converts to, "LineEndings".
    QCheckBox *convertLineEndingsButton = nullptr;
    QComboBox *lineEndingsPopUp = nullptr;
    QLabel *tabWidthTextField = nullptr;
    QLabel *pageGuideTextField = nullptr;
    QLabel *runTextTextField = nullptr;
    QLabel *fileExtensionTextField = nullptr;
    QLineEdit *fileExtensionValueTextField = nullptr;

    void buildEncodingMenu();
    void buildSyntaxMenu();
    // Shows the extensions of syntax `number`; the first syntax's cannot be edited.
    void syntaxMenuChanged(int number);
    // Stores what the field holds for the syntax chosen in the pop-up.
    void controlTextDidChange();

protected:
    void buildForm(QFormLayout *form) override;
    void viewDidLoad() override;
};

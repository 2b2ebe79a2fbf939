/*
 * Builds the Advanced form, whose plain settings are keyed controls that the base class binds once
 * the form is complete. The file-extension row works differently: one pop-up and one field edit a
 * whole map from syntax name to extension string, so they carry no key and are connected by hand.
 * Choosing a syntax shows its entry, and typing rewrites that entry and refreshes the syntax array
 * shared through the app object. Two static functions convert between the dotted stored form and
 * the bare names in the field.
 */
#include "preferences/AdvancedViewController.h"

#include "app/App.h"
#include "app/AppPrefs.h"
#include "pavisk/Defaults.h"
#include "pavisk/LineEnding.h"
#include "pavisk/StringEncoding.h"
#include "platform/core/Localized.h"
#include "preferences/SettingsBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>

using SettingsBinding::keyed;

AdvancedViewController::AdvancedViewController(QObject *parent)
    : PreferencesPane(PreferencesTab::advanced, parent) {}

// Typed "..C .h c" splits into three names, which become "c", "h" and a second "c" that is
// dropped, giving ".c. .h.". The dot on both sides delimits a name, so ".c." does not occur within
// ".cpp.".
QString AdvancedViewController::normalizedExtensions(const QString &typed) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList names;
    for (QString name : typed.split(blanks, Qt::SkipEmptyParts)) {
        // A loop, so that "..c" loses both dots. Dots inside a name stay: "tar.gz" is stored as
        // ".tar.gz.".
        while (name.startsWith(QLatin1Char('.')))
            name.remove(0, 1);
        // Lower-casing comes before the duplicate test, so "C" and "c" count as one name.
        name = name.toLower();
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    // Blank input and input of dots alone both end here; shownExtensions turns the "." back into
    // an empty field.
    if (names.isEmpty())
        return QStringLiteral(".");
    // The separator closes one name and opens the next: "c" and "h" join to "c. .h", and the outer
    // dots complete it.
    return QLatin1Char('.') + names.join(QStringLiteral(". .")) + QLatin1Char('.');
}

// Takes at most one dot off each end of an entry, so an entry stored without dots passes through
// unchanged.
QString AdvancedViewController::shownExtensions(const QString &stored) {
    QStringList names;
    for (const QString &entry : stored.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString name = entry;
        if (name.startsWith(QLatin1Char('.')))
            name.remove(0, 1);
        // Tested after the leading dot is gone: the entry "." is already empty here and is skipped
        // below.
        if (name.endsWith(QLatin1Char('.')))
            name.chop(1);
        if (!name.isEmpty())
            names << name;
    }
    return names.join(QLatin1Char(' '));
}

void AdvancedViewController::buildForm(QFormLayout *form) {
    autoSaveButton = keyed(new QCheckBox, Prefs::autoSave);
    useSpacesInsteadOfTabsButton = keyed(new QCheckBox, Prefs::Indent::withSpaces);
    iCloudSyncButton = keyed(new QCheckBox, Prefs::syncKeyValue);
    openDocumentWithTextEncodingButton = keyed(new QCheckBox, Prefs::alwaysUseTextEncoding);
    openDocumentWithTextEncodingPopUp = keyed(new QComboBox, Prefs::encodingsPopUp);
    // Neither this pop-up nor its value field gets a key, so SettingsBinding::bind passes over
    // both.
    fileExtensionPopUp = new QComboBox;
    tabWidthTextField = new QLabel;
    pageGuideTextField = new QLabel;
    runTextTextField = new QLabel;
    fileExtensionTextField = new QLabel;
    fileExtensionValueTextField = new QLineEdit;
    convertLineEndingsButton = keyed(new QCheckBox, Prefs::convertLineEndings);
    lineEndingsPopUp = keyed(new QComboBox, Prefs::lineEndings);
    // The enum value travels as item data, which is what the binding stores and looks up, so rows
    // can be reordered or retitled without changing what a saved setting selects.
    const std::pair<LineEnding, const char *> endings[] = {
        {LineEnding::lf, "LF"},
        {LineEnding::crlf, "CRLF"},
        {LineEnding::cr, "CR"},
        {LineEnding::nextLine, "NEL (U+0085)"},
        {LineEnding::lineSeparator, "Line Separator (U+2028)"},
        {LineEnding::paragraphSeparator, "Paragraph Separator (U+2029)"},
    };
    for (const auto &[ending, title] : endings)
        lineEndingsPopUp->addItem(QString::fromLatin1(title), int(ending));
    // "integer" makes the binding parse the text as a whole number and ignore an edit that does
    // not parse.
    auto *tabWidth = keyed(new QLineEdit, Prefs::tabWidth, "integer");
    auto *pageGuide = keyed(new QLineEdit, Prefs::showPageGuideAtColumn, "integer");
    auto *runText = keyed(new QLineEdit, Prefs::runText);
    tabWidth->setMaximumWidth(60);
    pageGuide->setMaximumWidth(60);

    form->addRow(nullptr, autoSaveButton);
    form->addRow(nullptr, useSpacesInsteadOfTabsButton);
    form->addRow(tabWidthTextField, tabWidth);
    form->addRow(pageGuideTextField, pageGuide);
    form->addRow(runTextTextField, runText);
    form->addRow(nullptr, openDocumentWithTextEncodingButton);
    form->addRow(nullptr, openDocumentWithTextEncodingPopUp);
    auto *lineEndings = new QWidget;
    auto *lineEndingsRow = new QHBoxLayout(lineEndings);
    lineEndingsRow->setContentsMargins(0, 0, 0, 0);
    lineEndingsRow->addWidget(convertLineEndingsButton);
    lineEndingsRow->addWidget(lineEndingsPopUp);
    lineEndingsRow->addStretch(1);
    form->addRow(nullptr, lineEndings);
    auto *extensions = new QWidget;
    auto *row = new QHBoxLayout(extensions);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(fileExtensionPopUp);
    row->addWidget(fileExtensionValueTextField, 1);
    form->addRow(fileExtensionTextField, extensions);
    form->addRow(nullptr, iCloudSyncButton);
    // The pop-ups are filled before buildForm returns, because binding comes next and selects the
    // encoding's row by its data; in an empty pop-up it would find none.
    buildEncodingMenu();
    buildSyntaxMenu();
}

void AdvancedViewController::viewDidLoad() {
    PreferencesPane::viewDidLoad();
    autoSaveButton->setText(LString(QStringLiteral("Autosave")));
    useSpacesInsteadOfTabsButton->setText(LString(QStringLiteral("Use spaces instead of tabs")));
    // Shown here: the sync folder stands in for the cloud store. Read at start-up.
    iCloudSyncButton->setText(LString(QStringLiteral("Sync: ")) + LString(QStringLiteral("Themes")) +
                              QStringLiteral(", ") + LString(QStringLiteral("Snippets")) +
                              QStringLiteral(", ") + LString(QStringLiteral("Commands")));
    iCloudSyncButton->setToolTip(LString(QStringLiteral("Takes effect at the next start")));
    openDocumentWithTextEncodingButton->setText(LString(QStringLiteral("Open document with text encoding")));
    convertLineEndingsButton->setText(LString(QStringLiteral("Convert line endings when saving")));
    // Only the text is replaced. The item data stays, so the row selected by the binding still
    // stands for the same line ending.
    for (int index = 0; index < lineEndingsPopUp->count(); ++index)
        lineEndingsPopUp->setItemText(index, LString(lineEndingsPopUp->itemText(index)));
    tabWidthTextField->setText(LString(QStringLiteral("Tab width")));
    pageGuideTextField->setText(LString(QStringLiteral("Show page guide, at column")));
    runTextTextField->setText(LString(QStringLiteral("Run text")));
    fileExtensionTextField->setText(LString(QStringLiteral("File extension")));
    // activated is emitted for a choice by the user, not for a programmatic change. It passes the
    // row, from which the syntax number is read.
    connect(fileExtensionPopUp, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { syntaxMenuChanged(fileExtensionPopUp->itemData(index).toInt()); });
    // textEdited is not emitted by setText, so showing another syntax's extensions does not write
    // them back to the settings.
    connect(fileExtensionValueTextField, &QLineEdit::textEdited, this,
            &AdvancedViewController::controlTextDidChange);
}

// UTF-8 gets a row of its own at the top, and the full list follows with its own UTF-8 entry if it
// has one. findData returns the first match, so a stored UTF-8 selects the top row.
void AdvancedViewController::buildEncodingMenu() {
    QComboBox *popUp = openDocumentWithTextEncodingPopUp;
    popUp->clear();
    // The title used when the list has no UTF-8 entry to take a name from.
    QString utf8 = QStringLiteral("Unicode (UTF-8)");
    for (const StringEncoding &entry : Misc::allStringEncodings())
        if (entry.encoding == Encodings::utf8)
            utf8 = entry.name;
    popUp->addItem(utf8, qint64(Encodings::utf8));
    popUp->insertSeparator(1);
    const QList<StringEncoding> &encodings = Misc::allStringEncodings();
    for (qsizetype i = 0; i < encodings.size(); ++i) {
        // A pop-up has no submenus: a line between groups keeps the regions apart.
        if (i > 0 && encodings[i].group != encodings[i - 1].group)
            popUp->insertSeparator(popUp->count());
        popUp->addItem(encodings[i].name, qint64(encodings[i].encoding));
    }
}

// Adds one row per syntax in array order, with no separators, so a row's index is also the
// syntax's index in the array; controlTextDidChange relies on that. Filling an empty pop-up makes
// its first row current, and the field starts disabled to match.
void AdvancedViewController::buildSyntaxMenu() {
    fileExtensionPopUp->clear();
    for (const SyntaxInfo &info : app().syntaxArray)
        fileExtensionPopUp->addItem(info.type.rawValue(), info.number);
    fileExtensionValueTextField->setEnabled(false);
}

// Uses the syntax's number as an array index, while controlTextDidChange uses the row. Both mean
// the same syntax as long as each number equals the syntax's position in the array. A number
// outside the array leaves the text as it was.
void AdvancedViewController::syntaxMenuChanged(int number) {
    fileExtensionValueTextField->setEnabled(number != 0);
    const std::vector<SyntaxInfo> &syntaxes = app().syntaxArray;
    if (number >= 0 && size_t(number) < syntaxes.size())
        fileExtensionValueTextField->setText(shownExtensions(syntaxes[size_t(number)].extensions));
}

void AdvancedViewController::controlTextDidChange() {
    const int index = fileExtensionPopUp->currentIndex();
    const std::vector<SyntaxInfo> &syntaxes = app().syntaxArray;
    // A pop-up with no current row reports -1, which must be caught before the cast to size_t.
    if (index < 0 || size_t(index) >= syntaxes.size())
        return;
    // Copied out of the array, since the refresh at the end may replace the elements.
    const QString key = syntaxes[size_t(index)].type.rawValue();
    const QVariant stored = Defaults().objectForKey(Prefs::syntaxExtensions);
    QVariantMap extensions = stored.toMap();
    // The stored map is accepted whole or not at all: one value that is not a string empties it,
    // and the write below then holds just the current syntax.
    const bool allStrings = stored.userType() == QMetaType::QVariantMap &&
                            std::all_of(extensions.cbegin(), extensions.cend(), [](const QVariant &value) {
                                return value.userType() == QMetaType::QString;
                            });
    if (!allStrings)
        extensions.clear();
    // Replaces this syntax's entry and keeps those of the other syntaxes.
    extensions.insert(key, normalizedExtensions(fileExtensionValueTextField->text()));
    Defaults().setObject(extensions, Prefs::syntaxExtensions);
    // Last, so that the refresh can see the map just stored.
    app().updateSyntaxArray();
}

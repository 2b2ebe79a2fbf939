/*
 * Builds the form for theme, font and colours, and paints a fixed sample text with the stored
 * values. buildForm makes the widgets and tags the controls with their setting keys; viewDidLoad
 * then attaches syntax colouring to the preview and starts watching the settings. After that a
 * change goes round through the defaults: a control or the font dialog stores a value, the
 * observer fires, and setRemainingColors reads the defaults afresh and repaints. The painted
 * ranges are fixed offsets into the sample, so text and ranges have to change together.
 */
#include "preferences/ThemesViewController.h"

#include "pavisk/Attributes.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/Defaults.h"
#include "pavisk/Prefs.h"
#include "pavisk/PrefsForms.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Localized.h"
#include "platform/text/AttributeName.h"
#include "platform/text/LayoutManager.h"
#include "preferences/SettingsBinding.h"
#include "vintrel/SyntaxDefinitionPreferences.h"
#include "vintrel/SyntaxThemes.h"

#include <QComboBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using SettingsBinding::keyed;

// Painted in ranges: "Example " and the last line in the text colour, the marks of invisible
// characters in theirs, "selected" as selected; the code between is coloured as code.
const QString ThemesViewController::sampleText =
    QStringLiteral(u"Example function f(a) { // x\n\u00BB\u00B7\u00B7\u00B7\u00B7\u00B7\u00B6\n\t"
                   u"Plain text, and this one is selected.\n");

namespace {

// The colour wells, labelled; in the order of the theme's keys.
const struct {
    const QString &key;
    // Latin-1 text that serves as both label and accessible name; buildForm passes it through
    // LString when it makes the form.
    const char *title;
} colorWells[] = {
    {Prefs::Color::text, "Text"},
    {Prefs::Color::background, "Background"},
    {Prefs::Color::invisibleText, "Invisible characters"},
    {Prefs::Color::selectedText, "Selection"},
    {Prefs::Color::highlightLine, "Current line"},
    {Prefs::Color::comment, "Comments"},
    {Prefs::Color::string, "Strings"},
    {Prefs::Color::keyword, "Keywords"},
    {Prefs::Color::command, "Commands"},
    {Prefs::Color::instruction, "Instructions"},
    {Prefs::Color::api, "API"},
    {Prefs::Color::variable, "Variables"},
    {Prefs::Color::attribute, "Attributes"},
};

} // namespace

ThemesViewController::ThemesViewController(QObject *parent)
    : PreferencesPane(PreferencesTab::themes, parent) {}

// Defined here because the header only forward-declares Syntax, and destroying the unique_ptr
// needs the complete type.
ThemesViewController::~ThemesViewController() = default;

void ThemesViewController::buildForm(QFormLayout *form) {
    themePopUp = keyed(new QComboBox, Prefs::currentTheme);
    rebuildThemePopUp();
    form->addRow(LString(QStringLiteral("Theme:")), themePopUp);

    auto *fontRow = new QWidget;
    auto *fontLayout = new QHBoxLayout(fontRow);
    fontLayout->setContentsMargins(0, 0, 0, 0);
    fontNameField = keyed(new QLineEdit, Prefs::textFont);
    fontNameField->setProperty(SettingsBinding::transformerProperty, QStringLiteral("FontStringTransformer"));
    // The field only shows the font: a new one comes from the dialog through changeTextFont, not
    // from typing.
    fontNameField->setReadOnly(true);
    showFontsButton = new QPushButton;
    fontLayout->addWidget(fontNameField, 1);
    fontLayout->addWidget(showFontsButton);
    form->addRow(LString(QStringLiteral("Font:")), fontRow);

    auto *wells = new QWidget;
    auto *grid = new QGridLayout(wells);
    grid->setContentsMargins(0, 0, 0, 0);
    int index = 0;
    // Two wells to a row, each taking a label column and a button column: index 3 gives row 1,
    // columns 2 and 3. Thirteen wells fill seven rows, the last one by half.
    for (const auto &well : colorWells) {
        auto *button = keyed(new QPushButton, well.key);
        button->setAccessibleName(LString(QString::fromLatin1(well.title)));
        grid->addWidget(new QLabel(LString(QString::fromLatin1(well.title))), index / 2, (index % 2) * 2);
        grid->addWidget(button, index / 2, (index % 2) * 2 + 1);
        ++index;
    }
    form->addRow(LString(QStringLiteral("Colors:")), wells);

    previewTextView = new BasicTextView;
    previewTextView->setString(sampleText);
    previewTextView->setEditable(false);
    previewTextView->setMinimumSize(420, 120);
    form->addRow(previewTextView);
}

void ThemesViewController::viewDidLoad() {
    PreferencesPane::viewDidLoad();
    showFontsButton->setText(LString(QStringLiteral("Show Fonts…")));
    connect(showFontsButton, &QPushButton::clicked, this, [this] { setFontAction(showFontsButton); });
    // Without a Menlo font the preview takes the default font at 11 pixels.
    QFont font = Prefs::namedFont(QStringLiteral("Menlo"), 13).value_or(QFont());
    if (!Prefs::namedFont(QStringLiteral("Menlo"), 13))
        font.setPixelSize(11);
    previewTextView->setFont(font);
    previewTextView->setTextContainerInset(QSizeF(2, 7));
    syntax = std::make_unique<SyntaxDefinitionPreferences>(previewTextView);
    // The code colours go on first; setRemainingColors, called at the end, then lays its own
    // ranges over the sample.
    syntax->recolorPage(false);
    // A store of one of these keys repaints everything setRemainingColors covers, since it works
    // out no difference between old and new.
    for (const QString &key : {Prefs::Color::background, Prefs::Color::invisibleText, Prefs::Color::text,
                               Prefs::Color::selectedText, Prefs::currentTheme})
        Defaults().observe(key, this, [this] { setRemainingColors(); });
    Defaults().observe(Prefs::themes, this, [this] { rebuildThemePopUp(); });
    setRemainingColors();
}

void ThemesViewController::viewWillAppear() {
    PreferencesPane::viewWillAppear();
    setRemainingColors();
}

void ThemesViewController::rebuildThemePopUp() {
    // clear() and the first addItem() change the current index; blocked, these passing changes are
    // not announced as if the user had chosen a theme.
    const QSignalBlocker quiet(themePopUp);
    themePopUp->clear();
    const QVariantList themes = Defaults().arrayForKey(Prefs::themes);
    for (int index = 0; index < themes.size(); ++index)
        themePopUp->addItem(SyntaxThemes::displayName(themes.at(index), index), index);
    // The item data is the theme's place in the stored list. When the stored number has no item,
    // findData gives -1 and the pop-up shows no choice.
    themePopUp->setCurrentIndex(themePopUp->findData(Defaults().integerForKey(Prefs::currentTheme)));
}

// Marks "selected", which starts 28 units into the last line: 38 + 28 = 66, and 8 units long.
void ThemesViewController::paintSelection() {
    if (LayoutManager *layout = previewTextView->layoutManager())
        layout->addTemporaryAttribute(AttributeName::backgroundColor,
                                      Prefs::color(Defaults().colorArrayForKey(Prefs::Color::selectedText)),
                                      Range(66, 8));
}

void ThemesViewController::setRemainingColors() {
    previewTextView->setBackgroundColor(Prefs::color(Defaults().colorArrayForKey(Prefs::Color::background)));
    previewTextView->setTextColor(Prefs::color(Defaults().colorArrayForKey(Prefs::Color::text)));
    LayoutManager *layout = previewTextView->layoutManager();
    // The two colours above belong to the view itself; the ranges below need a layout manager and
    // are left out without one.
    if (!layout)
        return;
    // The first line takes 29 units with its line break, so the seven marks stand at 29 to 35.
    layout->addTemporaryAttributes(Attributes::fontKey(Prefs::textFont, Prefs::Color::invisibleText),
                                   Range(29, 7));
    paintSelection();
    // Again after whatever else paints in this turn.
    Delay(0, this, [this] { paintSelection(); });
    const QVariantMap text = Attributes::fontKey(Prefs::textFont, Prefs::Color::text);
    layout->addTemporaryAttributes(text, Range(0, 8));
    // The line break and the tab at 36 and 37 are skipped; 38 + 36 = 74, which is also where
    // "selected" ends.
    layout->addTemporaryAttributes(text, Range(38, 36));
}

// Keeps at most one dialog: a second click raises the open one. The sender is not used.
void ThemesViewController::setFontAction(QObject *) {
    if (m_fontDialog) {
        m_fontDialog->raise();
        return;
    }
    m_fontDialog = new QFontDialog(view()->window());
    // Closing deletes the dialog, which clears the QPointer, so the next click makes a new one
    // from the font stored by then.
    m_fontDialog->setAttribute(Qt::WA_DeleteOnClose);
    m_fontDialog->setWindowTitle(LString(QStringLiteral("Font")));
    m_fontDialog->setOption(QFontDialog::MonospacedFonts);
    m_fontDialog->setCurrentFont(Prefs::dialogFont(Defaults().stringForKey(Prefs::textFont)));
    connect(m_fontDialog, &QFontDialog::fontSelected, this, &ThemesViewController::changeTextFont);
    // open() returns at once; the choice arrives later through fontSelected, and a cancelled
    // dialog stores nothing.
    m_fontDialog->open();
}

// `font` is what the dialog answers, sized in its points.
void ThemesViewController::changeTextFont(const QFont &font) {
    // Only stores the font; the name field follows through its settings key.
    Defaults().setString(Prefs::stringOfDialogFont(font), Prefs::textFont);
}

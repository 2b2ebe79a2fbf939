/*
 * Shows the print settings as check boxes and a font button, and rebuilds the printed view when
 * one of them changes. The stored settings are the shared state: a box writes its setting, the
 * observer from viewDidLoad calls refresh, and refresh sets the view up again before it flips a
 * value that stands for a change of the preview. Colouring that finishes later comes in through
 * coloringCompleted, for which setPrintTextView registers this controller with the syntax object.
 */
#include "output/PrintViewController.h"

#include "app/AppPrefs.h"
#include "documents/Document.h"
#include "output/PrintTextView.h"
#include "pavisk/Defaults.h"
#include "pavisk/PrefsForms.h"
#include "platform/core/Localized.h"
#include "vintrel/Syntax.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The destructor removes observers by this same list, so a key observed in viewDidLoad belongs
// here. The font is absent because changeTextFont refreshes by itself.
const QString printKeys[] = {Prefs::Print::onlySelection, Prefs::Print::syntaxColours, Prefs::Print::header,
                             Prefs::Print::lineNumbers};
} // namespace

PrintViewController::PrintViewController() = default;

PrintViewController::~PrintViewController() {
    // Only a registration that is still ours is taken back.
    if (m_coloringSyntax && m_coloringSyntax->printClient() == this)
        m_coloringSyntax->setPrintClient(nullptr);
    // The observers hold `this` and must not outlive it.
    for (const QString &key : printKeys)
        Defaults().removeObserver(key, this);
    // Null when showFonts never made a panel, and deleting null does nothing.
    delete m_fontPanel.data();
}

void PrintViewController::loadView() {
    auto *view = new QWidget;
    auto *column = new QVBoxLayout(view);
    const auto checkBox = [&](const QString &key) {
        auto *box = new QCheckBox(view);
        box->setChecked(Defaults().boolForKey(key));
        connect(box, &QCheckBox::toggled, this, [key](bool on) {
            // Ends the circle between box and setting: a setting changed elsewhere checks the box,
            // which fires this handler, and the values already agree.
            if (Defaults().boolForKey(key) != on)
                Defaults().setBool(on, key);
        });
        // The box follows the setting too, whoever changes it.
        Defaults().observe(key, box, [box, key] { box->setChecked(Defaults().boolForKey(key)); });
        column->addWidget(box);
        return box;
    };
    m_onlyPrintSelectionButton = checkBox(Prefs::Print::onlySelection);
    m_printHeaderButton = checkBox(Prefs::Print::header);
    m_printSyntaxColorsButton = checkBox(Prefs::Print::syntaxColours);
    m_printLineNumbersButton = checkBox(Prefs::Print::lineNumbers);
    m_showFontsButton = new QPushButton(view);
    connect(m_showFontsButton, &QPushButton::clicked, this, [this] { showFonts(m_showFontsButton); });
    column->addWidget(m_showFontsButton);
    setView(view);
}

void PrintViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    m_onlyPrintSelectionButton->setText(LString(QStringLiteral("Only print selection")));
    m_printHeaderButton->setText(LString(QStringLiteral("Print header")));
    m_printSyntaxColorsButton->setText(LString(QStringLiteral("Print syntax colors")));
    m_printLineNumbersButton->setText(LString(QStringLiteral("Print line numbers")));
    m_showFontsButton->setText(LString(QStringLiteral("Show Fonts…")));
    for (const QString &key : printKeys)
        Defaults().observe(key, this, [this] { refresh(true); });
}

void PrintViewController::setPrintTextView(PrintTextViewRole *view) {
    // Null for no view or for another kind of view; refresh then only flips the dummy value.
    m_printTextView = dynamic_cast<PrintTextView *>(view);
    Documents::Document *document = m_printTextView ? m_printTextView->document() : nullptr;
    // Gives up the former syntax object before taking the new one, unless another client has
    // registered there since.
    if (m_coloringSyntax && m_coloringSyntax->printClient() == this)
        m_coloringSyntax->setPrintClient(nullptr);
    // Registered whatever the colour switch says now, so colours turned on in the open panel that
    // finish colouring later reach the preview too.
    m_coloringSyntax = document ? document->syntax() : nullptr;
    if (m_coloringSyntax)
        m_coloringSyntax->setPrintClient(this);
}

void PrintViewController::setDummyValue(bool value) {
    m_dummyValue = value;
    Q_EMIT dummyValueChanged();
}

QStringList PrintViewController::keyPathsForValuesAffectingPreview() const {
    // Has to match the name of the property that setDummyValue changes.
    return {QStringLiteral("dummyValue")};
}

QVector<QVariantMap> PrintViewController::localizedSummaryItems() const {
    return {QVariantMap()};
}

void PrintViewController::refresh(bool coloringRequest) {
    if (m_printTextView)
        m_printTextView->setUpView(coloringRequest ? PrintTextView::Coloring::request
                                                   : PrintTextView::Coloring::asTheyAre);
    // Flipping makes the value differ from the last one each time, and it comes after setUpView so
    // that whoever reacts finds the rebuilt text.
    setDummyValue(!m_dummyValue);
}

// The colours are copied as they are now: asking for another colouring here would end in
// another completion, and so on.
void PrintViewController::coloringCompleted() {
    refresh(false);
}

void PrintViewController::showFonts(QObject *) {
    // The panel is made once and reused. It has no buttons, so each font picked takes effect at
    // once.
    if (!m_fontPanel) {
        m_fontPanel = new QFontDialog(view());
        m_fontPanel->setWindowTitle(LString(QStringLiteral("Fonts")));
        m_fontPanel->setOption(QFontDialog::NoButtons);
        connect(m_fontPanel, &QFontDialog::currentFontChanged, this, [this] { changeTextFont(m_fontPanel); });
    }
    {
        // Setting the current font would otherwise emit currentFontChanged, and merely opening the
        // panel would rewrite the setting and rebuild the view.
        const QSignalBlocker quiet(m_fontPanel.data());
        m_fontPanel->setCurrentFont(Prefs::dialogFont(Defaults().stringForKey(Prefs::Print::font)));
    }
    m_fontPanel->show();
    m_fontPanel->raise();
}

void PrintViewController::changeTextFont(QObject *) {
    if (!m_fontPanel)
        return;
    // Stored before the refresh, because setUpView reads the font from the settings and not from
    // the panel.
    Defaults().setString(Prefs::stringOfDialogFont(m_fontPanel->currentFont()), Prefs::Print::font);
    refresh(true);
}

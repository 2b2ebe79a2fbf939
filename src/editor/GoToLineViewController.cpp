/*
 * Builds the panel's field and button, fills the field when the panel appears and turns the typed
 * text into a selection in the document's text view. Return in the field and a click on the button
 * both end in go(), which parses with lineNumber() and checks the result against the text as it is
 * at that moment. The pane is looked up from the document at each use rather than stored.
 */
#include "editor/GoToLineViewController.h"

#include "documents/Document.h"
#include "editor/TextViewController.h"
#include "pavisk/Beep.h"
#include "platform/core/Localized.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

// The title names the window the panel is shown in.
GoToLineViewController::GoToLineViewController(QObject *parent)
    : ViewController(parent) {
    setTitle(LString(QStringLiteral("Go to Line")));
}

// view() runs first because loadView() makes the field; until then m_lineTextField is null.
QLineEdit *GoToLineViewController::lineTextField() {
    view();
    return m_lineTextField;
}

QPushButton *GoToLineViewController::goButton() {
    view();
    return m_goButton;
}

Documents::Document *GoToLineViewController::document() const {
    return m_document;
}

void GoToLineViewController::setDocument(Documents::Document *document) {
    m_document = document;
}

std::optional<qint64> GoToLineViewController::lineNumber(const QString &text) {
    int at = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative || text.startsWith(QLatin1Char('+')))
        at = 1;
    // Catches empty text (0 == 0) as well as a lone sign (1 == 1).
    if (at == text.size())
        return std::nullopt;
    // Accumulated as a negative number, whose range holds the most negative value too.
    qint64 value = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // Tested before multiplying, since signed overflow is undefined. The division rounds
        // towards zero: with value at -922337203685477580 a digit 8 passes and gives the minimum,
        // while 9 makes the bound -922337203685477579 and is refused.
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // 9223372036854775808 without a minus gets this far, but its positive value does not fit
        // in qint64.
        if (value == std::numeric_limits<qint64>::min())
            return std::nullopt;
        value = -value;
    }
    return value;
}

void GoToLineViewController::loadView() {
    auto *panel = new QWidget;
    auto *row = new QHBoxLayout(panel);
    m_lineTextField = new QLineEdit(panel);
    m_lineTextField->setMinimumWidth(120);
    m_goButton = new QPushButton(panel);
    m_goButton->setDefault(true);
    row->addWidget(m_lineTextField, 1);
    row->addWidget(m_goButton);
    setView(panel);
}

void GoToLineViewController::viewDidLoad() {
    m_goButton->setText(LString(QStringLiteral("Go")));
    // The ellipsis is removed after translation, so a translated text loses it too.
    m_lineTextField->setAccessibleName(LString(QStringLiteral("Go To Line…")).remove(QChar(0x2026)));
    connect(m_goButton, &QPushButton::clicked, this, [this] { go(m_goButton); });
    connect(m_lineTextField, &QLineEdit::returnPressed, this, [this] { go(m_lineTextField); });
}

// The caret's line of the panel's own document: the one it moves in.
void GoToLineViewController::viewDidAppear() {
    const TextViewController *pane = TextViewController::of(m_document);
    if (pane && pane->textView())
        m_lineTextField->setText(QString::number(pane->textView()->currentLineNumber()));
    // Selected so that typing replaces the number.
    m_lineTextField->selectAll();
}

// Lines are numbered from 1: a number below 1 or beyond the last line, and anything that is not a
// number, names no line.
void GoToLineViewController::go(QObject *) {
    const TextViewController *pane = TextViewController::of(m_document);
    BasicTextView *textView = pane ? pane->textView() : nullptr;
    if (!textView)
        return;
    const std::optional<qint64> line = lineNumber(m_lineTextField->text());
    if (!line || *line < 1 || *line > textView->numberOfLines()) {
        Beep();
        return;
    }
    textView->selectLineNumber(*line);
    dismissController(this);
}

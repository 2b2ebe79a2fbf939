/*
 * Builds the print dialog around a live preview and turns the user's choice into one answer, the
 * finished(bool) signal. Paper choices go to the operation first, and the pop-ups and preview are
 * then refreshed from it. Accessory controllers reach the preview through the notify signals of
 * the properties they name. Printing, saving, cancelling and closing all meet in end(), which lets
 * only the first answer through; a panel destroyed unanswered reports false from its destructor.
 */
#include "platform/ui/PrintPanel.h"

#include "platform/core/Localized.h"
#include "platform/ui/PrintOperation.h"
#include "platform/ui/PrintPageView.h"
#include "platform/ui/PrintPanelAccessorizing.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QMetaProperty>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

PrintPanel::PrintPanel(PrintOperation &operation)
    : m_operation(operation) {
    setWindowTitle(LString(QStringLiteral("Print")));
    auto *columns = new QHBoxLayout(this);
    auto *previewColumn = new QVBoxLayout;
    m_preview = new PrintPageView(operation, this);
    m_preview->setMinimumSize(360, 460);
    previewColumn->addWidget(m_preview, 1);
    auto *pages = new QHBoxLayout;
    m_previousPage = new QToolButton(this);
    m_previousPage->setArrowType(Qt::LeftArrow);
    m_nextPage = new QToolButton(this);
    m_nextPage->setArrowType(Qt::RightArrow);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    pages->addWidget(m_previousPage);
    pages->addWidget(m_pageLabel, 1);
    pages->addWidget(m_nextPage);
    previewColumn->addLayout(pages);
    connect(m_previousPage, &QToolButton::clicked, this,
            [this] { m_preview->setCurrentPage(m_preview->currentPage() - 1); });
    connect(m_nextPage, &QToolButton::clicked, this,
            [this] { m_preview->setCurrentPage(m_preview->currentPage() + 1); });
    connect(m_preview, &PrintPageView::previewChanged, this, &PrintPanel::showPageNumber);
    // Counting sends this signal after each slice, so the label and the Next button keep up while
    // pages are still being found.
    connect(m_preview, &PrintPageView::pagesCounted, this, &PrintPanel::showPageNumber);
    columns->addLayout(previewColumn, 1);

    auto *side = new QVBoxLayout;
    m_paper = new QFormLayout;
    m_paperSizes = new QComboBox(this);
    m_orientations = new QComboBox(this);
    m_orientations->addItem(LString(QStringLiteral("Portrait")), int(PrintInfo::Orientation::portrait));
    m_orientations->addItem(LString(QStringLiteral("Landscape")), int(PrintInfo::Orientation::landscape));
    m_paper->addRow(LString(QStringLiteral("Paper Size:")), m_paperSizes);
    m_paper->addRow(LString(QStringLiteral("Orientation:")), m_orientations);
    showPaper();
    // activated is sent for the user's choices only. showPaper() refills and selects in these
    // boxes from code, which with currentIndexChanged would lead back into paperChosen().
    connect(m_paperSizes, QOverload<int>::of(&QComboBox::activated), this, &PrintPanel::paperChosen);
    connect(m_orientations, QOverload<int>::of(&QComboBox::activated), this, &PrintPanel::paperChosen);
    side->addLayout(m_paper);
    m_accessories = new QVBoxLayout;
    side->addLayout(m_accessories);
    side->addStretch(1);
    // In this order, so that Tab goes from the default button to the next one.
    auto *printer = new QPushButton(LString(QStringLiteral("Printer…")), this);
    m_printerButton = printer;
    auto *pdf = new QPushButton(LString(QStringLiteral("Save as PDF…")), this);
    auto *cancelButton = new QPushButton(LString(QStringLiteral("Cancel")), this);
    printer->setDefault(true);
    connect(printer, &QPushButton::clicked, this, &PrintPanel::chooseAndPrint);
    connect(pdf, &QPushButton::clicked, this, &PrintPanel::chooseAndSavePDF);
    connect(cancelButton, &QPushButton::clicked, this, &PrintPanel::cancel);
    for (QPushButton *button : {printer, pdf, cancelButton})
        side->addWidget(button);
    columns->addLayout(side);
    // The widgets are all made by now, as setOptions() touches them. The initial options hold
    // showsPreview alone, so the paper pop-ups stay hidden until a caller asks for them.
    setOptions(m_options);
}

PrintPanel::~PrintPanel() {
    // The accessories go before the preview they drive.
    while (!m_accessoryControllers.empty())
        m_accessoryControllers.pop_back();
    // Whoever waits for the answer gets one even when the panel is destroyed while open, for
    // example along with its parent window.
    if (!m_answered)
        Q_EMIT finished(false);
}

void PrintPanel::setOptions(Options options) {
    m_options = options;
    for (QWidget *part : std::initializer_list<QWidget *>{m_preview, m_previousPage, m_nextPage, m_pageLabel})
        part->setVisible(options.testFlag(showsPreview));
    m_paperSizes->setVisible(options.testFlag(showsPaperSize));
    m_orientations->setVisible(options.testFlag(showsOrientation));
    // The form's labels are separate widgets and have to follow their boxes. isHidden() tells what
    // was asked for the box itself; isVisible() would be false for both as long as the panel is
    // not on screen.
    for (QComboBox *box : {m_paperSizes, m_orientations}) {
        if (QWidget *label = m_paper->labelForField(box))
            label->setVisible(!box->isHidden());
    }
}

// The common sizes, and the one printed on if it is another.
void PrintPanel::showPaper() {
    const PrintInfo &info = m_operation.printInfo();
    const QPageSize current = info.pageSize();
    // Runs again after every paper change, so the list is rebuilt; an uncommon size added by an
    // earlier call goes once another size is chosen.
    m_paperSizes->clear();
    for (const QPageSize::PageSizeId id : {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B5,
                                           QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid}) {
        const QPageSize size(id);
        m_paperSizes->addItem(size.name(), QVariant::fromValue(size));
    }
    // Sizes are matched by their displayed name. One that is not in the list is appended, so that
    // the box can show the paper really in use.
    int index = m_paperSizes->findText(current.name());
    if (index < 0) {
        m_paperSizes->addItem(current.name(), QVariant::fromValue(current));
        index = m_paperSizes->count() - 1;
    }
    m_paperSizes->setCurrentIndex(index);
    m_orientations->setCurrentIndex(m_orientations->findData(int(info.orientation)));
}

void PrintPanel::choosePaper(const QPageSize &size, PrintInfo::Orientation orientation) {
    // The operation comes first: showPaper() reads the print info back from it, and the preview
    // splits the view into pages for the new paper.
    m_operation.setPaper(size, orientation);
    showPaper();
    updatePreview();
}

void PrintPanel::paperChosen() {
    // Either box may have changed, so both are read; the untouched one still holds the operation's
    // current value.
    choosePaper(m_paperSizes->currentData().value<QPageSize>(),
                PrintInfo::Orientation(m_orientations->currentData().toInt()));
}

// Returns the controller as a borrowed pointer, valid as long as the panel keeps it, or null when
// given null.
ViewController *PrintPanel::addAccessoryController(std::unique_ptr<ViewController> controller) {
    if (!controller)
        return nullptr;
    // Taken before the move, which leaves `controller` empty.
    ViewController *added = controller.get();
    m_accessoryControllers.push_back(std::move(controller));
    m_accessories->addWidget(added->view());
    // A controller without this interface is still shown; it just does not refresh the preview by
    // itself.
    if (const auto *accessory = dynamic_cast<const PrintPanelAccessorizing *>(added)) {
        const QMetaObject *meta = added->metaObject();
        // The properties are known only by name at run time, so signal and slot are connected as
        // meta methods. updatePreview() takes no arguments and therefore fits a notify signal with
        // any parameters. The lookup needs it to stay a slot with exactly this signature.
        const QMetaMethod update = metaObject()->method(metaObject()->indexOfMethod("updatePreview()"));
        for (const QString &key : accessory->keyPathsForValuesAffectingPreview()) {
            // An unknown name gives index -1 and an invalid property, which is passed over, as is
            // a property without a notify signal.
            const QMetaProperty property = meta->property(meta->indexOfProperty(key.toLatin1().constData()));
            if (property.isValid() && property.hasNotifySignal())
                connect(added, property.notifySignal(), this, update);
        }
    }
    return added;
}

std::vector<ViewController *> PrintPanel::accessoryControllers() const {
    std::vector<ViewController *> controllers;
    for (const std::unique_ptr<ViewController> &controller : m_accessoryControllers)
        controllers.push_back(controller.get());
    return controllers;
}

void PrintPanel::updatePreview() {
    m_preview->updatePreview();
}

int PrintPanel::previewPageCount() const {
    return m_preview->pageCount();
}

// While a long text is still being split into pages, the count is not shown yet.
void PrintPanel::showPageNumber() {
    const QString page = QLocale().toString(m_preview->currentPage() + 1);
    const int counted = m_preview->countedPages();
    m_pageLabel->setText(m_preview->isCounted()
                             ? LFString(LString("Page %@ of %@"), page, QLocale().toString(counted))
                             : LFString(LString("Page %@"), page));
    m_previousPage->setEnabled(m_preview->currentPage() > 0);
    // While counting goes on, Next stays enabled on the last known page, since another may follow;
    // setCurrentPage() looks for it. With three pages known, page 3 disables Next only once the
    // count is complete.
    m_nextPage->setEnabled(m_preview->currentPage() + 1 < counted || !m_preview->isCounted());
}

void PrintPanel::beginModalForWindow(Window *window) {
    if (window && window->widget()) {
        // Setting a parent would otherwise embed the panel in the window's widget; the Dialog flag
        // keeps it a window of its own.
        setParent(window->widget(), windowFlags() | Qt::Dialog);
        setWindowModality(Qt::WindowModal);
    }
    // Before opening, so that the first page is already found when the panel appears; the
    // remaining pages are counted after open() has returned.
    updatePreview();
    open();
    m_printerButton->setFocus(Qt::OtherFocusReason);
}

void PrintPanel::chooseAndPrint() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_operation.jobTitle());
    QPrintDialog dialog(&printer, this);
    // Cancelling the printer dialog leaves this panel open and unanswered, so the user can still
    // save a PDF or change the paper.
    if (dialog.exec() == QDialog::Accepted)
        printToPrinter(&printer);
}

void PrintPanel::chooseAndSavePDF() {
    QString name = m_operation.jobTitle();
    // A job titled "Report" is offered as Report.pdf in the home directory.
    name = (name.isEmpty() ? LString(QStringLiteral("Untitled")) : name) + QStringLiteral(".pdf");
    const QString path = QFileDialog::getSaveFileName(
        this, LString(QStringLiteral("Save as PDF")), QDir::home().filePath(name),
        LString(QStringLiteral("PDF documents")) + QStringLiteral(" (*.pdf)"));
    // An empty path means the file dialog was cancelled: nothing is written and no warning
    // appears. After a failed save the panel stays open for another try.
    if (!path.isEmpty() && !saveAsPDF(path))
        QMessageBox::warning(this, LString(QStringLiteral("Save as PDF")),
                             LString(QStringLiteral("The PDF could not be saved.")) + u'\n' + path);
}

void PrintPanel::printToPrinter(QPrinter *printer) {
    m_operation.printTo(printer);
    end(true);
}

bool PrintPanel::saveAsPDF(const QString &path) {
    if (!m_operation.writePDF(path))
        return false;
    end(true);
    return true;
}

void PrintPanel::cancel() {
    end(false);
}

// Escape and closing arrive here through QDialog::reject(). The buttons do not: they go to end(),
// which hides the panel without calling done().
void PrintPanel::done(int result) {
    // Escape and the window's close button answer as Cancel does.
    QDialog::done(result);
    if (!m_answered)
        end(false);
}

void PrintPanel::end(bool printed) {
    if (m_answered)
        return;
    // Set before hiding and signalling, so that a receiver of finished() that closes or destroys
    // the panel cannot cause a second answer.
    m_answered = true;
    hide();
    Q_EMIT finished(printed);
}

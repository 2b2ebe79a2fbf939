#include "platform/ui/PrintPanel.h"

#include "platform/core/Localized.h"
#include "platform/ui/PrintOperation.h"
#include "platform/ui/PrintPanelAccessorizing.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QMetaProperty>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

PrintPanel::PrintPanel(PrintOperation &operation)
    : m_operation(operation)
    , m_previewPrinter(std::make_unique<QPrinter>(QPrinter::ScreenResolution)) {
    setWindowTitle(LString(QStringLiteral("Print")));
    auto *columns = new QHBoxLayout(this);
    m_preview = new QPrintPreviewWidget(m_previewPrinter.get(), this);
    m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    m_preview->setZoomMode(QPrintPreviewWidget::FitInView);
    m_preview->setMinimumSize(360, 460);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *printer) { m_operation.printTo(printer); });
    columns->addWidget(m_preview, 1);

    auto *side = new QVBoxLayout;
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
}

PrintPanel::~PrintPanel() {
    // The accessories go before the preview they drive.
    while (!m_accessoryControllers.empty())
        m_accessoryControllers.pop_back();
    if (!m_answered)
        Q_EMIT finished(false);
}

void PrintPanel::setOptions(Options options) {
    m_options = options;
    m_preview->setVisible(options.testFlag(showsPreview));
}

ViewController *PrintPanel::addAccessoryController(std::unique_ptr<ViewController> controller) {
    if (!controller)
        return nullptr;
    ViewController *added = controller.get();
    m_accessoryControllers.push_back(std::move(controller));
    m_accessories->addWidget(added->view());
    if (const auto *accessory = dynamic_cast<const PrintPanelAccessorizing *>(added)) {
        const QMetaObject *meta = added->metaObject();
        const QMetaMethod update = metaObject()->method(metaObject()->indexOfMethod("updatePreview()"));
        for (const QString &key : accessory->keyPathsForValuesAffectingPreview()) {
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

void PrintPanel::beginModalForWindow(Window *window) {
    if (window && window->widget()) {
        setParent(window->widget(), windowFlags() | Qt::Dialog);
        setWindowModality(Qt::WindowModal);
    }
    updatePreview();
    open();
    m_printerButton->setFocus(Qt::OtherFocusReason);
}

void PrintPanel::chooseAndPrint() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_operation.jobTitle());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        printToPrinter(&printer);
}

void PrintPanel::chooseAndSavePDF() {
    QString name = m_operation.jobTitle();
    name = (name.isEmpty() ? LString(QStringLiteral("Untitled")) : name) + QStringLiteral(".pdf");
    const QString path = QFileDialog::getSaveFileName(
        this, LString(QStringLiteral("Save as PDF")), QDir::home().filePath(name),
        LString(QStringLiteral("PDF documents")) + QStringLiteral(" (*.pdf)"));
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

void PrintPanel::done(int result) {
    // Escape and the window's close button answer as Cancel does.
    QDialog::done(result);
    if (!m_answered)
        end(false);
}

void PrintPanel::end(bool printed) {
    if (m_answered)
        return;
    m_answered = true;
    hide();
    Q_EMIT finished(printed);
}

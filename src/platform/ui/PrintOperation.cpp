#include "platform/ui/PrintOperation.h"

#include "platform/ui/PrintPanel.h"
#include "platform/ui/PrintableView.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QScopedValueRollback>
#include <algorithm>
#include <utility>

namespace {

PrintOperation *s_current = nullptr;

std::vector<std::unique_ptr<PrintOperation>> &running() {
    static std::vector<std::unique_ptr<PrintOperation>> operations;
    // Their views and panels are widgets: they go while the application still exists.
    static const QMetaObject::Connection quitting =
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { operations.clear(); });
    return operations;
}

} // namespace

PrintOperation::PrintOperation(std::unique_ptr<PrintableView> view, std::shared_ptr<PrintInfo> printInfo)
    : m_view(std::move(view))
    , m_printInfo(printInfo ? std::move(printInfo) : PrintInfo::shared()) {}

PrintOperation::~PrintOperation() {
    // The panel's accessory may still refer to the view: it goes first.
    m_running = false;
    delete m_panel.data();
}

PrintOperation *PrintOperation::currentOperation() {
    return s_current;
}

QString PrintOperation::jobTitle() const {
    return m_view ? m_view->printJobTitle() : QString();
}

PrintPanel *PrintOperation::printPanel() {
    if (!m_panel)
        m_panel = new PrintPanel(*this);
    return m_panel;
}

std::vector<QRectF> PrintOperation::pageRects() const {
    const PrintInfo &info = *m_printInfo;
    const qreal pageWidth = std::max<qreal>(1, info.paperSize.width() - info.leftMargin - info.rightMargin);
    const qreal pageHeight = std::max<qreal>(1, info.paperSize.height() - info.topMargin - info.bottomMargin);
    const QSizeF size = m_view ? m_view->printableSize() : QSizeF();
    const qreal width = std::min(size.width(), pageWidth);
    std::vector<QRectF> pages;
    qreal top = 0;
    do {
        qreal bottom = std::min(top + pageHeight, size.height());
        if (bottom < size.height()) {
            bottom = std::min(bottom, m_view->adjustPageBottom(top, bottom));
            if (bottom <= top) // a line taller than a page is cut after all
                bottom = top + pageHeight;
        }
        pages.emplace_back(0, top, width, std::max(bottom - top, qreal(0)));
        top = bottom;
    } while (top < size.height());
    return pages;
}

void PrintOperation::printTo(QPrinter *printer) {
    if (!printer || !m_view)
        return;
    const PrintInfo &info = *m_printInfo;
    printer->setFullPage(true);
    printer->setPageLayout(QPageLayout(QPageSize(info.paperSize, QPageSize::Point), QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    printer->setDocName(jobTitle());
    QPainter painter(printer);
    if (!painter.isActive())
        return;
    const qreal scale = printer->resolution() / 72.0;
    const std::vector<QRectF> pages = pageRects();
    const QScopedValueRollback<PrintOperation *> current(s_current, this);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            printer->newPage();
        m_currentPage = int(i) + 1;
        const QRectF &page = pages[i];
        const qreal printableWidth = info.paperSize.width() - info.leftMargin - info.rightMargin;
        const qreal printableHeight = info.paperSize.height() - info.topMargin - info.bottomMargin;
        const qreal x =
            info.leftMargin + (info.horizontallyCentered ? (printableWidth - page.width()) / 2 : 0);
        const qreal y =
            info.topMargin + (info.verticallyCentered ? (printableHeight - page.height()) / 2 : 0);
        painter.save();
        painter.scale(scale, scale);
        painter.translate(x, y);
        painter.translate(-page.topLeft());
        painter.setClipRect(page);
        m_view->drawForPrinting(&painter, page);
        painter.restore();
        painter.save();
        painter.scale(scale, scale);
        m_view->drawPageBorderWithSize(&painter, info.paperSize);
        painter.restore();
    }
    m_currentPage = 0;
}

bool PrintOperation::writePDF(const QString &path, QString *error) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setCreator(QCoreApplication::applicationName());
    printTo(&printer);
    if (printer.printerState() == QPrinter::Error || !QFileInfo::exists(path)) {
        if (error)
            *error = path;
        return false;
    }
    return true;
}

void PrintOperation::runOperationModalForWindow(std::unique_ptr<PrintOperation> operation, Window *window,
                                                Completion completion) {
    if (!operation)
        return;
    PrintOperation *op = operation.get();
    op->m_completion = std::move(completion);
    if (!op->m_showsPrintPanel) {
        QPrinter printer(QPrinter::HighResolution);
        op->printTo(&printer);
        if (op->m_completion)
            op->m_completion(printer.printerState() != QPrinter::Error);
        return;
    }
    op->m_running = true;
    running().push_back(std::move(operation));
    PrintPanel *panel = op->printPanel();
    // A panel that goes with its window before being answered reports itself unprinted.
    connect(panel, &PrintPanel::finished, op, [op](bool printed) { op->finish(printed); });
    panel->beginModalForWindow(window);
}

std::vector<PrintOperation *> PrintOperation::runningOperations() {
    std::vector<PrintOperation *> operations;
    for (const std::unique_ptr<PrintOperation> &operation : running())
        operations.push_back(operation.get());
    return operations;
}

void PrintOperation::finish(bool printed) {
    if (!m_running)
        return;
    m_running = false;
    if (m_completion)
        std::exchange(m_completion, {})(printed);
    auto &operations = running();
    const auto found =
        std::find_if(operations.begin(), operations.end(),
                     [this](const std::unique_ptr<PrintOperation> &op) { return op.get() == this; });
    if (found != operations.end()) {
        // Deleted later: this runs inside the panel's own signal.
        found->release();
        operations.erase(found);
        deleteLater();
    }
}

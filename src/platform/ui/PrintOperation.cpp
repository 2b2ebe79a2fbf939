/*
 * Divides a view into pages and draws them to a printer or PDF file, directly or after a print
 * panel. findPages() lays out pages from the top as they are asked for and keeps them in m_pages
 * until invalidatePagination(); printTo() takes them all and calls drawPage() for each. An
 * operation shown with a panel is owned by running() until finish() has reported the result, and
 * is deleted afterwards from the event loop.
 */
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
#include <limits>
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

// With m_running cleared, a finished() signal from the dying panel makes finish() return at once
// instead of running the completion.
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

void PrintOperation::setPaper(const QPageSize &size, PrintInfo::Orientation orientation) {
    // The print info may be the shared one, and then the new paper applies to the other prints
    // that use it.
    m_printInfo->setPaper(size, orientation);
    if (m_view)
        m_view->printInfoDidChange(*m_printInfo);
    invalidatePagination();
}

PrintPanel *PrintOperation::printPanel() {
    if (!m_panel)
        m_panel = new PrintPanel(*this);
    return m_panel;
}

void PrintOperation::invalidatePagination() {
    m_pages.clear();
    m_paginated = false;
}

// Adds pages until there are count of them or the view ends, going on from the pages already
// found. Answers whether the end was reached.
bool PrintOperation::findPages(std::size_t count) {
    const PrintInfo &info = *m_printInfo;
    // Margins wider than the paper would give a size below zero; at least 1 keeps each page moving
    // down the view.
    const qreal pageWidth = std::max<qreal>(1, info.paperSize.width() - info.leftMargin - info.rightMargin);
    const qreal pageHeight = std::max<qreal>(1, info.paperSize.height() - info.topMargin - info.bottomMargin);
    while (!m_paginated && m_pages.size() < count) {
        const qreal width = m_view ? std::min(m_view->printableWidth(), pageWidth) : 0;
        const qreal top = m_pages.empty() ? 0 : m_pages.back().bottom();
        const qreal proposed = top + pageHeight;
        // More than the page holds: the view goes on after it.
        const qreal reach = m_view ? m_view->printableHeightUpTo(proposed + 1) : 0;
        qreal bottom = std::min(proposed, reach);
        // With A4 and margins of 90 a page takes 842 - 180 = 662. If the view reports 663, it goes
        // on; if it then moves the bottom to 650, the next page is proposed from 650 to 1312. The
        // view can shorten a page but not lengthen it.
        if (reach > proposed) {
            bottom = std::min(bottom, m_view->adjustPageBottom(top, bottom));
            if (bottom <= top) // a line taller than a page is cut after all
                bottom = proposed;
        } else {
            m_paginated = true;
        }
        // An empty view, or none, still gives one page, of height 0.
        m_pages.emplace_back(0, top, width, std::max(bottom - top, qreal(0)));
    }
    return m_paginated;
}

const std::vector<QRectF> &PrintOperation::pageRects() {
    findPages(std::numeric_limits<std::size_t>::max());
    return m_pages;
}

void PrintOperation::printTo(QPrinter *printer) {
    if (!printer || !m_view)
        return;
    const PrintInfo &info = *m_printInfo;
    // The origin is the corner of the paper, since drawPage() adds the margins itself.
    printer->setFullPage(true);
    const QPageLayout::Orientation orientation = info.orientation == PrintInfo::Orientation::landscape
                                                     ? QPageLayout::Landscape
                                                     : QPageLayout::Portrait;
    // QPageLayout turns the page for landscape itself, so it takes the upright size.
    printer->setPageLayout(
        QPageLayout(info.pageSize(), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    printer->setDocName(jobTitle());
    QPainter painter(printer);
    if (!painter.isActive())
        return;
    // Drawing is in points: at 600 dots per inch one point is 600 / 72, about 8.33, device units.
    const qreal scale = printer->resolution() / 72.0;
    // A copy, so that dropping the pagination while a page is drawn does not disturb the loop.
    const std::vector<QRectF> pages = pageRects();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            printer->newPage();
        painter.save();
        painter.scale(scale, scale);
        drawPage(&painter, pages[i], int(i) + 1);
        painter.restore();
    }
}

void PrintOperation::drawPage(QPainter *painter, const QRectF &page, int pageNumber) {
    if (!m_view)
        return;
    const PrintInfo &info = *m_printInfo;
    const QScopedValueRollback<PrintOperation *> current(s_current, this);
    const QScopedValueRollback<int> number(m_currentPage, pageNumber);
    const qreal printableWidth = info.paperSize.width() - info.leftMargin - info.rightMargin;
    const qreal printableHeight = info.paperSize.height() - info.topMargin - info.bottomMargin;
    // With A4 and side margins of 72 the printable width is 451; a page 400 wide starts at 72 +
    // 25.5 = 97.5.
    const qreal x = info.leftMargin + (info.horizontallyCentered ? (printableWidth - page.width()) / 2 : 0);
    const qreal y = info.topMargin + (info.verticallyCentered ? (printableHeight - page.height()) / 2 : 0);
    painter->save();
    painter->translate(x, y);
    painter->translate(-page.topLeft());
    painter->setClipRect(page, Qt::IntersectClip);
    m_view->drawForPrinting(painter, page);
    painter->restore();
    // The border is drawn in paper coordinates, without the shift and clip of the content.
    painter->save();
    m_view->drawPageBorderWithSize(painter, info.paperSize);
    painter->restore();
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
    // Without a panel the operation prints before this call returns and is destroyed with it; it
    // does not enter running().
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
    // Emptied before it is called, so the completion runs once at most.
    if (m_completion)
        std::exchange(m_completion, {})(printed);
    // Searched only now, as the completion may have changed the list.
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

/*
 * Shows a single page of a print operation, scaled to fit, while the rest of the pages are found
 * in the background. The page list belongs to the operation; this widget holds just the index of
 * the page shown. updatePreview() discards the list, finds enough pages for that index and starts
 * a timer, whose ticks run countSome() until the last page is known. pageCount() finishes the
 * count in one go instead.
 */
#include "platform/ui/PrintPageView.h"

#include "platform/ui/PrintOperation.h"

#include <QElapsedTimer>
#include <QPainter>
#include <algorithm>

namespace {
// The share of a turn spent counting pages: typing into the panel stays prompt.
constexpr qint64 countingSliceNanoseconds = 20'000'000;
} // namespace

PrintPageView::PrintPageView(PrintOperation &operation, QWidget *parent)
    : QWidget(parent)
    , m_operation(operation) {
    // A zero interval fires once the pending events are handled, so input gets its turn between
    // two slices.
    m_counting.setInterval(0);
    connect(&m_counting, &QTimer::timeout, this, &PrintPageView::countSome);
}

int PrintPageView::pageCount() {
    const int count = int(m_operation.pageRects().size());
    // The count is complete now, so the timer has nothing left to do; its last signal is sent here
    // instead.
    if (m_counting.isActive()) {
        m_counting.stop();
        Q_EMIT pagesCounted();
    }
    return count;
}

int PrintPageView::countedPages() const {
    return int(m_operation.knownPages().size());
}

bool PrintPageView::isCounted() const {
    return m_operation.isPaginated();
}

void PrintPageView::setCurrentPage(int page) {
    // Index 3 needs four known pages. A negative index asks for one page and is then clamped to 0.
    m_operation.findPages(std::size_t(std::max(page, 0)) + 1);
    const int clamped = std::clamp(page, 0, std::max(0, countedPages() - 1));
    if (clamped == m_current)
        return;
    m_current = clamped;
    update();
    Q_EMIT previewChanged();
}

void PrintPageView::updatePreview() {
    m_operation.invalidatePagination();
    m_operation.findPages(std::size_t(m_current) + 1);
    // Fewer pages may be left than before: index 7 of a view that now has five pages becomes 4.
    m_current = std::clamp(m_current, 0, std::max(0, countedPages() - 1));
    if (!isCounted())
        m_counting.start();
    update();
    Q_EMIT previewChanged();
}

void PrintPageView::countSome() {
    QElapsedTimer slice;
    slice.start();
    // One page per step, so a slice overruns its time by at most the page being found.
    while (!isCounted() && slice.nsecsElapsed() < countingSliceNanoseconds)
        m_operation.findPages(std::size_t(countedPages()) + 1);
    if (isCounted())
        m_counting.stop();
    Q_EMIT pagesCounted();
}

void PrintPageView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const QSizeF paper = m_operation.printInfo().paperSize;
    if (m_current >= countedPages() || paper.isEmpty())
        return;
    const qreal margin = 12;
    // The tighter direction decides: 595 × 842 paper in a 360 × 460 widget gives min(0.565,
    // 0.518), so the height sets the scale.
    const qreal scale =
        std::min((width() - 2 * margin) / paper.width(), (height() - 2 * margin) / paper.height());
    // A widget no more than 24 units wide or high leaves no room between the margins.
    if (scale <= 0)
        return;
    const QSizeF shown = paper * scale;
    const QPointF corner((width() - shown.width()) / 2, (height() - shown.height()) / 2);
    painter.fillRect(QRectF(corner, shown), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(corner);
    painter.scale(scale, scale);
    painter.setClipRect(QRectF(QPointF(0, 0), paper));
    // A copy: drawing may not change the pages, but the list may grow while counting.
    const QRectF page = m_operation.knownPages()[std::size_t(m_current)];
    m_operation.drawPage(&painter, page, m_current + 1);
}

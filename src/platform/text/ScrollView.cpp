/*
 * Keeps the scroll position as a fractional point in document coordinates, with the scroll bars as
 * a rounded and possibly scaled mirror of it. Program scrolling sets the origin and pushes it to
 * the bars; a user moving a bar arrives in scrollContentsBy, which derives the origin from the bar
 * values. m_syncingBars keeps the first path from setting off the second.
 */
#include "platform/text/ScrollView.h"

#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {
// Scroll bars count in ints; beyond this many points one step covers several.
constexpr qreal barLimit = 1 << 30;

// The divisor is a whole number that brings the range under the limit: 3,000,000,000 points give
// 3, so the bar runs to 1,000,000,000.
qreal scaleFor(qreal range) {
    return range > barLimit ? std::ceil(range / barLimit) : 1.0;
}
} // namespace

ScrollView::ScrollView(QWidget *parent)
    : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setBackgroundColor(m_backgroundColor);
}

void ScrollView::setDocumentSize(QSizeF size) {
    if (size == m_documentSize)
        return;
    m_documentSize = size;
    updateScrollBars();
}

QSizeF ScrollView::contentSize() const {
    return QSizeF(viewport()->size());
}

QRectF ScrollView::documentVisibleRect() const {
    return QRectF(m_origin, contentSize());
}

QPointF ScrollView::clamped(QPointF origin) const {
    const QSizeF content = contentSize();
    // A document smaller than the viewport gives 0, not a negative limit, which pins it to the top
    // left and keeps the bounds of std::clamp in order.
    const qreal maxX = std::max<qreal>(0, m_documentSize.width() - content.width());
    const qreal maxY = std::max<qreal>(0, m_documentSize.height() - content.height());
    return {std::clamp<qreal>(origin.x(), 0, maxX), std::clamp<qreal>(origin.y(), 0, maxY)};
}

void ScrollView::scrollToPoint(QPointF origin) {
    const QPointF target = clamped(origin);
    if (target == m_origin)
        return;
    // The origin must be set before the bars, which take their values from it; the hook and the
    // signal come last, so that receivers see both settled.
    m_origin = target;
    updateScrollBars();
    viewport()->update();
    visibleRectDidChange();
    Q_EMIT boundsDidChange();
}

bool ScrollView::scrollRectToVisible(const QRectF &rect) {
    const QRectF visible = documentVisibleRect();
    QPointF origin = visible.topLeft();
    // The far edge is brought in first, then the near edge overrules it. With 0 to 100 visible, a
    // rect from 150 to 180 moves the origin to 80, while one from 150 to 400 does not fit and is
    // shown from its start at 150.
    if (rect.right() > visible.right())
        origin.setX(rect.right() - visible.width());
    if (rect.left() < origin.x() || rect.width() > visible.width())
        origin.setX(rect.left());
    if (rect.bottom() > visible.bottom())
        origin.setY(rect.bottom() - visible.height());
    if (rect.top() < origin.y() || rect.height() > visible.height())
        origin.setY(rect.top());
    const QPointF before = m_origin;
    scrollToPoint(origin);
    // Compared after the move, because clamping can reduce the request to no movement at all.
    return m_origin != before;
}

bool ScrollView::hasVerticalScroller() const {
    return verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

void ScrollView::setHasVerticalScroller(bool has) {
    setVerticalScrollBarPolicy(has ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

bool ScrollView::hasHorizontalScroller() const {
    return horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

void ScrollView::setHasHorizontalScroller(bool has) {
    setHorizontalScrollBarPolicy(has ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ScrollView::setBackgroundColor(const QColor &color) {
    m_backgroundColor = color;
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, color);
    viewport()->setPalette(palette);
    viewport()->update();
}

void ScrollView::scrollContentsBy(int, int) {
    if (m_syncingBars)
        return;
    const QPointF origin(horizontalScrollBar()->value() * m_horizontalScale,
                         verticalScrollBar()->value() * m_verticalScale);
    // The bar's maximum is rounded up, so its last step can lie past the end: a range of 100.4
    // gives a maximum of 101, cut back here to 100.4.
    const QPointF target = clamped(origin);
    if (target == m_origin)
        return;
    m_origin = target;
    viewport()->update();
    visibleRectDidChange();
    Q_EMIT boundsDidChange();
}

void ScrollView::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    const QPointF target = clamped(m_origin);
    if (target != m_origin)
        m_origin = target;
    // Runs even when the origin stayed put, since the visible rectangle has a new size.
    visibleRectDidChange();
    Q_EMIT boundsDidChange();
}

void ScrollView::visibleRectDidChange() {}

void ScrollView::updateScrollBars() {
    const QSizeF content = contentSize();
    const qreal rangeY = std::max<qreal>(0, m_documentSize.height() - content.height());
    const qreal rangeX = std::max<qreal>(0, m_documentSize.width() - content.width());
    m_verticalScale = scaleFor(rangeY);
    m_horizontalScale = scaleFor(rangeX);
    // Setting a range or value can call scrollContentsBy at once, which would replace the exact
    // origin by the bar's rounded one, 10.4 by 10 for example.
    m_syncingBars = true;
    QScrollBar *vertical = verticalScrollBar();
    // The range goes before the value, because a bar confines its value to the range it has at
    // that moment.
    vertical->setRange(0, int(std::ceil(rangeY / m_verticalScale)));
    vertical->setPageStep(std::max(1, int(content.height() / m_verticalScale)));
    // One step is 16 points; at scales above 16 the division would give 0 and the arrows would do
    // nothing, hence the minimum of 1.
    vertical->setSingleStep(std::max(1, int(16 / m_verticalScale)));
    vertical->setValue(int(std::round(m_origin.y() / m_verticalScale)));
    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setRange(0, int(std::ceil(rangeX / m_horizontalScale)));
    horizontal->setPageStep(std::max(1, int(content.width() / m_horizontalScale)));
    horizontal->setSingleStep(std::max(1, int(16 / m_horizontalScale)));
    horizontal->setValue(int(std::round(m_origin.x() / m_horizontalScale)));
    m_syncingBars = false;
}

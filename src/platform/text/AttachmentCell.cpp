/*
 * Measures the image in device-independent units, adds the insets, and paints the image into
 * whatever frame it is given with those insets taken off again.
 */
#include "platform/text/AttachmentCell.h"

#include <QPainter>
#include <algorithm>

QRectF AttachmentCell::cellFrameForTextContainer(TextContainer *, QRectF, QPointF, qint64) {
    qreal width = m_image.isNull() ? 0 : m_image.width() / m_image.devicePixelRatio();
    const qreal height = m_image.isNull() ? 0 : m_image.height() / m_image.devicePixelRatio();
    width += 2 * m_horizontalInset;
    if (m_maxWidth > 0)
        width = std::min(width, m_maxWidth);
    // The negative top stands the cell on the baseline: 200 by 100 pixels at ratio 2 with insets
    // of 3 give (0, -50, 106, 50).
    return {0, -height, width, height};
}

void AttachmentCell::drawWithFrame(QPainter *painter, QRectF cellFrame, QWidget *, qint64, LayoutManager *) {
    if (!painter)
        return;
    if (m_backgroundColor.isValid())
        painter->fillRect(cellFrame, m_backgroundColor);
    if (!m_image.isNull())
        painter->drawImage(cellFrame.adjusted(m_horizontalInset, 0, -m_horizontalInset, 0), m_image);
}

bool AttachmentCell::wantsToTrackMouseForEvent(QMouseEvent *, QRectF, QWidget *, qint64) {
    return false;
}

bool AttachmentCell::trackMouse(QMouseEvent *, QRectF, QWidget *, qint64, bool) {
    return false;
}

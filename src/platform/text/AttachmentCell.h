#pragma once

#include <QColor>
#include <QImage>

// The cell of a text attachment: what the layout measures and draws in place of the attachment's
// character. This base keeps the appearance values; drawing and mouse tracking belong to subclasses.
class AttachmentCell {
public:
    // An image cell; a null image draws nothing of its own.
    explicit AttachmentCell(QImage image = {})
        : m_image(std::move(image)) {}
    virtual ~AttachmentCell() = default;

    const QImage &image() const noexcept { return m_image; }

    // Space kept free at the left and right of the cell's content, in points.
    qreal horizontalInset() const noexcept { return m_horizontalInset; }
    void setHorizontalInset(qreal inset) noexcept { m_horizontalInset = inset; }
    // The widest the cell may be, in points; 0 for no limit.
    qreal maxWidth() const noexcept { return m_maxWidth; }
    void setMaxWidth(qreal width) noexcept { m_maxWidth = width; }
    // The fill behind the content; invalid for none.
    const QColor &backgroundColor() const noexcept { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color) { m_backgroundColor = color; }

private:
    QImage m_image;
    qreal m_horizontalInset = 0;
    qreal m_maxWidth = 0;
    QColor m_backgroundColor;
};

#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

class LayoutManager;
class QMouseEvent;
class QPainter;
class QWidget;
class TextContainer;

// The cell of a text attachment: what the layout measures and draws in place of the attachment's
// character. This base keeps the appearance values and shows its image; subclasses change the frame,
// the drawing and the mouse tracking.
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

    // The cell's frame for a line fragment the typesetter proposes, its origin relative to the glyph's
    // position on the baseline, y down: (0, -baseline offset) puts the cell's top at the fragment's
    // top. The base frame is the image's size plus the insets (at most maxWidth), standing on the
    // baseline. Called while the text container's layout manager lays the line out.
    virtual QRectF cellFrameForTextContainer(TextContainer *container, QRectF proposedLineFragment,
                                             QPointF glyphPosition, qint64 characterIndex);
    // Draws the cell in frame (the painter's coordinates); view and layoutManager may be null (printing,
    // images). The base fills the background colour and draws the image inside the insets.
    virtual void drawWithFrame(QPainter *painter, QRectF cellFrame, QWidget *controlView,
                               qint64 characterIndex, LayoutManager *layoutManager);
    // Whether the cell takes a mouse press in its frame (view coordinates); the base takes none.
    virtual bool wantsToTrackMouseForEvent(QMouseEvent *event, QRectF cellFrame, QWidget *controlView,
                                           qint64 characterIndex);
    // Handles a press the cell wanted; true when the click was the cell's. The base handles none.
    virtual bool trackMouse(QMouseEvent *event, QRectF cellFrame, QWidget *controlView, qint64 characterIndex,
                            bool untilMouseUp);

private:
    QImage m_image;
    qreal m_horizontalInset = 0;
    qreal m_maxWidth = 0;
    QColor m_backgroundColor;
};

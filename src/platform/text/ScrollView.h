#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QRectF>
#include <QSizeF>

// A scroll area over a virtual document frame. The document is never a widget of its own size
// (a long text is taller than any widget may be): it is a size in points, and the viewport shows
// documentVisibleRect() of it. Positions are doubles; the scroll bars, which count in ints, are
// scaled when the document is larger than they can count.
class ScrollView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ScrollView(QWidget *parent = nullptr);

    // The frame of the document view: its size, in points.
    QSizeF documentSize() const noexcept { return m_documentSize; }
    void setDocumentSize(QSizeF size);
    // The size of the visible area, the viewport's.
    QSizeF contentSize() const;
    // The part of the document that is shown, in document coordinates.
    QRectF documentVisibleRect() const;
    // Scrolls so that origin is the top left of the visible rect, clamped to the document.
    void scrollToPoint(QPointF origin);
    // Scrolls as little as needed to show rect (its top left first when it does not fit); true when
    // it scrolled.
    bool scrollRectToVisible(const QRectF &rect);

    bool hasVerticalScroller() const;
    void setHasVerticalScroller(bool has);
    bool hasHorizontalScroller() const;
    void setHasHorizontalScroller(bool has);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);

Q_SIGNALS:
    // The visible rect moved or changed size.
    void boundsDidChange();

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    // Called after every change of the visible rect, before boundsDidChange.
    virtual void visibleRectDidChange();

private:
    void updateScrollBars();
    QPointF clamped(QPointF origin) const;

    QSizeF m_documentSize;
    QPointF m_origin;
    qreal m_verticalScale = 1;
    qreal m_horizontalScale = 1;
    bool m_syncingBars = false;
    QColor m_backgroundColor = Qt::white;
};

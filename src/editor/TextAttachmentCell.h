#pragma once

#include "platform/text/AttachmentCell.h"

namespace Editor {

// The fold placeholder: a small yellow rounded box with three dots, as tall as its line and at most
// maxWidth wide. A single click in its hit area (where a disclosure triangle would sit) unfolds the
// fold it stands for.
class TextAttachmentCell : public AttachmentCell {
public:
    TextAttachmentCell();

    // The size of the disclosure triangle whose place is the hit area; only its size is used.
    static QSizeF disclosureTriangleSize();
    // The hit area in a cell frame: 4 points from its left edge, vertically centred.
    static QRectF boundingRectForDisclosureTriangleInFrame(QRectF frame);

    // As wide as the line fragment plus the triangle and 8 points, at most maxWidth (line fragments
    // are as wide as the container, so almost always maxWidth); as tall as the proposed fragment,
    // its top at the fragment's top. Measured from the container and the font at the fold, not by
    // a layout of its own, so nothing stays attached to the storage.
    QRectF cellFrameForTextContainer(TextContainer *container, QRectF proposedLineFragment,
                                     QPointF glyphPosition, qint64 characterIndex) override;
    void drawWithFrame(QPainter *painter, QRectF cellFrame, QWidget *controlView, qint64 characterIndex,
                       ::LayoutManager *layoutManager) override;
    // Frames and the event's position are in the view's document coordinates.
    bool wantsToTrackMouseForEvent(QMouseEvent *event, QRectF cellFrame, QWidget *controlView,
                                   qint64 characterIndex) override;
    // Unfolds through the editor's text view when the press lies in the hit area; returns at once.
    bool trackMouse(QMouseEvent *event, QRectF cellFrame, QWidget *controlView, qint64 characterIndex,
                    bool untilMouseUp) override;

    // Gives the process's fold attachment this cell; idempotent.
    static void install();
};

} // namespace Editor

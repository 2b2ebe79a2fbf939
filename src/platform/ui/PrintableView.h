#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;
struct PrintInfo;

// A view a print operation can print: it is laid out for the paper it is given, split into pages
// by the operation and drawn page by page into the printer's paint device. Coordinates are the
// view's own points, y down.
class PrintableView {
public:
    virtual ~PrintableView() = default;

    // The width of the view as it prints.
    virtual qreal printableWidth() = 0;
    // The view's height when it is less than `y`, else `y` or more: laid out only as far as it
    // takes to tell, so that pages can be found one after another.
    virtual qreal printableHeightUpTo(qreal y) = 0;
    // Draws `rect` of the view; the painter is in view coordinates and clipped to `rect`.
    virtual void drawForPrinting(QPainter *painter, const QRectF &rect) = 0;
    // Drawn over each page after its part of the view; the painter is in page coordinates (points,
    // origin at the paper's top left) and `pageSize` is the paper's size.
    virtual void drawPageBorderWithSize(QPainter *painter, QSizeF pageSize) = 0;
    // The title of the print job.
    virtual QString printJobTitle() const = 0;
    // The paper or its orientation changed: the view lays itself out for the new page size.
    virtual void printInfoDidChange(const PrintInfo &info) { (void)info; }
    // Where a page that begins at `top` ends when it could end at `proposedBottom` (which lies
    // before the end of the view): a text view moves it up so no line is cut. At most proposedBottom.
    virtual qreal adjustPageBottom(qreal top, qreal proposedBottom) {
        (void)top;
        return proposedBottom;
    }
};

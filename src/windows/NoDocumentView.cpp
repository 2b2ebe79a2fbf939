/*
 * Paints one centred line of text: the string, font and colour are built once, and each paint
 * measures them anew and works out the position from the current size.
 */
#include "windows/NoDocumentView.h"

#include "platform/core/Localized.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

NoDocumentView::NoDocumentView(QWidget *parent)
    : QWidget(parent) {}

const NoDocumentView::AttributedString &NoDocumentView::attributedString() {
    static const AttributedString text = [] {
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setPixelSize(20);
        font.setBold(true);
        return AttributedString{LString(QStringLiteral("No Document")), font, QColor::fromRgbF(0, 0, 0, 0.4)};
    }();
    return text;
}

void NoDocumentView::paintEvent(QPaintEvent *event) {
    QWidget::paintEvent(event);
    const AttributedString &text = attributedString();
    const QFontMetricsF metrics(text.font);
    const QSizeF size(metrics.horizontalAdvance(text.string), metrics.height());
    // Centred in the view's own coordinates: a view narrower than the text starts it left of 0.
    const QPointF origin(width() * 0.5 - size.width() * 0.5, height() * 0.5 - size.height() * 0.5);
    QPainter painter(this);
    painter.setFont(text.font);
    painter.setPen(text.color);
    // Drawing at a point takes the baseline, while `origin` is the top-left corner of the text
    // box: with height 24 and ascent 19 in a view 100 high, the box starts at 38 and the baseline
    // lies at 57.
    painter.drawText(origin + QPointF(0, metrics.ascent()), text.string);
}

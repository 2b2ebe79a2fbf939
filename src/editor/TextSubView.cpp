#include "editor/TextSubView.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

TextSubView::TextSubView(QWidget *parent)
    : QWidget(parent) {}

QColor TextSubView::backgroundColor() {
    static const QColor color = QApplication::palette().color(QPalette::Window);
    return color;
}

QColor TextSubView::lineColor() {
    static const QColor color(Qt::lightGray);
    return color;
}

// Fills only what needs painting, but the rule always spans the whole top edge (row 0).
void TextSubView::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), backgroundColor());
    painter.setPen(QPen(lineColor(), 1));
    painter.drawLine(QPointF(rect().left(), 0.5), QPointF(rect().right() + 1, 0.5));
}

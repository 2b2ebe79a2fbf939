#pragma once

#include "platform/core/Range.h"

#include <QPointF>
#include <QRectF>
#include <QString>

// String forms of ranges, points and rectangles as the platform writes them ("{1, 2}",
// "{3.5, 7}", "{{x, y}, {w, h}}"). Reading is tolerant: it takes the numbers in the order they
// appear, ignoring everything else, and a missing number reads as 0. A range with a negative
// number, or whose end would not fit in 64 bits, reads as the zero range.
QString stringFromRange(Range range);
Range rangeFromString(const QString &string);
QString stringFromPoint(QPointF point);
QPointF pointFromString(const QString &string);
QString stringFromRect(const QRectF &rect);
QRectF rectFromString(const QString &string);

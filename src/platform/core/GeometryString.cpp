#include "platform/core/GeometryString.h"

#include <QLocale>
#include <QRegularExpression>
#include <QVector>
#include <cmath>

namespace {
// Whole numbers in plain digits (window frames), others in the shortest form that reads back exactly.
QString number(double value) {
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString pair(const QString &first, const QString &second) {
    return QStringLiteral("{%1, %2}").arg(first, second);
}

// The first `count` numbers of `string` as text; missing ones are "0".
QVector<QString> numbers(const QString &string, int count, const QRegularExpression &pattern) {
    QVector<QString> found(count, QStringLiteral("0"));
    auto matches = pattern.globalMatch(string);
    for (int i = 0; i < count && matches.hasNext(); ++i)
        found[i] = matches.next().captured(0);
    return found;
}

QVector<QString> reals(const QString &string, int count) {
    static const QRegularExpression real(QStringLiteral("[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?"));
    return numbers(string, count, real);
}
} // namespace

QString stringFromRange(Range range) {
    return pair(QString::number(range.location), QString::number(range.length));
}

Range rangeFromString(const QString &string) {
    static const QRegularExpression integer(QStringLiteral("[-+]?\\d+"));
    const QVector<QString> values = numbers(string, 2, integer);
    bool locationOk = false;
    bool lengthOk = false;
    const qint64 location = values[0].toLongLong(&locationOk);
    const qint64 length = values[1].toLongLong(&lengthOk);
    // Outside input (restored state): a range must have a representable end, so that no caller's
    // arithmetic on it overflows.
    if (!locationOk || !lengthOk || location < 0 || length < 0 || length > Range::notFound - location)
        return {};
    return {location, length};
}

QString stringFromPoint(QPointF point) {
    return pair(number(point.x()), number(point.y()));
}

QPointF pointFromString(const QString &string) {
    const QVector<QString> values = reals(string, 2);
    return {values[0].toDouble(), values[1].toDouble()};
}

QString stringFromRect(const QRectF &rect) {
    return pair(stringFromPoint(rect.topLeft()), pair(number(rect.width()), number(rect.height())));
}

QRectF rectFromString(const QString &string) {
    const QVector<QString> values = reals(string, 4);
    return {values[0].toDouble(), values[1].toDouble(), values[2].toDouble(), values[3].toDouble()};
}

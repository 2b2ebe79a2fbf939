/*
 * Converts between the paper as it lies for printing and the upright page size that Qt names, in
 * points.
 */
#include "platform/ui/PrintInfo.h"

#include <QLocale>
#include <QPageSize>

QSizeF PrintInfo::defaultPaperSize() {
    const bool us = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageSize(us ? QPageSize::Letter : QPageSize::A4).size(QPageSize::Point);
}

const std::shared_ptr<PrintInfo> &PrintInfo::shared() {
    static const std::shared_ptr<PrintInfo> info = std::make_shared<PrintInfo>();
    return info;
}

void PrintInfo::setPaper(const QPageSize &size, Orientation newOrientation) {
    const QSizeF upright = size.size(QPageSize::Point);
    orientation = newOrientation;
    // A4 is 595 by 842 upright, so landscape stores 842 by 595; pageSize() turns it back before
    // matching.
    paperSize = orientation == Orientation::landscape ? upright.transposed() : upright;
}

QPageSize PrintInfo::pageSize() const {
    const QSizeF upright = orientation == Orientation::landscape ? paperSize.transposed() : paperSize;
    return QPageSize(upright, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
}

#pragma once

#include <QSizeF>
#include <memory>

// How pages are laid out for printing, in points: the paper, the four margins, whether the printed
// area is centred on the page, and how a view larger than a page is split. Main thread only.
struct PrintInfo {
    enum class Pagination { automatic = 0, fit = 1, clip = 2 };

    // Letter where the locale measures in US units, A4 elsewhere.
    static QSizeF defaultPaperSize();
    // The application's print info, made on first use; every print shares it unless given another.
    static const std::shared_ptr<PrintInfo> &shared();

    QSizeF paperSize = defaultPaperSize();
    double leftMargin = 72;
    double rightMargin = 72;
    double topMargin = 90;
    double bottomMargin = 90;
    bool horizontallyCentered = true;
    bool verticallyCentered = true;
    Pagination horizontalPagination = Pagination::clip;
    Pagination verticalPagination = Pagination::automatic;
};

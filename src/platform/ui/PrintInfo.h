#pragma once

#include <QPageSize>
#include <QSizeF>
#include <memory>

// How pages are laid out for printing, in points: the paper, the four margins, whether the printed
// area is centred on the page, and how a view larger than a page is split. Main thread only.
struct PrintInfo {
    enum class Pagination { automatic = 0, fit = 1, clip = 2 };
    enum class Orientation { portrait = 0, landscape = 1 };

    // Letter where the locale measures in US units, A4 elsewhere.
    static QSizeF defaultPaperSize();
    // The application's print info, made on first use; every print shares it unless given another.
    static const std::shared_ptr<PrintInfo> &shared();

    // The paper named by `size`, lying as `orientation` says.
    void setPaper(const QPageSize &size, Orientation orientation);
    // The paper's standard size (upright), as near to paperSize as one is.
    QPageSize pageSize() const;

    // As the paper lies for printing: wider than high in landscape.
    QSizeF paperSize = defaultPaperSize();
    Orientation orientation = Orientation::portrait;
    double leftMargin = 72;
    double rightMargin = 72;
    double topMargin = 90;
    double bottomMargin = 90;
    bool horizontallyCentered = true;
    bool verticallyCentered = true;
    Pagination horizontalPagination = Pagination::clip;
    Pagination verticalPagination = Pagination::automatic;
};

#pragma once

#include "platform/ui/PrintInfo.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class PrintPanel;
class PrintableView;
class QPagedPaintDevice;
class QPainter;
class QPrinter;
class Window;

// Prints one view with one print info: splits the view into pages (one column as wide as the
// printable area allows; vertically at the view's chosen page ends) and draws each page, margins
// and page border included, into a printer or a PDF file. Running it shows the print panel first,
// where the user prints, saves a PDF or cancels. Owns the view. Main thread only.
class PrintOperation final : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(bool printed)>;

    PrintOperation(std::unique_ptr<PrintableView> view, std::shared_ptr<PrintInfo> printInfo);
    ~PrintOperation() override;

    // The operation drawing a page at the moment, or none.
    static PrintOperation *currentOperation();
    // The page being drawn, from 1; 0 outside drawing.
    int currentPage() const noexcept { return m_currentPage; }

    PrintableView *view() const { return m_view.get(); }
    const PrintInfo &printInfo() const { return *m_printInfo; }
    // Prints on other paper from now on; the view lays itself out for it again.
    void setPaper(const QPageSize &size, PrintInfo::Orientation orientation);
    QString jobTitle() const;

    bool showsPrintPanel() const noexcept { return m_showsPrintPanel; }
    void setShowsPrintPanel(bool shows) noexcept { m_showsPrintPanel = shows; }
    // Made on first use, kept until the operation goes (or the window it was shown on closes).
    PrintPanel *printPanel();

    // The part of the view each page prints, in view coordinates; at least one page. Pages are
    // found one after another and kept until the view or the paper changes (invalidatePagination).
    const std::vector<QRectF> &pageRects();
    // Finds pages until `count` are known or the last one is; true once it is. The pages found
    // so far are the first of pageRects() (knownPages).
    bool findPages(std::size_t count);
    const std::vector<QRectF> &knownPages() const noexcept { return m_pages; }
    bool isPaginated() const noexcept { return m_paginated; }
    void invalidatePagination();
    // Sets the printer's paper from the print info and draws every page into it.
    void printTo(QPrinter *printer);
    // Draws the page that prints `page` of the view (one of pageRects(), numbered from 1) as
    // printTo does: the painter is in points with the paper's top left at its origin.
    void drawPage(QPainter *painter, const QRectF &page, int pageNumber);
    // The same pages as a PDF file; false (with the reason) when it cannot be written.
    bool writePDF(const QString &path, QString *error = nullptr);

    // Shows the print panel window-modal on `window` (or alone without one) and keeps the
    // operation until the panel is answered or its window goes; the completion then gets whether
    // pages were printed or saved. Without the panel it prints to the default printer at once.
    static void runOperationModalForWindow(std::unique_ptr<PrintOperation> operation, Window *window,
                                           Completion completion);
    // The operations whose panel is open, oldest first.
    static std::vector<PrintOperation *> runningOperations();

private:
    void finish(bool printed);

    std::unique_ptr<PrintableView> m_view;
    std::shared_ptr<PrintInfo> m_printInfo;
    bool m_showsPrintPanel = true;
    QPointer<PrintPanel> m_panel;
    int m_currentPage = 0;
    std::vector<QRectF> m_pages;
    bool m_paginated = false;
    Completion m_completion;
    bool m_running = false;
};

#pragma once

#include <QTimer>
#include <QWidget>

class PrintOperation;

// The print panel's preview: one page of an operation at a time, drawn as it prints and scaled to
// fit, on demand; pages are never recorded, so a document of any length costs one page to show.
// The first page shows as soon as it is found; the others are counted in slices of the main
// thread's turns, so that the panel answers while a long text is split into pages.
class PrintPageView final : public QWidget {
    Q_OBJECT

public:
    PrintPageView(PrintOperation &operation, QWidget *parent = nullptr);

    // Every page, counted now if they are not yet.
    int pageCount();
    // The pages counted so far, and whether that is all of them.
    int countedPages() const;
    bool isCounted() const;
    // The page shown, from 0.
    int currentPage() const noexcept { return m_current; }
    void setCurrentPage(int page);

public Q_SLOTS:
    // Splits the operation's view into pages again (its text, settings or paper changed) and
    // draws the page shown, the same page number where it still exists.
    void updatePreview();

Q_SIGNALS:
    // After each updatePreview and change of the page shown.
    void previewChanged();
    // More pages were counted.
    void pagesCounted();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void countSome();

    PrintOperation &m_operation;
    QTimer m_counting;
    int m_current = 0;
};

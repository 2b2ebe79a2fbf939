#pragma once

#include "documents/Document.h"
#include "documents/PrintTextViewRole.h"
#include "pavisk/BasicTextView.h"

#include <QPointer>
#include <QRectF>
#include <QVariantMap>
#include <vector>

class PrintDateFormatter;
class Syntax;

// What a document prints: its text (or the whole lines of its selection), shared with the editor
// rather than copied, in the print font, black on white or in the editor's syntax colours (darkened
// where they would be too pale on paper), with an optional column of line numbers
// and an optional header line on every page, in the band below the text that the print info's
// bottom margin keeps for it. Bound to the document whose print operation made it: switching
// documents while the print panel is open does not change what prints, and a document that closes
// leaves the copy as it was. Never shown on screen; the print panel's preview draws its pages.
class PrintTextView final : public BasicTextView, public PrintTextViewRole {
    Q_OBJECT

public:
    // How the copy gets the editor's syntax colours.
    enum class Coloring {
        // Asks the document's syntax object to colour the whole document first.
        request,
        // Takes the colours as they are: the syntax object has just finished colouring.
        asTheyAre,
    };

    // `frame`: the text area of the page; the view is one left margin narrower.
    PrintTextView(const QRectF &frame, Documents::Document *document);
    ~PrintTextView() override;

    static const PrintDateFormatter &printDateFormatter();

    Documents::Document *document() const { return m_document; }
    QRectF frame() const { return m_frame; }
    // Where the lines of the document's whole text begin, as the last setUpView found them; an
    // empty last line after a final line break has none.
    const std::vector<qint64> &lineStartIndexes() const { return m_lineStartIndexes; }
    // How line numbers are measured and drawn.
    const QVariantMap &textAttributes() const { return m_textAttributes; }
    // The number of the first printed line, and where the printed lines begin in this view's text:
    // exactly the lines that print are numbered.
    qint64 firstLineNumber() const noexcept { return m_firstLineNumber; }
    const std::vector<qint64> &numberedLineStarts() const { return m_numberedLineStarts; }

    // Rebuilds the copy from the document and the print settings; nothing without the document's
    // editor text view. The editor keeps its looks and its layout.
    void setUpView(Coloring coloring = Coloring::request);
    // The gutter width for `view`'s line count.
    qreal lineNumberThickness(const BasicTextView *view) const;

    QString printJobTitle() const override;
    qreal printableWidth() override;
    qreal printableHeightUpTo(qreal y) override;
    void drawForPrinting(QPainter *painter, const QRectF &rect) override;
    void drawPageBorderWithSize(QPainter *painter, QSizeF pageSize) override;
    qreal adjustPageBottom(qreal top, qreal proposedBottom) override;
    // Lays the text out again for the page of the new paper.
    void printInfoDidChange(const PrintInfo &info) override;

    // The header line of a page, as drawn.
    QString headerText(int pageNumber) const;

protected:
    // Draws the line numbers of the lines that meet `dirtyRect`.
    void drawRect(QPainter *painter, const QRectF &dirtyRect) override;

private:
    BasicTextView *editorTextView() const;
    // One left margin narrower than the page's text area.
    void narrowFrame(const PrintInfo &info);
    void copyColors(BasicTextView *editor, qint64 start, qint64 length);

    QRectF m_frame;
    QPointer<Documents::Document> m_document;
    std::vector<qint64> m_lineStartIndexes;
    QVariantMap m_textAttributes;
    qint64 m_firstLineNumber = 1;
    std::vector<qint64> m_numberedLineStarts;
    qreal m_gutterWidth = 0;
    // The syntax object asked to colour the whole document, told to colour only what its editor
    // shows again when this view goes.
    QPointer<Syntax> m_wholeDocumentColoring;
};

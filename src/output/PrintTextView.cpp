/*
 * Builds the copy of a document's text that goes on paper, says where its pages end and paints
 * them. setUpView takes the editor's text, picks the printed lines, notes their starts and first
 * number, and copies the colours; the drawing methods read what it left in the members, so a
 * changed setting shows only after another setUpView. Offsets in the copy count from the first
 * printed character, not from the start of the document, and both copyColors and the line numbers
 * depend on that.
 */
#include "output/PrintTextView.h"

#include "app/AppPrefs.h"
#include "documents/Document.h"
#include "documents/DocumentPane.h"
#include "output/PrintDateFormatter.h"
#include "pavisk/Attributes.h"
#include "pavisk/Defaults.h"
#include "pavisk/Prefs.h"
#include "pavisk/PrefsForms.h"
#include "platform/core/UserAccount.h"
#include "platform/text/AttributeName.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextEditingGuard.h"
#include "platform/text/TextSnapshot.h"
#include "platform/text/TextStorageBase.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/PrintOperation.h"
#include "vintrel/Syntax.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QString headerSeparator = QStringLiteral("  \u2022  ");
// The platform's dark grey (a third of white).
const QColor lineNumberColor = QColor::fromRgbF(1.0 / 3, 1.0 / 3, 1.0 / 3);
constexpr qreal unnumberedPadding = 5;

// When Menlo cannot be had, the general system font at 9 pixels stands in, so measuring and
// drawing the numbers have a font either way.
QFont lineNumberFont() {
    if (std::optional<QFont> font = Prefs::namedFont(QStringLiteral("Menlo"), 9))
        return *font;
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(9);
    return font;
}

// Where the lines of `range` of `text` begin, counted from the range's start; an empty last line
// after a final line break has no entry. Walks the text's pieces, never copying it.
std::vector<qint64> lineStarts(const TextSnapshot &text, Range range) {
    std::vector<qint64> starts;
    // For "ab\ncd\n" the starts are 0 and 3: after the second break `start` is 6, the range's end,
    // and the loop stops without an entry for the empty last line.
    for (qint64 start = range.location; start < range.end();) {
        starts.push_back(start - range.location);
        const qint64 terminator = text.nextLineTerminator(start);
        if (terminator >= range.end())
            break;
        start = terminator + text.terminatorLength(terminator);
    }
    return starts;
}

// The colour made dark enough to read on white paper (a contrast of 4.5 to 1, the usual bound for
// text), its hue kept: a dark screen theme's pale colours would print nearly invisible.
QColor printableOnWhite(const QColor &color) {
    const auto linear = [](qreal c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const auto encoded = [](qreal c) {
        return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    };
    const QColor rgb = color.toRgb();
    const qreal r = linear(rgb.redF()), g = linear(rgb.greenF()), b = linear(rgb.blueF());
    const qreal luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    // (1 + 0.05) / (luminance + 0.05) >= 4.5, aimed a little darker for the colour's rounding.
    constexpr qreal darkest = 1.05 / 4.6 - 0.05;
    if (luminance <= darkest)
        return color;
    // Scaling in linear light keeps the ratios of the channels, and with them the hue. Pure yellow
    // has luminance 0.928, so the scale is about 0.19 and red and green come out near 0.48. Black
    // cannot reach this division, as it returned above.
    const qreal scale = darkest / luminance;
    return QColor::fromRgbF(encoded(r * scale), encoded(g * scale), encoded(b * scale), rgb.alphaF());
}

// Gives 1 for 0 to 9, 2 for 10 to 99 and so on, so an empty text still gets a gutter one digit
// wide.
int decimalDigits(qint64 count) {
    int digits = 1;
    for (qint64 n = count; n >= 10; n /= 10)
        ++digits;
    return digits;
}

} // namespace

PrintTextView::PrintTextView(const QRectF &frame, Documents::Document *document)
    : m_frame(frame)
    , m_document(document)
    , m_textAttributes(Attributes::font(lineNumberFont(), lineNumberColor)) {
    setEditable(false);
    setTextColor(Qt::black);
    // Page breaks need the exact height of everything above them.
    layoutManager()->setAllowsNonContiguousLayout(false);
    textContainer()->setWidthTracksTextView(false);
    if (m_document)
        narrowFrame(*m_document->printInfo());
    // The height is unlimited because pages are cut from one long column. The width is held at 1
    // or more, since wide margins could bring it to zero or below.
    textContainer()->setSize(QSizeF(std::max<qreal>(1, m_frame.width()), TextContainer::unlimitedWidth));
    if (m_document)
        setUpView();
}

void PrintTextView::narrowFrame(const PrintInfo &info) {
    m_frame.setWidth(m_frame.width() - info.leftMargin);
}

void PrintTextView::printInfoDidChange(const PrintInfo &info) {
    // The frame is worked out afresh from the print info before it is narrowed. Narrowing the old
    // frame instead would take off another left margin at every call, and setUpView calls this
    // each time.
    m_frame = frameForPrintInfo(info);
    narrowFrame(info);
    textContainer()->setSize(QSizeF(std::max<qreal>(1, m_frame.width()), TextContainer::unlimitedWidth));
    update();
}

PrintTextView::~PrintTextView() {
    // Only a setUpView that asked for whole-document colouring sets this pointer, so a view that
    // just took the colours as they were leaves the syntax object alone.
    if (m_wholeDocumentColoring)
        m_wholeDocumentColoring->recolorPage(false);
}

const PrintDateFormatter &PrintTextView::printDateFormatter() {
    // Made at the first use and shared by all printed views, so it keeps the default locale of
    // that moment.
    static const PrintDateFormatter formatter;
    return formatter;
}

BasicTextView *PrintTextView::editorTextView() const {
    DocumentPane *pane = m_document ? m_document->textViewController() : nullptr;
    return pane ? pane->textView() : nullptr;
}

qreal PrintTextView::lineNumberThickness(const BasicTextView *view) const {
    const QFontMetricsF metrics(m_textAttributes.value(AttributeName::font).value<QFont>());
    const qint64 lines = view ? view->numberOfLines() : 0;
    // The widest number sets the width: 1000 lines take four digits, and with digits 6 wide the
    // gutter is 32. Of the extra 8, drawRect leaves 5 to the right of a label, and about 3 remain
    // on its left.
    return std::ceil(decimalDigits(lines) * metrics.horizontalAdvance(QLatin1Char('0')) + 8);
}

void PrintTextView::setUpView(Coloring coloring) {
    BasicTextView *editor = editorTextView();
    TextStorageBase *storage = textStorage();
    if (!editor || !storage || !textContainer() || !layoutManager())
        return;
    // The header setting decides the bottom margin, so the page may have changed.
    printInfoDidChange(*m_document->printInfo());

    // The document's text is shared, not copied: printing a long text costs its layout only.
    const TextSnapshot text = editor->textStorage()->string().snapshot();
    const qint64 length = text.length();

    const QFont font = Prefs::font(Defaults().stringForKey(Prefs::Print::font));
    setFont(font);

    // These starts cover the whole text even when a selection prints, because the number of the
    // first printed line is looked up in them below.
    m_lineStartIndexes = lineStarts(text, Range(0, length));

    const bool numbered = Defaults().boolForKey(Prefs::Print::lineNumbers);
    m_gutterWidth = lineNumberThickness(editor);
    // The numbers stand in the container's line padding, so the text has to begin at least a
    // gutter's width in.
    textContainer()->setLineFragmentPadding(numbered ? m_gutterWidth : unnumberedPadding);

    // The whole lines that hold a selected character; those print and those are numbered.
    Range printed(0, length);
    const Range selection = editor->selectedRange();
    // A bare insertion point has length 0 and prints the whole document, even with the selection
    // setting on.
    if (Defaults().boolForKey(Prefs::Print::onlySelection) && selection.length > 0)
        printed = text.lineRangeForRange(selection.intersection(Range(0, length)));
    setString(printed.length == length ? text : text.slice(printed));
    m_firstLineNumber =
        std::upper_bound(m_lineStartIndexes.begin(), m_lineStartIndexes.end(), printed.location) -
        m_lineStartIndexes.begin();
    // An empty text has no starts and would count 0.
    m_firstLineNumber = std::max<qint64>(m_firstLineNumber, 1);
    m_numberedLineStarts = lineStarts(text, printed);

    Syntax *syntax = m_document->syntax();
    if (syntax && editor->layoutManager() && Defaults().boolForKey(Prefs::showSyntaxColors) &&
        Defaults().boolForKey(Prefs::Print::syntaxColours)) {
        if (coloring == Coloring::request) {
            // The request is followed at once by a copy of the colours present now. Colours that
            // are finished later arrive through PrintViewController::coloringCompleted, which runs
            // setUpView again with asTheyAre.
            syntax->recolorPage(false, true);
            m_wholeDocumentColoring = syntax;
        }
        copyColors(editor, printed.location, printed.length);
    } else {
        storage->setAttributes(AttributeDictionary({{AttributeName::foregroundColor, QColor(Qt::black)}}),
                               Range(0, storage->length()));
    }
    // The attributes written above name a colour and no font, so the font is set once more after
    // them.
    setFont(font);
    update();
}

// Reads the editor's temporary colours run by run; the editor's layout manager is not changed.
void PrintTextView::copyColors(BasicTextView *editor, qint64 start, qint64 length) {
    LayoutManager *source = editor->layoutManager();
    TextStorageBase *storage = textStorage();
    const Range printed(start, length);
    const AttributeDictionary black({{AttributeName::foregroundColor, QColor(Qt::black)}});
    // Lives to the end of the function and so spans every attribute write below.
    TextEditingGuard editing(*storage);
    // Black goes down first, so stretches for which the editor has no colour need no further
    // write.
    storage->setAttributes(black, Range(0, length));
    for (qint64 i = start; i < printed.end();) {
        Range run;
        const QVariant color = source->temporaryAttribute(AttributeName::foregroundColor, i, &run);
        // A run may begin before the printed lines or end after them. With `start` at 100, a run
        // from 90 to 110 is cut to 100 to 110 and written at 0 to 10 of the copy.
        const Range piece = run.intersection(printed);
        if (piece.length <= 0) {
            // An empty piece would leave `i` where it is and the loop would never end, so it moves
            // on by one character.
            ++i;
            continue;
        }
        if (color.isValid())
            storage->setAttributes(AttributeDictionary({{AttributeName::foregroundColor,
                                                         printableOnWhite(color.value<QColor>())}}),
                                   Range(piece.location - start, piece.length));
        i = piece.end();
    }
}

QString PrintTextView::printJobTitle() const {
    return m_document ? m_document->displayName() : QString();
}

qreal PrintTextView::printableWidth() {
    return m_frame.width();
}

// At least one page's frame high. The layout goes only as far as `y`, unless the line there is the
// last, when the rest is laid out already.
qreal PrintTextView::printableHeightUpTo(qreal y) {
    LayoutManager *manager = layoutManager();
    TextContainer *container = textContainer();
    // Within the first page the answer is `y` itself, with no layout asked for; a text without
    // glyphs fills at most one page.
    if (y <= m_frame.height() || !manager || !container || manager->numberOfGlyphs() == 0)
        return std::min(y, m_frame.height());
    const QPointF origin = textContainerOrigin();
    Range line;
    manager->lineFragmentRectForGlyphAtIndex(
        manager->glyphIndexForPoint(QPointF(0, y - origin.y()), container), &line);
    // More text follows this line, so the copy reaches at least to `y` and its full height is not
    // needed.
    if (line.end() < manager->numberOfGlyphs())
        return y;
    const qreal height =
        manager->usedRectForTextContainer(container).height() + 2 * textContainerInset().height();
    // With pages 700 high and a text of 1500, 1400 gives 1400 and 2100 gives 1500; a result below
    // `y` means that the text has ended.
    return std::min(y, std::max(m_frame.height(), height));
}

void PrintTextView::drawForPrinting(QPainter *painter, const QRectF &rect) {
    LayoutManager *manager = layoutManager();
    if (!manager || !textContainer())
        return;
    const QPointF origin = textContainerOrigin();
    const Range glyphs = manager->glyphRangeForBoundingRect(rect.translated(-origin), textContainer());
    manager->drawBackgroundForGlyphRange(glyphs, origin, painter);
    manager->drawGlyphsForGlyphRange(glyphs, origin, painter);
    // Adds the line numbers over the text just drawn, or nothing when the setting is off.
    drawRect(painter, rect);
}

void PrintTextView::drawRect(QPainter *painter, const QRectF &dirtyRect) {
    BasicTextView *editor = editorTextView();
    LayoutManager *manager = layoutManager();
    TextContainer *container = textContainer();
    if (!editor || !manager || !container || !Defaults().boolForKey(Prefs::Print::lineNumbers))
        return;
    const QPointF origin = textContainerOrigin();
    const QFont font = m_textAttributes.value(AttributeName::font).value<QFont>();
    const QFontMetricsF metrics(font);
    const qreal editorInset = editor->textContainerInset().height();
    // Only the lines that meet the area drawn: a page walks its own lines, not the document's.
    const Range glyphs = manager->glyphRangeForBoundingRect(dirtyRect.translated(-origin), container);
    // Takes the first line that begins inside the area, so a wrapped line carried over from the
    // page before does not get its number twice.
    const auto first =
        std::lower_bound(m_numberedLineStarts.begin(), m_numberedLineStarts.end(), glyphs.location);
    painter->save();
    painter->setFont(font);
    painter->setPen(m_textAttributes.value(AttributeName::foregroundColor).value<QColor>());
    // The end is included, so a line just past the area can be tried; the intersection test below
    // drops its label.
    for (auto it = first; it != m_numberedLineStarts.end() && *it <= glyphs.end(); ++it) {
        const QString label = QString::number(m_firstLineNumber + (it - m_numberedLineStarts.begin()));
        const qreal width = metrics.horizontalAdvance(label);
        const qreal height = metrics.height();
        // An empty range at the line's start yields the rectangle of its first fragment, so a
        // wrapped line is numbered beside its top row.
        const QVector<QRectF> rects =
            manager->rectsForCharacterRange(Range(*it, 0), Range(Range::notFound, 0), container);
        if (rects.isEmpty())
            break;
        const QRectF line = rects.front().translated(origin);
        // Aligns the labels on the right, 5 short of the gutter's edge: a gutter of 32 and a label
        // 12 wide give x = 15.
        const qreal x = std::ceil((m_gutterWidth - 3) - width - 2);
        const qreal y = std::ceil((line.height() - height) * 0.5 + line.y() + editorInset - 1);
        const QRectF labelRect(x, y, std::ceil(width), height);
        if (labelRect.intersects(dirtyRect))
            painter->drawText(labelRect, Qt::AlignLeft | Qt::AlignTop, label);
    }
    painter->restore();
}

QString PrintTextView::headerText(int pageNumber) const {
    return QString::number(pageNumber) + headerSeparator + printJobTitle() + headerSeparator +
           printDateFormatter().string(QDateTime::currentDateTime()) + headerSeparator +
           UserAccount::fullUserName();
}

// The header goes in the band the bottom margin keeps for it, under the text: its line 16 points
// above the paper's bottom edge, the rule 30 points above it.
void PrintTextView::drawPageBorderWithSize(QPainter *painter, QSizeF pageSize) {
    if (!m_document || !Defaults().boolForKey(Prefs::Print::header))
        return;
    const std::shared_ptr<PrintInfo> &info = m_document->printInfo();
    const PrintOperation *operation = PrintOperation::currentOperation();
    // Drawn outside a print operation, the header shows page 1.
    const int page = operation ? operation->currentPage() : 1;
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(10);
    const QFontMetricsF metrics(font);
    painter->save();
    painter->setFont(font);
    painter->setPen(QPen(Qt::black, 1));
    // drawText takes a baseline, so the descent is taken off too: on a page 842 high with a
    // descent of 2 the baseline is at 824 and the letters reach down to 826.
    painter->drawText(QPointF(info->leftMargin + 6, pageSize.height() - 16 - metrics.descent()),
                      headerText(page));
    const qreal rule = pageSize.height() - 30;
    painter->drawLine(QPointF(info->leftMargin + 6, rule),
                      QPointF(pageSize.width() - info->leftMargin - 6, rule));
    painter->restore();
}

qreal PrintTextView::adjustPageBottom(qreal top, qreal proposedBottom) {
    LayoutManager *manager = layoutManager();
    TextContainer *container = textContainer();
    if (!manager || !container || manager->numberOfGlyphs() == 0)
        return proposedBottom;
    const QPointF origin = textContainerOrigin();
    // The small step up matters when a line ends exactly at the proposed bottom: the point then
    // falls in that line and not in the next one.
    const qint64 glyph =
        manager->glyphIndexForPoint(QPointF(0, proposedBottom - origin.y() - 0.01), container);
    const QRectF line = manager->lineFragmentRectForGlyphAtIndex(glyph, nullptr).translated(origin);
    if (line.bottom() > proposedBottom && line.top() > top)
        return line.top();
    return proposedBottom;
}

/*
 * Builds the group and result rows of the find table and paints a match's line with the match
 * highlighted. The line is kept whole and cut again for the current width at each paint, so
 * resizing needs no new data. The cells own their labels and fields through Qt's parent link.
 */
#include "find/FindResultTableCellView.h"

#include "app/AppConst.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QTextLayout>

ResultTextField::ResultTextField(const QFont &font, const QColor &highlightColor, QWidget *parent)
    : QWidget(parent)
    , m_font(font)
    , m_highlightColor(highlightColor) {
    setMinimumWidth(40);
}

void ResultTextField::setResultString(const ResultString &resultString) {
    m_string = resultString;
    // Drawn, not a label: assistive technology reads the line from the name.
    setAccessibleName(resultString.text);
    update();
}

ResultString ResultTextField::truncated(int width) const {
    const QFontMetrics metrics(m_font);
    if (metrics.horizontalAdvance(m_string.text) <= width)
        return m_string;
    const int unitWidth = std::max(1, metrics.averageCharWidth());
    const qsizetype size = m_string.text.size();
    // The number of characters to show, estimated from the average width, with one given up for
    // the ellipsis: 168 pixels at 8 each give 20. The minimum of 2 leaves one for each side of the
    // cut.
    const qsizetype keep = std::max<qsizetype>(2, width / unitWidth - 1);
    // Wide glyphs can bring a short text here; it is returned whole although it measures more than
    // the width.
    if (size <= keep)
        return m_string;
    // The cut goes in the middle unless that hides the match: then after the match or right
    // before it, and for a match deep inside a long line a window around it, cut on both sides.
    const Range match = m_string.highlight;
    qsizetype head = keep / 2;
    qsizetype from = size - (keep - head);
    qsizetype to = size;
    // With size 100 and keep 20 the plain cut shows 0 to 10 and 90 to 100. A match at (12, 3)
    // moves the cut to 15 to 95; one at (85, 5) gives head 5 and a tail from 85.
    if (match.length > 0 && match.location < from && match.end() > head) {
        if (match.end() < keep) {
            head = match.end();
            from = size - (keep - head);
        } else if (match.location - (size - keep) >= 1) {
            head = match.location - (size - keep);
            from = match.location;
        } else {
            // A match at (50, 4) gets head 5 and a window of 14, from 45 to 59; the 1 taken off
            // the window pays for the second ellipsis. A match longer than the window can lose its
            // end.
            head = std::max<qsizetype>(1, keep / 4);
            const qsizetype window = std::max<qsizetype>(1, keep - head - 1);
            from = std::clamp<qsizetype>(match.location - std::max<qsizetype>(0, (window - match.length) / 2),
                                         head, size - window);
            to = from + window;
        }
    }
    constexpr QChar ellipsis(0x2026);
    ResultString result;
    result.text = m_string.text.left(int(head)) + ellipsis + m_string.text.mid(int(from), int(to - from));
    if (to < size)
        result.text += ellipsis;
    // Positions in the head stay, those shown after the cut move left over it.
    auto place = [&](qint64 position) {
        if (position <= head)
            return position;
        // With head 5 and from 45, position 50 becomes 5 + 1 + 5 = 11 and 54 becomes 15, so the
        // highlight is (11, 4). A position inside the cut lands just after the ellipsis, one past
        // the window at its end.
        return head + 1 + std::clamp<qint64>(position - from, 0, to - from);
    };
    const qint64 start = place(match.location);
    result.highlight = Range(start, std::max<qint64>(0, place(match.end()) - start));
    return result;
}

void ResultTextField::paintEvent(QPaintEvent *) {
    const ResultString shown = truncated(width());
    QTextLayout layout(shown.text, m_font);
    QTextCharFormat highlight;
    highlight.setBackground(m_highlightColor);
    layout.setFormats({{int(shown.highlight.location), int(shown.highlight.length), highlight}});
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    layout.draw(&painter, QPointF(0, (height() - line.height()) / 2));
}

FindResultTableCellView::FindResultTableCellView(const QString &identifier)
    : m_identifier(identifier) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->setSpacing(8);
}

std::unique_ptr<FindResultTableCellView> FindResultTableCellView::makeGroup(const FindResult &row) {
    std::unique_ptr<FindResultTableCellView> cell(
        new FindResultTableCellView(Const::Identifier::findResultGroup));
    cell->groupTextField = new QLabel(row.name, cell.get());
    QFont bold = cell->groupTextField->font();
    bold.setBold(true);
    cell->groupTextField->setFont(bold);
    // Keeps a name that contains markup from being rendered as rich text.
    cell->groupTextField->setTextFormat(Qt::PlainText);
    if (!row.url.isEmpty())
        cell->groupTextField->setToolTip(row.url.toLocalFile());
    cell->layout()->addWidget(cell->groupTextField);
    cell->setAutoFillBackground(true);
    cell->setBackgroundRole(QPalette::AlternateBase);
    return cell;
}

std::unique_ptr<FindResultTableCellView>
FindResultTableCellView::makeResult(const FindResult &row, const QFont &font, const QColor &highlightColor) {
    std::unique_ptr<FindResultTableCellView> cell(new FindResultTableCellView(Const::Identifier::findResult));
    cell->lineNumberTextField = new QLabel(QString::number(row.lineNumber), cell.get());
    cell->lineNumberTextField->setFont(font);
    cell->lineNumberTextField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for five digits keeps the text of the rows aligned for line numbers up to 99999.
    cell->lineNumberTextField->setMinimumWidth(QFontMetrics(font).horizontalAdvance(QStringLiteral("00000")));
    cell->resultTextField = new ResultTextField(font, highlightColor, cell.get());
    cell->resultTextField->setResultString(row.resultString);
    auto *layout = static_cast<QHBoxLayout *>(cell->layout());
    layout->addWidget(cell->lineNumberTextField);
    layout->addWidget(cell->resultTextField, 1);
    return cell;
}

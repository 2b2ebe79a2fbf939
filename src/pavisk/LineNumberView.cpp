#include "pavisk/LineNumberView.h"

#include "pavisk/LineNumberProtocol.h"
#include "pavisk/PrefsForms.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorageBase.h"
#include "platform/text/TextView.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr int fewestDigits = 3;
constexpr qreal padding = 4; // on both sides of the numbers
constexpr int defaultPixelSize = 11;

int digitsOf(qint64 number) {
    int digits = 1;
    for (; number >= 10; number /= 10)
        ++digits;
    return digits;
}

} // namespace

LineNumberView::LineNumberView(QWidget *parent)
    : QWidget(parent) {
    QFont numbers = Prefs::defaultFont();
    numbers.setPixelSize(defaultPixelSize);
    setFont(numbers);
    m_width = minimumWidth();
}

LineNumberView::~LineNumberView() = default;

void LineNumberView::setUpWithTextStorage(TextStorageBase *storage, TextView *scrollView,
                                          LineNumberProtocol *delegate) {
    for (const QMetaObject::Connection &connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    m_storage = storage;
    m_view = scrollView;
    m_delegate = delegate;
    const auto repaint = [this] { update(); };
    if (storage) {
        m_connections.push_back(connect(storage, &TextStorageBase::didProcessEditing, this, [this] {
            if (m_storage && (m_storage->editedMask() & TextStorageBase::EditedCharacters))
                updateLineIndexes();
        }));
    }
    if (scrollView) {
        m_connections.push_back(connect(scrollView, &ScrollView::boundsDidChange, this, repaint));
        if (LayoutManager *manager = scrollView->layoutManager()) {
            m_connections.push_back(connect(manager, &LayoutManager::layoutChanged, this, repaint));
            m_connections.push_back(connect(manager, &LayoutManager::displayInvalidated, this, repaint));
        }
    }
    updateLineIndexes();
}

void LineNumberView::updateLineIndexes(QObject *) {
    const qreal width = minimumWidth();
    if (width != m_width) {
        m_width = width;
        if (m_delegate)
            m_delegate->changeWidth(width);
    }
    update();
}

qreal LineNumberView::minimumWidth() const {
    return widthForDigits(digitsNeeded());
}

void LineNumberView::setTextColor(const QColor &color) {
    m_textColor = color;
    update();
}

void LineNumberView::setBackgroundColor(const QColor &color) {
    m_backgroundColor = color;
    update();
}

qreal LineNumberView::widthForDigits(int digits) const {
    return std::ceil(std::max(digits, fewestDigits) * QFontMetricsF(font()).horizontalAdvance(u'0') +
                     2 * padding);
}

int LineNumberView::digitsNeeded() const {
    return digitsOf(m_storage ? m_storage->string().lineCount() : 1);
}

qreal LineNumberView::viewportOffset() const {
    const QWidget *viewport = m_view->viewport();
    if (viewport->window() != window())
        return 0;
    return viewport->mapTo(window(), QPoint(0, 0)).y() - mapTo(window(), QPoint(0, 0)).y();
}

// Walks the row fragments from the first visible one: a row whose first character starts a line
// gets that line's number. A fold's row runs on past the hidden lines, so they are stepped over in
// one go, and a wrapped line's further rows start inside it and get none.
std::vector<LineNumberView::Label> LineNumberView::visibleLabels() const {
    std::vector<Label> labels;
    LayoutManager *manager = m_view ? m_view->layoutManager() : nullptr;
    TextContainer *container = m_view ? m_view->textContainer() : nullptr;
    if (!m_storage || !manager || !container || m_view->textStorage() != m_storage)
        return labels;
    const TextSnapshot &text = m_storage->string();
    const qint64 length = text.length();
    const QRectF visible = m_view->documentVisibleRect().translated(-m_view->textContainerOrigin());
    const qreal top = viewportOffset() - visible.top();
    const Range glyphs = manager->glyphRangeForBoundingRect(visible, container);
    if (glyphs.isNotFound())
        return labels;
    // The empty line after a final terminator has a row of its own unless a fold hides that terminator.
    const bool endsInEmptyLine = length == 0 || (LineTerminator::isLineTerminator(text.at(length - 1)) &&
                                                 manager->glyphKindAtIndex(length - 1) != GlyphKind::null);
    for (qint64 index = glyphs.location; index < length || (index == length && endsInEmptyLine);) {
        Range row;
        const QRectF fragment = manager->lineFragmentRectForGlyphAtIndex(index, &row);
        if (fragment.isNull() || fragment.top() >= visible.bottom())
            break;
        const qint64 line = text.lineIndexForOffset(index);
        if (text.offsetForLineIndex(line) == index)
            labels.push_back(
                {line + 1, QRectF(padding, top + fragment.top(), width() - 2 * padding, fragment.height())});
        if (index == length)
            break;
        index = std::min(std::max(row.end(), index + 1), length);
    }
    return labels;
}

void LineNumberView::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), m_backgroundColor);
    painter.setPen(m_textColor);
    painter.setFont(font());
    for (const Label &label : visibleLabels())
        painter.drawText(label.rect, Qt::AlignRight | Qt::AlignVCenter, QString::number(label.number));
}

void LineNumberView::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateLineIndexes();
}

/*
 * Splits a URL into a row of breadcrumb items that is drawn and reacts to clicks. setURL() builds
 * the items and marks the layout stale; painting and hit testing go through ensureLayout(), which
 * refills m_slots, one slot per item, when the width differs from the last one laid out. A press
 * stores the item index in m_pressed, and the release compares it and publishes the result in
 * m_clicked while clicked() runs. The layout members are mutable because const queries may have to
 * refresh them.
 */
#include "platform/ui/PathControl.h"

#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace {
constexpr int margin = 4;
constexpr int iconGap = 3;
const QString separator = QStringLiteral("\u203A");

// Gives no items for an empty or invalid URL, otherwise at least the root.
std::vector<PathControl::PathItem> itemsFor(const QUrl &url) {
    std::vector<PathControl::PathItem> items;
    if (url.isEmpty() || !url.isValid())
        return items;
    QString path;
    QUrl root;
    if (url.isLocalFile()) {
        // cleanPath() folds repeated slashes, "." and "..", so that "/a/./b/../c" gives the items
        // "/", "a" and "c".
        path = QDir::cleanPath(QDir::fromNativeSeparators(url.toLocalFile()));
        root = QUrl::fromLocalFile(QStringLiteral("/"));
        items.push_back({QStringLiteral("/"), root});
    } else {
        path = url.path();
        root = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
        root.setPath(QStringLiteral("/"));
        items.push_back({url.host().isEmpty() ? url.scheme() : url.host(), root});
    }
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString walked;
    for (const QString &segment : segments) {
        // Each item's URL carries the path walked so far: "/usr/lib" gives "/", then "/usr", then
        // "/usr/lib".
        walked += QLatin1Char('/') + segment;
        QUrl itemURL = root;
        if (url.isLocalFile())
            itemURL = QUrl::fromLocalFile(walked);
        else
            itemURL.setPath(walked);
        items.push_back({segment, itemURL});
    }
    // The last item is the URL itself: a file, unless the URL names a folder ("/" or a trailing "/").
    items.back().isFolder = items.size() == 1 || url.path().endsWith(QLatin1Char('/'));
    return items;
}
} // namespace

PathControl::PathControl(QWidget *parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PathControl::setURL(const QUrl &url) {
    m_url = url;
    m_items = itemsFor(url);
    // A press on the old items is forgotten; its release inside the control then reports a click
    // on no item.
    m_pressed = -1;
    m_laidOutWidth = -1;
    update();
}

const PathControl::PathItem *PathControl::clickedPathItem() const {
    // The range is checked because setURL() may replace the items while clicked() runs.
    if (!m_clicked || *m_clicked < 0 || *m_clicked >= int(m_items.size()))
        return nullptr;
    return &m_items[size_t(*m_clicked)];
}

int PathControl::itemIndexAt(QPoint point) const {
    ensureLayout();
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].rect.contains(point))
            return int(i);
    return -1;
}

QRect PathControl::rectForItem(int index) const {
    ensureLayout();
    return index >= 0 && index < int(m_slots.size()) ? m_slots[size_t(index)].rect : QRect();
}

int PathControl::iconSize() const {
    // A height of 20 gives 14; the result stays between 8 and 16.
    return std::max(8, std::min(16, height() - 6));
}

int PathControl::fullWidth(const PathItem &item) const {
    return iconSize() + iconGap + fontMetrics().horizontalAdvance(item.title);
}

QSize PathControl::sizeHint() const {
    int width = 2 * margin;
    // The last item is counted with a separator too, which leaves that much room to spare.
    for (const PathItem &item : m_items)
        width += fullWidth(item) + fontMetrics().horizontalAdvance(separator) + 2 * margin;
    return QSize(width, std::max(fontMetrics().height(), 16) + 4);
}

QSize PathControl::minimumSizeHint() const {
    return QSize(2 * margin + iconSize(), std::max(fontMetrics().height(), 16) + 4);
}

void PathControl::ensureLayout() const {
    if (m_laidOutWidth != width())
        layoutItems();
}

// Each item keeps its full width while the row fits; otherwise the leading folders give up their
// titles one by one, then leave the row from the front, and last the file's title is elided.
void PathControl::layoutItems() const {
    m_laidOutWidth = width();
    // Empty rectangles mark items left out of the row; painting skips them and no point lies in
    // them.
    m_slots.assign(m_items.size(), Slot());
    if (m_items.empty())
        return;
    const int separatorWidth = fontMetrics().horizontalAdvance(separator) + 2 * margin;
    const int available = width() - 2 * margin;
    std::vector<int> widths;
    int total = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        widths.push_back(fullWidth(m_items[i]));
        m_slots[i].shownTitle = m_items[i].title;
        total += widths.back() + (i > 0 ? separatorWidth : 0);
    }
    // Say three items are 60 wide, separators 12 and icons 16: the total is 204. With 150
    // available, the first folder shrinks and leaves 160, the second 116, and the row fits.
    for (size_t i = 0; i + 1 < m_items.size() && total > available; ++i) {
        total -= widths[i] - iconSize();
        widths[i] = iconSize();
        m_slots[i].shownTitle.clear();
    }
    size_t first = 0;
    for (; first + 1 < m_items.size() && total > available; ++first)
        total -= widths[first] + separatorWidth;
    if (total > available) {
        // In the same row with 40 available, dropping both folders leaves 60, so the title gets 60
        // - 20 - 16 - 3 = 21.
        const int textRoom = std::max(0, widths.back() - (total - available) - iconSize() - iconGap);
        m_slots.back().shownTitle = fontMetrics().elidedText(m_items.back().title, Qt::ElideMiddle, textRoom);
        widths.back() = iconSize() + iconGap + fontMetrics().horizontalAdvance(m_slots.back().shownTitle);
    }
    int x = margin;
    for (size_t i = first; i < m_items.size(); ++i) {
        if (i > first)
            x += separatorWidth;
        m_slots[i].rect = QRect(x, 0, widths[i], height());
        x += widths[i];
    }
}

void PathControl::paintEvent(QPaintEvent *) {
    ensureLayout();
    QPainter painter(this);
    const int icon = iconSize();
    const int separatorWidth = fontMetrics().horizontalAdvance(separator) + 2 * margin;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const QRect rect = m_slots[i].rect;
        if (rect.isEmpty())
            continue;
        // The first item shown starts at the margin, so only later ones have a separator, drawn in
        // the gap to their left.
        if (rect.left() > margin) {
            painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
            painter.drawText(QRect(rect.left() - separatorWidth, 0, separatorWidth, height()),
                             Qt::AlignCenter, separator);
        }
        const QStyle::StandardPixmap kind = m_items[i].isFolder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon;
        const QPixmap pixmap = style()->standardIcon(kind, nullptr, this).pixmap(icon, icon);
        painter.drawPixmap(rect.left(), (height() - icon) / 2, pixmap);
        if (m_slots[i].shownTitle.isEmpty())
            continue;
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(rect.left() + icon + iconGap, 0, rect.width() - icon - iconGap, height()),
                         Qt::AlignVCenter | Qt::AlignLeft, m_slots[i].shownTitle);
    }
}

void PathControl::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = itemIndexAt(event->pos());
    event->accept();
}

// A release counts as a click on the item it was pressed on only when it is still over it.
void PathControl::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    event->accept();
    if (!rect().contains(event->pos())) {
        m_pressed = -1;
        return;
    }
    const int released = itemIndexAt(event->pos());
    // Pressed on 2 and released on 2 gives 2; released on 3 gives -1, and clicked() is still sent.
    m_clicked = released == m_pressed ? released : -1;
    m_pressed = -1;
    Q_EMIT clicked();
    // Written after the signal, so a slot must not delete the control directly.
    m_clicked.reset();
}

void PathControl::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    // Both can change the measured text without changing the width of the control.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_laidOutWidth = -1;
}

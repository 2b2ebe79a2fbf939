/*
 * Lists candidate words in a list widget that takes no focus, and tells which one is chosen.
 * showWords() refills, sizes and places the list and chooses its first row; moveChoice() then
 * shifts the current row and chosenWord() reads it. A mouse click goes out through wordClicked
 * instead.
 */
#include "platform/text/CompletionPopup.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

CompletionPopup::CompletionPopup(QWidget *textView)
    : QListWidget(textView) {
    // A tool tip window is never activated and the window manager leaves it alone, so the view
    // keeps the focus and the keyboard.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { Q_EMIT wordClicked(item->text()); });
}

QStringList CompletionPopup::words() const {
    QStringList result;
    for (int row = 0; row < count(); ++row)
        result.append(item(row)->text());
    return result;
}

void CompletionPopup::showWords(const QStringList &words, QPoint below, QPoint above) {
    clear();
    addItems(words.mid(0, listedWords));
    setCurrentRow(0);
    // Four rows of 18 pixels with a frame of 1 give a height of 4 * 18 + 2 = 74; beyond
    // visibleRows the height stops growing.
    const int rows = std::min(count(), visibleRows);
    const int rowHeight = std::max(1, sizeHintForRow(0));
    const int width = std::clamp(
        sizeHintForColumn(0) + 2 * frameWidth() + verticalScrollBar()->sizeHint().width() + 8, 120, 480);
    const QSize size(width, rows * rowHeight + 2 * frameWidth());
    QPoint at = below;
    // When no screen contains the point, screenAt() gives null and the list stays at `below`,
    // unadjusted.
    if (const QScreen *screen = QGuiApplication::screenAt(below)) {
        const QRect room = screen->availableGeometry();
        if (at.y() + size.height() > room.bottom())
            at.setY(above.y() - size.height());
        // The inner max keeps the upper bound from falling under the lower one, which std::clamp
        // requires, when the list is wider than the screen; the left edge then wins.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
    }
    setGeometry(QRect(at, size));
    show();
}

void CompletionPopup::moveChoice(int delta) {
    // Without rows the upper bound below would be -1, under the lower bound 0, which std::clamp
    // does not allow.
    if (count() == 0)
        return;
    setCurrentRow(std::clamp(currentRow() + delta, 0, count() - 1));
    scrollToItem(currentItem());
}

QString CompletionPopup::chosenWord() const {
    const QListWidgetItem *chosen = currentItem();
    // An empty list has no current item; the null string then stands for no choice.
    return chosen ? chosen->text() : QString();
}

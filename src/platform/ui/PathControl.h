#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>
#include <optional>
#include <vector>

// A breadcrumb bar: the chain of folders from the root down to a URL, one clickable item each.
// Items are laid out left to right; when they do not fit, the leading folders shrink to their icons
// first and the last title is elided last. The control only reports clicks (clicked(), with
// clickedPathItem() set while the signal runs); what a click does is the owner's business.
class PathControl : public QWidget {
    Q_OBJECT
public:
    struct PathItem {
        QString title;
        QUrl url;
        bool isFolder = true;

        friend bool operator==(const PathItem &, const PathItem &) = default;
    };

    explicit PathControl(QWidget *parent = nullptr);

    QUrl url() const { return m_url; }
    // Rebuilds the items: for a local file the folders of its absolute path ("/" first), for any
    // other URL its scheme and host, then each segment of its path.
    void setURL(const QUrl &url);
    const std::vector<PathItem> &pathItems() const { return m_items; }

    // The item under the click being reported, only while clicked() runs.
    const PathItem *clickedPathItem() const;
    // The item at a point of the control, or -1.
    int itemIndexAt(QPoint point) const;
    // Where the item is drawn, in the control's coordinates; empty for an item left out of a narrow
    // row and for an index out of range.
    QRect rectForItem(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // A press and release of the left button inside the control, on an item or not.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Slot {
        QRect rect;
        QString shownTitle; // empty when shrunk to the icon
    };

    // Lays the items out again when the width or the items changed since the last time (a hidden
    // widget gets no resize events).
    void ensureLayout() const;
    void layoutItems() const;
    int iconSize() const;
    int fullWidth(const PathItem &item) const;

    QUrl m_url;
    std::vector<PathItem> m_items;
    mutable std::vector<Slot> m_slots;
    mutable int m_laidOutWidth = -1; // -1: stale
    int m_pressed = -1;
    std::optional<int> m_clicked;
};

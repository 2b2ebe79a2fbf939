#pragma once

#include "platform/ui/SplitViewItem.h"

#include <QSplitter>
#include <QString>
#include <memory>
#include <vector>

class ViewController;

// Panes side by side (or stacked) with draggable dividers between them, one item per pane.
// Collapsing and expanding are immediate. With an autosave name the subview frames are written
// to the settings after every change on screen, under subviewFramesKey(name): an array of rectangle
// strings, one per subview, a collapsed one with no size. Restoring them is left to the owner.
// Main thread only.
class SplitView final : public QSplitter {
    Q_OBJECT

public:
    explicit SplitView(Qt::Orientation orientation = Qt::Horizontal, QWidget *parent = nullptr);
    ~SplitView() override;

    static QString subviewFramesKey(const QString &autosaveName);

    // Adds the controller's view as the last pane. The item belongs to the split view; the
    // controller does not.
    SplitViewItem *addSplitViewItem(ViewController *controller, SplitViewItem::Behavior behavior);
    const std::vector<std::unique_ptr<SplitViewItem>> &splitViewItems() const { return m_items; }
    // None outside the items.
    SplitViewItem *splitViewItem(int index) const;

    // The position of the divider after item `index`: the thickness of the items before it and
    // of the dividers between them. Moving it keeps every item within its limits.
    double dividerPosition(int index) const;
    void setPosition(double position, int dividerIndex);

    QString autosaveName() const { return m_autosaveName; }
    void setAutosaveName(const QString &name);

Q_SIGNALS:
    // After the dividers moved, an item collapsed or expanded, or the split view changed size.
    void didResizeSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class SplitViewItem;

    int indexOf(const SplitViewItem *item) const;
    void applyLimits(SplitViewItem &item);
    void applyCollapsed(SplitViewItem &item);
    void subviewsResized();
    void saveSubviewFrames() const;

    std::vector<std::unique_ptr<SplitViewItem>> m_items;
    QString m_autosaveName;
};

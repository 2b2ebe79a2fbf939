/*
 * Keeps a list of pane items in step with the child widgets of a QSplitter, so item i and widget i
 * stand for the same pane. Limits and collapse state live in the items; applyLimits and
 * applyCollapsed carry them over to the widgets. Divider moves, collapses and resizes all end in
 * subviewsResized, which writes the frames to the settings before it signals the change.
 */
#include "platform/ui/SplitView.h"

#include "platform/core/GeometryString.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/ViewController.h"

#include <QSplitterHandle>
#include <QVariantList>
#include <algorithm>
#include <cmath>

SplitView::SplitView(Qt::Orientation orientation, QWidget *parent)
    : QSplitter(orientation, parent) {
    connect(this, &QSplitter::splitterMoved, this, [this] {
        // The toolkit collapses a pane by drag to no size while leaving it visible.
        const QList<int> thickness = sizes();
        for (size_t i = 0; i < m_items.size(); ++i)
            if (!m_items[i]->m_collapsed && thickness.value(int(i)) == 0 && width() > 0 && height() > 0) {
                m_items[i]->m_collapsed = true;
                // With nothing remembered, the next expansion falls back to the item's minimum
                // thickness, or to 1 if that is 0.
                m_items[i]->m_thicknessBeforeCollapse = 0;
            }
        subviewsResized();
    });
}

SplitView::~SplitView() = default;

QString SplitView::subviewFramesKey(const QString &autosaveName) {
    return QStringLiteral("NSSplitView Subview Frames ") + autosaveName;
}

SplitViewItem *SplitView::addSplitViewItem(ViewController *controller, SplitViewItem::Behavior behavior) {
    auto &item = m_items.emplace_back(std::make_unique<SplitViewItem>(this, controller, behavior));
    addWidget(controller->view());
    setStretchFactor(count() - 1, behavior == SplitViewItem::Behavior::sidebar ? 0 : 1);
    // Has to follow addWidget: until the view is in the splitter, indexOf gives -1 and applyLimits
    // does nothing.
    applyLimits(*item);
    return item.get();
}

SplitViewItem *SplitView::splitViewItem(int index) const {
    return index >= 0 && size_t(index) < m_items.size() ? m_items[size_t(index)].get() : nullptr;
}

// Gives -1 once the controller is destroyed (the item's pointer to it is then null) or while its
// view is not loaded; callers take that as nothing to do.
int SplitView::indexOf(const SplitViewItem *item) const {
    return item->m_controller && item->m_controller->isViewLoaded()
               ? QSplitter::indexOf(item->m_controller->view())
               : -1;
}

void SplitView::applyLimits(SplitViewItem &item) {
    const int index = indexOf(&item);
    if (index < 0)
        return;
    QWidget *view = widget(index);
    // Fractions round inwards, so the whole-pixel range stays inside the limits: 180.2 to 300.7
    // becomes 181 to 300. If the maximum is below the minimum, the minimum wins.
    const int minimum = int(std::ceil(item.m_minimumThickness));
    const int maximum =
        item.m_maximumThickness > 0 ? int(std::floor(item.m_maximumThickness)) : QWIDGETSIZE_MAX;
    if (orientation() == Qt::Horizontal) {
        view->setMinimumWidth(minimum);
        view->setMaximumWidth(std::max(minimum, maximum));
    } else {
        view->setMinimumHeight(minimum);
        view->setMaximumHeight(std::max(minimum, maximum));
    }
    setCollapsible(index, item.m_canCollapse);
}

void SplitView::applyCollapsed(SplitViewItem &item) {
    const int index = indexOf(&item);
    if (index < 0)
        return;
    QWidget *view = widget(index);
    if (item.m_collapsed) {
        // Read before hide(), because a hidden pane reports a size of 0.
        if (const int thickness = sizes().value(index); thickness > 0)
            item.m_thicknessBeforeCollapse = thickness;
        view->hide();
        refresh();
    } else {
        view->show();
        refresh();
        QList<int> thickness = sizes();
        const int wanted =
            std::max({item.m_thicknessBeforeCollapse, int(std::ceil(item.m_minimumThickness)), 1});
        // The space comes from the thickest other pane.
        int donor = -1;
        for (int i = 0; i < thickness.size(); ++i)
            if (i != index && (donor < 0 || thickness[i] > thickness[donor]))
                donor = i;
        if (donor >= 0 && thickness[index] != wanted) {
            // Moves only the difference, so the total stays the same: with sizes 0 and 800 and 200
            // wanted, the donor drops to 600.
            thickness[donor] = std::max(0, thickness[donor] + thickness[index] - wanted);
            thickness[index] = wanted;
            setSizes(thickness);
        }
    }
    subviewsResized();
}

// With panes of 200 and 300 and a handle of 5, divider 0 is at 200 and divider 1 at 505. An index
// past the last pane gives the full extent, a negative one 0.
double SplitView::dividerPosition(int index) const {
    const QList<int> thickness = sizes();
    double position = 0;
    for (int i = 0; i <= index && i < thickness.size(); ++i) {
        position += thickness[i];
        // The handle before pane i, shown when there is a visible pane before it.
        if (i > 0 && !handle(i)->isHidden())
            position += handleWidth();
    }
    return position;
}

void SplitView::setPosition(double position, int dividerIndex) {
    if (dividerIndex < 0 || dividerIndex + 1 >= count())
        return;
    // QSplitter's handle 0 lies before the first pane and is never shown, so the divider after
    // item i is handle i + 1. The move emits splitterMoved, so the frames are saved as after a
    // drag.
    moveSplitter(int(std::lround(position)), dividerIndex + 1);
}

void SplitView::setAutosaveName(const QString &name) {
    m_autosaveName = name;
}

void SplitView::resizeEvent(QResizeEvent *event) {
    // The base class lays out the panes first; saving earlier would record the old sizes.
    QSplitter::resizeEvent(event);
    subviewsResized();
}

void SplitView::subviewsResized() {
    saveSubviewFrames();
    Q_EMIT didResizeSubviews();
}

void SplitView::saveSubviewFrames() const {
    // Before it is on screen the panes have no size worth keeping.
    if (m_autosaveName.isEmpty() || count() == 0 || !isVisible())
        return;
    QVariantList frames;
    for (int i = 0; i < count(); ++i) {
        const SplitViewItem *item = splitViewItem(i);
        const QRect frame = widget(i)->geometry();
        frames.append(stringFromRect(item && item->isCollapsed() ? QRectF(frame.topLeft(), QSizeF(0, 0))
                                                                 : QRectF(frame)));
    }
    UserDefaults::standard().setObject(frames, subviewFramesKey(m_autosaveName));
}

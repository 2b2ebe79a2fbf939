/*
 * Stores one pane's settings and leaves the widget work to the split view. Each setter writes its
 * field before calling applyLimits or applyCollapsed, since those read the new value back from the
 * item.
 */
#include "platform/ui/SplitViewItem.h"

#include "platform/ui/SplitView.h"
#include "platform/ui/ViewController.h"

SplitViewItem::SplitViewItem(SplitView *splitView, ViewController *controller, Behavior behavior)
    : m_splitView(splitView)
    , m_controller(controller)
    , m_behavior(behavior)
    , m_canCollapse(behavior == Behavior::sidebar) {}

void SplitViewItem::setMinimumThickness(double thickness) {
    m_minimumThickness = thickness;
    m_splitView->applyLimits(*this);
}

void SplitViewItem::setMaximumThickness(double thickness) {
    m_maximumThickness = thickness;
    m_splitView->applyLimits(*this);
}

void SplitViewItem::setCanCollapse(bool canCollapse) {
    m_canCollapse = canCollapse;
    m_splitView->applyLimits(*this);
}

void SplitViewItem::setCollapsed(bool collapsed) {
    // Applying an unchanged state again would resize panes and save frames for nothing.
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    m_splitView->applyCollapsed(*this);
}

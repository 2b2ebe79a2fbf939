#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

class SplitView;

// One pane of a split view: its view controller (owned elsewhere), the limits of its thickness,
// whether the user may collapse it by dragging the divider, and whether it is collapsed.
// Thickness is the extent across the divider (the width for panes side by side), in points.
class SplitViewItem final {
public:
    // A sidebar holds its thickness when the split view grows or shrinks; the others share it.
    enum class Behavior { standard, sidebar };

    SplitViewItem(SplitView *splitView, ViewController *controller, Behavior behavior);
    SplitViewItem(const SplitViewItem &) = delete;
    SplitViewItem &operator=(const SplitViewItem &) = delete;

    ViewController *viewController() const { return m_controller; }
    Behavior behavior() const noexcept { return m_behavior; }

    double minimumThickness() const noexcept { return m_minimumThickness; }
    void setMinimumThickness(double thickness);
    // 0: no limit.
    double maximumThickness() const noexcept { return m_maximumThickness; }
    void setMaximumThickness(double thickness);

    // Whether dragging the divider may collapse the item; collapsing in code is always allowed.
    bool canCollapse() const noexcept { return m_canCollapse; }
    void setCanCollapse(bool canCollapse);

    bool isCollapsed() const noexcept { return m_collapsed; }
    // At once, without animation; expanding gives back the thickness the item had.
    void setCollapsed(bool collapsed);

private:
    friend class SplitView;

    SplitView *m_splitView;
    QPointer<ViewController> m_controller;
    const Behavior m_behavior;
    double m_minimumThickness = 0;
    double m_maximumThickness = 0;
    bool m_canCollapse;
    bool m_collapsed = false;
    int m_thicknessBeforeCollapse = 0;
};

#pragma once

#include <QPointF>

class QWidget;

// What the layout knows of a view that shows a text container: the widget (held weakly through it) and
// where the container's origin lies in the widget. Implemented by the text view.
class TextLayoutView {
public:
    virtual ~TextLayoutView() = default;

    virtual QWidget *layoutViewWidget() = 0;
    // The container's origin in the widget's coordinates (the text container inset, minus scrolling).
    virtual QPointF textContainerOrigin() const = 0;
};

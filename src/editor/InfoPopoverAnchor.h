#pragma once

class QString;
class QWidget;

// Where a document window shows the information popover: implemented by the window controller
// whose toolbar has an item for it.
class InfoPopoverAnchor {
public:
    // The view of the first visible toolbar item with `identifier`, or none when the item is hidden,
    // removed or has no view.
    virtual QWidget *visibleToolbarItemView(const QString &identifier) const = 0;

protected:
    ~InfoPopoverAnchor() = default;
};

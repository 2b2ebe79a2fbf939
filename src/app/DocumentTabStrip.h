#pragma once

#include <vector>

class DocumentTab;

// The tab strip of a document window (implemented by its view controller).
class DocumentTabStrip {
public:
    // Rebuilds every tab from the sorted document list.
    virtual void updateViews() = 0;
    // The tabs of the strip's stack view, in order.
    virtual std::vector<DocumentTab *> tabItemViews() const = 0;

protected:
    ~DocumentTabStrip() = default;
};

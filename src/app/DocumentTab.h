#pragma once

#include <QString>

class Document;

// One tab of a tab strip (implemented by the tab's view).
class DocumentTab {
public:
    // The document shown, held weakly: none once it is gone.
    virtual Document *document() const = 0;
    virtual void setTabToolTip(const QString &toolTip) = 0;
    virtual void setNeedsDisplay() = 0;

protected:
    ~DocumentTab() = default;
};

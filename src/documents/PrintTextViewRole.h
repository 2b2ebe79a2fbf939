#pragma once

#include "platform/ui/PrintInfo.h"
#include "platform/ui/PrintableView.h"

#include <QRectF>
#include <functional>
#include <memory>

namespace Documents {
class Document;
}

// The view a document's print operation prints (implemented by the printed text view, whose
// subsystem installs the factory when the program starts).
class PrintTextViewRole : public PrintableView {
public:
    using Factory =
        std::function<std::unique_ptr<PrintTextViewRole>(const QRectF &frame, Documents::Document *document)>;

    static void setFactory(Factory factory);
    // The text area of a page of `info`'s paper, as a printed view is made for: inside the margins,
    // less a strip at the foot kept free.
    static QRectF frameForPrintInfo(const PrintInfo &info);
    // A view of `document`'s text for `frame` (the page's text area); none without a factory.
    static std::unique_ptr<PrintTextViewRole> make(const QRectF &frame, Documents::Document *document);
};

// The print panel's accessory as the document's print operation sees it: it gets the printed view
// right after being added to the panel.
class PrintAccessoryRole {
public:
    virtual void setPrintTextView(PrintTextViewRole *view) = 0;

protected:
    ~PrintAccessoryRole() = default;
};

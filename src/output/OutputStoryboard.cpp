#include "output/OutputStoryboard.h"

#include "app/AppConst.h"
#include "output/PrintTextView.h"
#include "output/PrintViewController.h"
#include "platform/ui/Storyboard.h"

void registerOutputControllers(Storyboard &storyboard) {
    storyboard.registerController(Const::Storyboard::print,
                                  [] { return std::make_unique<PrintViewController>(); });
    PrintTextViewRole::setFactory(
        [](const QRectF &frame, Documents::Document *document) -> std::unique_ptr<PrintTextViewRole> {
            return std::make_unique<PrintTextView>(frame, document);
        });
}

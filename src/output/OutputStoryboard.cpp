#include "output/OutputStoryboard.h"

#include "app/AppConst.h"
#include "editor/EditorStoryboard.h"
#include "output/PrintTextView.h"
#include "output/PrintViewController.h"
#include "output/PreviewWindowController.h"
#include "output/QuickLookWindowController.h"
#include "platform/ui/Storyboard.h"

void registerOutputControllers(Storyboard &storyboard) {
    storyboard.registerController(Const::Storyboard::print,
                                  [] { return std::make_unique<PrintViewController>(); });
    storyboard.registerController(Editor::Destination::preview,
                                  [] { return std::make_unique<PreviewWindowController>(); });
    storyboard.registerController(Editor::Destination::quickLook,
                                  [] { return std::make_unique<QuickLookWindowController>(); });
    PrintTextViewRole::setFactory(
        [](const QRectF &frame, Documents::Document *document) -> std::unique_ptr<PrintTextViewRole> {
            return std::make_unique<PrintTextView>(frame, document);
        });
}

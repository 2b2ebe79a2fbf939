/*
 * Ties storyboard identifiers to factories for the output windows and their presenter, and
 * installs the maker of printed text views. Each factory builds a new object every time it is
 * called, so registering creates no window.
 */
#include "output/OutputStoryboard.h"

#include "app/AppConst.h"
#include "editor/EditorStoryboard.h"
#include "output/CompareWindowController.h"
#include "output/CompareWindowPresenter.h"
#include "output/PreviewWindowController.h"
#include "output/PrintTextView.h"
#include "output/PrintViewController.h"
#include "output/QuickLookWindowController.h"
#include "platform/ui/Storyboard.h"

void registerOutputControllers(Storyboard &storyboard) {
    storyboard.registerController(Const::Storyboard::print,
                                  [] { return std::make_unique<PrintViewController>(); });
    storyboard.registerController(Editor::Destination::preview,
                                  [] { return std::make_unique<PreviewWindowController>(); });
    storyboard.registerController(Editor::Destination::quickLook,
                                  [] { return std::make_unique<QuickLookWindowController>(); });
    storyboard.registerController(compareIdentifier,
                                  [] { return std::make_unique<CompareWindowController>(); });
    storyboard.registerController(comparePresenterIdentifier,
                                  [] { return std::make_unique<CompareWindowPresenter>(); });
    // Code that knows only PrintTextViewRole makes its view through this factory and needs no
    // knowledge of PrintTextView. The caller owns the returned view; the document is passed on as
    // a plain pointer.
    PrintTextViewRole::setFactory(
        [](const QRectF &frame, Documents::Document *document) -> std::unique_ptr<PrintTextViewRole> {
            return std::make_unique<PrintTextView>(frame, document);
        });
}

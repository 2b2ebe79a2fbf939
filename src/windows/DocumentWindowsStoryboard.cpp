/*
 * Gives the storyboard the factories for the document window, the extra window, the tab strip and
 * the window for no document. Registering builds none of them. The document window's factory
 * passes on a second factory for its content, so the panes are made later than the window
 * controller.
 */
#include "windows/DocumentWindowsStoryboard.h"

#include "app/AppConst.h"
#include "platform/ui/Storyboard.h"
#include "editor/EditorStoryboard.h"
#include "editor/TextViewController.h"
#include "windows/DocumentWindowController.h"
#include "windows/DocumentsViewController.h"
#include "windows/ExtraWindowController.h"
#include "windows/NoDocumentWindowController.h"
#include "windows/SplitViewController.h"
#include "windows/TabViewController.h"

#include <QPointer>

void registerDocumentWindowControllers(Storyboard &storyboard) {
    // Guarded because the factories hold it and run later: each must cope with a storyboard that
    // is gone by then.
    QPointer<Storyboard> source(&storyboard);
    storyboard.registerController(Const::Storyboard::document, [source]() -> std::unique_ptr<QObject> {
        return std::make_unique<DocumentWindowController>([source]() -> std::unique_ptr<ViewController> {
            std::vector<std::unique_ptr<ViewController>> items;
            auto sidebar = std::make_unique<DocumentsViewController>();
            sidebar->setStoryboard(source);
            items.push_back(std::move(sidebar));
            // Without the storyboard the split view gets the sidebar alone. The sidebar must be
            // pushed first, as position decides which pane is which.
            if (source)
                items.push_back(source->instantiate<ViewController>(Const::Storyboard::text));
            auto split = std::make_unique<SplitViewController>(std::move(items));
            split->setStoryboard(source);
            return split;
        });
    });
    // The text pane is made together with the controller here, and is null when the storyboard is
    // gone.
    storyboard.registerController(Editor::Destination::extra, [source]() -> std::unique_ptr<QObject> {
        return std::make_unique<ExtraWindowController>(
            source ? source->instantiate<TextViewController>(Const::Storyboard::text) : nullptr);
    });
    storyboard.registerController(Const::Storyboard::tab, [] { return std::make_unique<TabViewController>(); });
    storyboard.registerController(Const::Storyboard::noDocument,
                                  [] { return std::make_unique<NoDocumentWindowController>(); });
}

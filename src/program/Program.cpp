#include "program/Program.h"

#include "app/App.h"
#include "app/AppDelegate.h"
#include "app/AppDocumentController.h"
#include "app/MainStoryboard.h"
#include "app/MenuControllers.h"
#include "documents/Document.h"
#include "documents/TextMenuController.h"
#include "editor/EditorStoryboard.h"
#include "find/FindStoryboard.h"
#include "output/OutputStoryboard.h"
#include "preferences/PreferencesStoryboard.h"
#include "tools/ToolsStoryboard.h"
#include "windows/DocumentWindowsStoryboard.h"

#include <QCoreApplication>
#include <malloc.h>

namespace Program {

void prepareProcess() {
    // Blocks of 256 KiB and more (a file's bytes, an index growing) are mapped and go back to the
    // system when freed. Left to itself the allocator raises this threshold to the largest block
    // freed so far, and later such blocks stay resident in the heap after use: 40 MiB after opening
    // a 100 MB file.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // Every view draws with the raster engine: windows that could take GL make the window system load
    // a GL driver for each (tens of megabytes resident, software GL on a virtual display).
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
}

void registerControllers(AppDelegate &delegate) {
    delegate.documentController().registerDocumentType(Documents::Document::documentType());
    registerMenuControllers(storyboard());
    TextMenuController::registerIn(storyboard());
    Editor::registerEditorControllers(storyboard());
    registerDocumentWindowControllers(storyboard());
    registerFindControllers(storyboard());
    registerOutputControllers(storyboard());
    registerToolsControllers(storyboard());
    registerPreferencesControllers(storyboard());
    delegate.documentController().setWindowRestorer(
        [](const QString &identifier) { app().restoreSingleInstanceWindow(identifier); });
}

} // namespace Program

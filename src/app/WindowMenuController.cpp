/*
 * Passes the merge command to the document controller and decides, each time the menu validates,
 * whether its item is marked and enabled.
 */
#include "app/WindowMenuController.h"

#include "app/App.h"
#include "app/AppDocumentController.h"
#include "app/AppPrefs.h"
#include "app/DocumentWindowRole.h"
#include "pavisk/Defaults.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Window.h"

#include <algorithm>

void WindowMenuController::mergeAllWindows(QObject *) {
    documentController().toggleMergeAllWindows();
}

bool WindowMenuController::validateMenuItem(MenuItem *item) {
    item->setState(MenuItem::State::off);
    if (item->action() != QLatin1String("mergeAllWindows:"))
        return true;
    // The mark is set before the enabling tests, so an item disabled for lack of documents still
    // shows whether merging is on.
    if (Defaults().boolForKey(Prefs::mergeAllWindows))
        item->setState(MenuItem::State::on);
    const std::vector<Document *> documents = app().sortedDocuments();
    if (documents.size() <= 1)
        return false;
    // A document without a window does not count as full screen, so it does not disable the item.
    return std::none_of(documents.begin(), documents.end(), [](Document *document) {
        const Window *window = DocumentWindowRole::windowOf(document);
        return window && window->isFullScreen();
    });
}

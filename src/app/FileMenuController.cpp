/*
 * Runs the file commands on whichever document is current at the moment of the click, and decides
 * in validateMenuItem which of them are enabled. Validation also changes the menu: it retitles the
 * external preview item and refills the Share submenu, whose entries carry their service to
 * shareFromService.
 */
#include "app/FileMenuController.h"

#include "app/App.h"
#include "app/AppDocument.h"
#include "app/CurrentDocument.h"
#include "pavisk/File.h"
#include "pavisk/FolderPath.h"
#include "platform/core/Localized.h"
#include "platform/ui/Application.h"
#include "platform/ui/Document.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/SharingService.h"

namespace {
AppDocument *current() {
    return AppDocument::of(currentAppDocument());
}

// False for no document as well as for one without a file URL, so callers need no null test of
// their own.
bool hasFile(const Document *document) {
    return document && !document->fileURL().isEmpty();
}
} // namespace

void FileMenuController::preview(QObject *) {
    if (AppDocument *document = current())
        document->showPreview(nullptr);
}

void FileMenuController::previewExternal(QObject *sender) {
    if (AppDocument *document = current())
        document->previewExternal(sender);
}

void FileMenuController::quickLook(QObject *) {
    if (AppDocument *document = current())
        document->showQuickLook(nullptr);
}

void FileMenuController::revealInFinder(QObject *sender) {
    if (AppDocument *document = current())
        document->revealInFinder(sender);
}

void FileMenuController::info(QObject *) {
    if (AppDocument *document = current())
        document->showInfo(nullptr);
}

void FileMenuController::share(QObject *) {}

void FileMenuController::shareFromService(QObject *sender) {
    Document *document = currentAppDocument();
    auto *item = qobject_cast<MenuItem *>(sender);
    // A sender that is no menu item, or an item representing something else, gives a null service
    // and ends the command below.
    auto *service = item ? item->representedObject().value<SharingService *>() : nullptr;
    if (!document || !service)
        return;
    // The items are gathered again at the click, not kept from the time the submenu was filled.
    if (!service->performWithItems(App::sharingItems(document)))
        if (Application *application = Application::instance())
            application->beep();
}

bool FileMenuController::validateMenuItem(MenuItem *item) {
    item->setState(MenuItem::State::off);
    Document *document = currentAppDocument();
    const QString action = item->action();
    if (action == QLatin1String("preview:") || action == QLatin1String("quickLook:"))
        return hasFile(document);
    if (action == QLatin1String("previewExternal:")) {
        bool available = false;
        item->setTitle(externalPreviewTitle(document, &available));
        return available;
    }
    if (action == QLatin1String("revealInFinder:"))
        return hasFile(document) && !FolderPath::isUbiquitous(document->fileURL());
    // A document without a file is enough here: it has information and can be shared, while
    // preview and Quick Look stay disabled.
    if (action == QLatin1String("info:"))
        return document;
    if (action == QLatin1String("share:")) {
        if (document)
            fillShareMenu(item, document);
        return document;
    }
    // The entries of the Share submenu have this object as target too and are enabled here.
    return true;
}

QString FileMenuController::externalPreviewTitle(const Document *document, bool *available) {
    const std::optional<QString> name =
        hasFile(document) ? File::defaultLocalizedAppName(document->fileURL()) : std::nullopt;
    *available = bool(name);
    // A default application named Viewer gives "Preview - Viewer", with the first word localized.
    return name ? LString(QStringLiteral("Preview")) + QStringLiteral(" - ") + *name
                : LString(QStringLiteral("Preview"));
}

void FileMenuController::fillShareMenu(MenuItem *item, Document *document) {
    Menu *menu = item->submenu();
    if (!menu)
        return;
    // This runs at every validation of the Share item, so without the clearing each pass would
    // append the services once more.
    menu->removeAllItems();
    for (SharingService *service : SharingService::servicesForItems(App::sharingItems(document))) {
        MenuItem *entry = menu->addItem(service->title(), QStringLiteral("shareFromService:"));
        entry->setImage(service->image());
        entry->setRepresentedObject(QVariant::fromValue(service));
        entry->setTarget(this);
    }
}

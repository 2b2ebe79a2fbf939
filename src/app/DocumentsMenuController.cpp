/*
 * Rebuilds the document items of one menu and turns a click on such an item back into a document
 * switch. The rebuild is triggered by document list changes, renames, a notification and the
 * menu's own update request, and all of them end in buildDocumentsMenu. Each item's tag is its
 * index in the sorted list at build time, so the items are right only as long as a change of that
 * order leads to a rebuild.
 */
#include "app/DocumentsMenuController.h"

#include "app/App.h"
#include "app/AppDocumentController.h"
#include "app/DocumentWindowRole.h"
#include "pavisk/Notification.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Document.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"

namespace {
const QString previousAction = QStringLiteral("previousDocument:");
const QString nextAction = QStringLiteral("nextDocument:");
const QString changeAction = QStringLiteral("changeSelectedDocument:");
} // namespace

DocumentsMenuController::DocumentsMenuController() {
    AppDocumentController &controller = documentController();
    connect(&controller, &DocumentController::documentsChanged, this,
            &DocumentsMenuController::buildDocumentsMenu);
    // A new name (Save As) may move the document and retitles its item.
    connect(&controller, &AppDocumentController::documentChangeReported, this,
            [this](Document *, DocumentChange change) {
                if (change == DocumentChange::rename)
                    buildDocumentsMenu();
            });
    NotificationCenter::defaultCenter().addObserver(this, Notification::documentsChanged, nullptr,
                                                    [this](const auto &) { buildDocumentsMenu(); });
}

void DocumentsMenuController::setDocumentsMenu(Menu *menu) {
    m_documentsMenu = menu;
    buildDocumentsMenu();
}

void DocumentsMenuController::menuNeedsUpdate(Menu *) {
    buildDocumentsMenu();
}

void DocumentsMenuController::buildDocumentsMenu() {
    Menu *menu = m_documentsMenu;
    // The signals connected in the constructor can arrive before a menu is set, and the QPointer
    // turns null when the menu is destroyed.
    if (!menu)
        return;
    for (MenuItem *item : menu->items())
        if (!item->isSeparatorItem() && item->action() != previousAction && item->action() != nextAction)
            menu->removeItem(item);
    // The previous and next commands and the separators stay in front. With three such items,
    // documents 0 and 1 go to positions 3 and 4.
    const int kept = menu->numberOfItems();
    const std::vector<Document *> documents = app().sortedDocuments();
    for (int k = 0; k < int(documents.size()); ++k) {
        // Tags count from 0 but shortcuts from 1: k = 0 gets Ctrl+1, k = 8 gets Ctrl+9, and k = 9
        // gets an empty sequence.
        auto item = std::make_unique<MenuItem>(documents[size_t(k)]->displayName(), changeAction,
                                               k + 1 <= 9 ? QKeySequence(Qt::CTRL | (Qt::Key_0 + k + 1))
                                                          : QKeySequence());
        item->setTarget(this);
        item->setTag(k);
        menu->insertItem(std::move(item), kept + k);
    }
}

bool DocumentsMenuController::validateMenuItem(MenuItem *item) {
    // Switching needs a second document to go to.
    if (item->action() == previousAction || item->action() == nextAction)
        return documentController().documents().size() >= 2;
    item->setState(MenuItem::State::off);
    return true;
}

void DocumentsMenuController::previousDocument(QObject *) {
    documentController().switchToPreviousDocument();
}

void DocumentsMenuController::nextDocument(QObject *) {
    documentController().switchToNextDocument();
}

void DocumentsMenuController::changeSelectedDocument(QObject *sender) {
    if (auto *item = qobject_cast<MenuItem *>(sender))
        documentController().switchToDocumentWithNumber(item->tag());
}

/*
 * Connects the toolbar's pop-ups with the view that compares. Each document item carries its
 * document as item data, and choosing an item hands that document, or null, to the matching side
 * of the CompareViewController. That controller holds the actual choice: whenever the documents
 * change or a side loses its own, the pop-ups are rebuilt and their selection is taken from it.
 * loadWindow has to come before windowDidLoad, which uses the window and toolbar it makes.
 */
#include "output/CompareWindowController.h"

#include "app/App.h"
#include "documents/Document.h"
#include "output/CompareToolbar.h"
#include "output/CompareViewController.h"
#include "pavisk/Const.h"
#include "pavisk/FolderPath.h"
#include "pavisk/Notification.h"
#include "platform/core/Localized.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Window.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// "No Document" carries no data, so it comes back as null, which is also what empties a side.
Documents::Document *documentAt(QComboBox *popUp, int index) {
    return qobject_cast<Documents::Document *>(popUp->itemData(index).value<QObject *>());
}

void select(QComboBox *popUp, Documents::Document *document) {
    // Starts at 1 because item 0 is "No Document"; a null document, or one not in the list, ends
    // up there.
    for (int i = 1; document && i < popUp->count(); ++i) {
        if (documentAt(popUp, i) == document) {
            popUp->setCurrentIndex(i);
            return;
        }
    }
    popUp->setCurrentIndex(0);
}

} // namespace

CompareViewController *CompareWindowController::compareViewController() const {
    return qobject_cast<CompareViewController *>(contentViewController());
}

void CompareWindowController::loadWindow() {
    auto window = std::make_unique<Window>();
    auto toolbar = std::make_unique<CompareToolbar>();
    // Taken before the move, which leaves the unique_ptr empty.
    m_toolbar = toolbar.get();
    window->addTitlebarAccessoryViewController(std::move(toolbar));
    window->setContentViewController(std::make_unique<CompareViewController>());
    window->setFrame(QRect(0, 0, 1100, 750), false);
    setWindow(std::move(window));
}

void CompareWindowController::windowDidLoad() {
    WindowController::windowDidLoad();
    window()->setTitle(LString(QStringLiteral("Compare")));
    // The toolbar's view must be loaded by now, since its accessors return null before that.
    m_toolbar->toolbarItemA()->setText(LString(QStringLiteral("Left")));
    m_toolbar->toolbarItemB()->setText(LString(QStringLiteral("Right")));
    m_toolbar->refreshToolbarItem()->setText(LString(QStringLiteral("Refresh")));
    // activated is sent for the user's choice only, not for setCurrentIndex, so rebuilding the
    // menus does not set the documents again.
    connect(m_toolbar->popUpButtonA(), QOverload<int>::of(&QComboBox::activated), this,
            &CompareWindowController::compareAChanged);
    connect(m_toolbar->popUpButtonB(), QOverload<int>::of(&QComboBox::activated), this,
            &CompareWindowController::compareBChanged);
    connect(m_toolbar->refreshToolbarItem(), &QToolButton::clicked, this, [this] { refresh(nullptr); });
    NotificationCenter::defaultCenter().addObserver(
        this, Notification::documentsChanged, nullptr,
        [this](const NotificationCenter::Posted &) { buildDocumentMenus(); });
    if (CompareViewController *compare = compareViewController())
        connect(compare, &CompareViewController::documentGone, this,
                &CompareWindowController::buildDocumentMenus);
    buildDocumentMenus();
}

void CompareWindowController::buildDocumentMenus() {
    if (!m_toolbar)
        return;
    QComboBox *popUps[] = {m_toolbar->popUpButtonA(), m_toolbar->popUpButtonB()};
    for (QComboBox *popUp : popUps) {
        // clear and addItem move the current index; the blocker keeps the pop-up quiet while its
        // list is incomplete.
        const QSignalBlocker quiet(popUp);
        popUp->clear();
        popUp->addItem(LString(QStringLiteral("No Document")));
        for (::Document *document : app().sortedDocuments()) {
            // Open documents of another type are left out of the list.
            auto *text = qobject_cast<Documents::Document *>(document);
            if (!text)
                continue;
            QString title = text->displayName();
            // The folder tells apart files of the same name; a document without a local file shows
            // its name alone.
            if (text->fileURL().isLocalFile())
                title += Const::separator +
                         FolderPath::localizedFolderPathToDisplay(text->fileURL(), app().ubiquitiosPath);
            popUp->addItem(title, QVariant::fromValue<QObject *>(text));
        }
    }
    CompareViewController *compare = compareViewController();
    // Clearing the list lost the selection, so it is set again from the documents in use.
    select(popUps[0], compare ? compare->documentA() : nullptr);
    select(popUps[1], compare ? compare->documentB() : nullptr);
}

// "No Document" empties its side, on the left as on the right.
void CompareWindowController::compareAChanged(int index) {
    if (CompareViewController *compare = compareViewController())
        compare->setDocumentA(documentAt(m_toolbar->popUpButtonA(), index));
}

void CompareWindowController::compareBChanged(int index) {
    if (CompareViewController *compare = compareViewController())
        compare->setDocumentB(documentAt(m_toolbar->popUpButtonB(), index));
}

// The sender is not used; the Refresh button passes null.
void CompareWindowController::refresh(QObject *) {
    if (CompareViewController *compare = compareViewController())
        compare->refresh();
}

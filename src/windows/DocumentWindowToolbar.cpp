/*
 * Builds the items of a document window's toolbar from one static table and carries out their
 * actions. An identifier is looked up in the table for its label, icon and action name, and the
 * item made from that row has this object as its target, so an action name in the table must match
 * an invokable method here. Actions on the document ask the controller for it at the moment of the
 * call, so a change of document needs no update here. The sidebar and tab bar actions change only
 * a stored preference. The Functions item reaches one shared list in two ways, through a menu
 * popped up at the item and through the submenu of its menu form.
 */
#include "windows/DocumentWindowToolbar.h"

#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppDocumentController.h"
#include "app/AppPrefs.h"
#include "app/DocumentWindowRole.h"
#include "app/MainStoryboard.h"
#include "documents/Document.h"
#include "documents/FunctionsController.h"
#include "editor/EditorStoryboard.h"
#include "pavisk/Defaults.h"
#include "platform/core/Localized.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "windows/DocumentWindowController.h"

#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace {
// One row of the table. The identifier is held by reference, so it must be bound to a string that
// lives as long as the table, such as a Const::Toolbar constant; a temporary would leave it
// dangling. The label is the key handed to LString when an item is made, not the text shown.
struct OwnItem {
    const QString &identifier;
    const char *label;
    const char *action;
    const char *themeIcon; // or the path of a resource of the program's, starting with ':'
    QStyle::StandardPixmap fallback;
};

// The items of the window's own, in the order of their table.
const std::vector<OwnItem> &ownItems() {
    // Built on the first call and kept until the program ends, which is what lets ownItem() hand
    // out pointers to its rows.
    static const std::vector<OwnItem> items{
        {Const::Toolbar::advancedFind, "Advanced Find", "advancedFind:", "edit-find",
         QStyle::SP_FileDialogContentsView},
        {Const::Toolbar::close, "Close", "close:", "document-close", QStyle::SP_DialogCloseButton},
        {Const::Toolbar::info, "Info", "showInfo:", "dialog-information", QStyle::SP_MessageBoxInformation},
        {Const::Toolbar::new_, "New", "newDocument:", "document-new", QStyle::SP_FileIcon},
        {Const::Toolbar::open, "Open", "open:", "document-open", QStyle::SP_DialogOpenButton},
        {Const::Toolbar::preview, "Preview", "preview:", "text-html", QStyle::SP_FileDialogInfoView},
        {Const::Toolbar::quickLook, "Quick Look", "showQuickLook:", "document-preview",
         QStyle::SP_FileDialogDetailedView},
        {Const::Toolbar::save, "Save", "saveDocument:", "document-save", QStyle::SP_DialogSaveButton},
        {Const::Toolbar::share, "Share", "share:", "document-send", QStyle::SP_ArrowUp},
        {Const::Toolbar::sidebar, "Sidebar", "sidebar:", "view-split-left-right",
         QStyle::SP_FileDialogListView},
        // Icon themes have no tab bar icon: the program ships its own.
        {Const::Toolbar::tabBar, "Tab Bar", "tabBar:", ":/tervane/ToolbarTabBar.svg",
         QStyle::SP_TitleBarNormalButton},
        {Const::Toolbar::functions, "Functions", "functions:", "code-context",
         QStyle::SP_FileDialogDetailedView},
    };
    return items;
}

// Finds the row of an identifier by comparing one after the other; a dozen rows need no index.
// Null means that the identifier is not one of the window's own, and callers must check for it.
const OwnItem *ownItem(const QString &identifier) {
    for (const OwnItem &item : ownItems())
        if (item.identifier == identifier)
            return &item;
    return nullptr;
}
} // namespace

DocumentWindowToolbar::DocumentWindowToolbar(DocumentWindowController *controller)
    : m_controller(controller) {}

QStringList DocumentWindowToolbar::ownItemIdentifiers() {
    QStringList identifiers;
    for (const OwnItem &item : ownItems())
        identifiers << item.identifier;
    return identifiers;
}

QIcon DocumentWindowToolbar::imageForItemIdentifier(const QString &identifier) {
    const OwnItem *item = ownItem(identifier);
    if (!item)
        return {};
    const QString name = QString::fromLatin1(item->themeIcon);
    // A leading colon marks a Qt resource path, which is loaded directly without consulting the
    // fallback. Other names go to the icon theme: "edit-find" gives the theme's icon, or
    // SP_FileDialogContentsView in the current style when the theme has none.
    if (name.startsWith(QLatin1Char(':')))
        return QIcon(name);
    return QIcon::fromTheme(name, QApplication::style()->standardIcon(item->fallback));
}

QStringList DocumentWindowToolbar::toolbarAllowedItemIdentifiers(Toolbar *) {
    return {Const::Toolbar::advancedFind, Const::Toolbar::close,
            Const::Toolbar::functions,    Const::Toolbar::info,
            Const::Toolbar::new_,         Const::Toolbar::open,
            Const::Toolbar::preview,      Const::Toolbar::save,
            Const::Toolbar::share,        Const::Toolbar::sidebar,
            Const::Toolbar::tabBar,       ToolbarItem::flexibleSpaceIdentifier,
            ToolbarItem::spaceIdentifier, ToolbarItem::separatorIdentifier,
            ToolbarItem::printIdentifier};
}

QStringList DocumentWindowToolbar::toolbarDefaultItemIdentifiers(Toolbar *) {
    return {Const::Toolbar::sidebar, Const::Toolbar::tabBar,       ToolbarItem::flexibleSpaceIdentifier,
            Const::Toolbar::share,   ToolbarItem::spaceIdentifier, Const::Toolbar::info};
}

std::unique_ptr<ToolbarItem>
DocumentWindowToolbar::toolbarItemForItemIdentifier(Toolbar *, const QString &identifier, bool) {
    const OwnItem *own = ownItem(identifier);
    // The space, separator and print identifiers are allowed in the toolbar but have no row in the
    // table, so they end here with null.
    if (!own)
        return nullptr;
    auto item = std::make_unique<ToolbarItem>(identifier);
    item->setLabel(LString(QString::fromLatin1(own->label)));
    item->setImage(imageForItemIdentifier(identifier));
    // Target and action go together: the action is a name, such as "newDocument:", that is looked
    // up on this object, so renaming a method means changing its row too.
    item->setTarget(this);
    item->setAction(QString::fromLatin1(own->action));
    // The menu form gets an empty submenu with this object as its delegate; menuNeedsUpdate()
    // fills it later, so the list is not fetched while the toolbar is being built.
    if (identifier == Const::Toolbar::functions) {
        item->setViewSize(QSize(40, 27));
        auto form = std::make_unique<MenuItem>(LString(QStringLiteral("Functions")));
        auto submenu = std::make_unique<Menu>(QString());
        submenu->setDelegate(this);
        form->setSubmenu(std::move(submenu));
        item->setMenuFormRepresentation(std::move(form));
    }
    return item;
}

// Null when the controller is gone (the pointer to it is guarded), when it has no document, or
// when its document is of another class. The document actions rely on this one check.
Documents::Document *DocumentWindowToolbar::document() const {
    return m_controller ? qobject_cast<Documents::Document *>(m_controller->document()) : nullptr;
}

// Decides by action name, not by identifier. A window or pane that already exists is enough; only
// without one does the storyboard have to be able to make it. Preview and Quick Look need a
// document as well. Other items stay enabled even when there is no document.
bool DocumentWindowToolbar::validateToolbarItem(ToolbarItem *item) {
    const QString action = item->action();
    Documents::Document *shown = document();
    // A window that cannot be made yet leaves its item disabled.
    if (action == QLatin1String("advancedFind:"))
        return app().findWindowController || storyboard().hasController(Const::Storyboard::find);
    if (action == QLatin1String("preview:"))
        return shown &&
               (shown->previewViewController() || storyboard().hasController(Editor::Destination::preview));
    if (action == QLatin1String("showQuickLook:"))
        return shown && (shown->quickLookViewController() ||
                         storyboard().hasController(Editor::Destination::quickLook));
    return true;
}

void DocumentWindowToolbar::share(QObject *sender) {
    if (Documents::Document *shown = document())
        shown->share(sender);
}

void DocumentWindowToolbar::saveDocument(QObject *sender) {
    if (Documents::Document *shown = document())
        shown->saveDocument(sender);
}

void DocumentWindowToolbar::showQuickLook(QObject *sender) {
    if (Documents::Document *shown = document())
        shown->showQuickLook(sender);
}

void DocumentWindowToolbar::preview(QObject *sender) {
    if (Documents::Document *shown = document())
        shown->showPreview(sender);
}

void DocumentWindowToolbar::showInfo(QObject *sender) {
    if (Documents::Document *shown = document())
        shown->showInfo(sender);
}

// The window is looked up from the document, and the controller is passed on as the sender in
// place of the toolbar item.
void DocumentWindowToolbar::close(QObject *) {
    if (Window *window = DocumentWindowRole::windowOf(document()))
        window->performClose(m_controller);
}

void DocumentWindowToolbar::advancedFind(QObject *) {
    // Names the same App member that validateToolbarItem() reads, so an existing find window keeps
    // the item enabled.
    app().showSingleInstanceWindow(&App::findWindowController, Const::Storyboard::find);
}

void DocumentWindowToolbar::functions(QObject *sender) {
    // Held in a member because popup() returns at once: a local menu would be destroyed before the
    // user could choose from it. Each use replaces the menu of the one before. When the sender is
    // not a widget, the menu is filled but not shown, as there is no place to put it.
    m_functionsMenu = std::make_unique<Menu>();
    FunctionsController::shared().insertFunctionsIntoMenu(m_functionsMenu.get());
    // Shown at the item, and refilled in place when the list is ready.
    if (auto *view = qobject_cast<QWidget *>(sender))
        m_functionsMenu->qMenu()->popup(view->mapToGlobal(view->rect().bottomLeft()));
}

// Fills the menu it is given and leaves m_functionsMenu alone, so the menu form and the pop-up do
// not disturb each other.
void DocumentWindowToolbar::menuNeedsUpdate(Menu *menu) {
    FunctionsController::shared().insertFunctionsIntoMenu(menu);
}

void DocumentWindowToolbar::newDocument(QObject *) {
    documentController().newDocument(nullptr);
}

void DocumentWindowToolbar::open(QObject *) {
    documentController().openDocument(nullptr);
}

void DocumentWindowToolbar::sidebar(QObject *) {
    Defaults().negateWithBoolKey(Prefs::showSidebar);
}

// The tab strip is not touched here: the window controller adds or removes it when it sees the
// preference change.
void DocumentWindowToolbar::tabBar(QObject *) {
    Defaults().negateWithBoolKey(Prefs::showTabBar);
}

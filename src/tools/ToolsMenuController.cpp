/*
 * Rebuilds two menu lists from stored records and carries out the menu's actions on the current
 * document or in the tool windows. Each generated item carries its own record, so firing one needs
 * no lookup in the settings; a change to a stored list replaces that menu's generated items.
 * Actions look up the current text view or document when they fire. The colour picks alone
 * remember a view between calls, in m_colorSession: insertColorValue clears it, and insertColor
 * reads and renews it.
 */
#include "tools/ToolsMenuController.h"

#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppPrefs.h"
#include "documents/Document.h"
#include "documents/FunctionsController.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/Const.h"
#include "pavisk/Defaults.h"
#include "pavisk/TextCommands.h"
#include "platform/core/Dispatch.h"
#include "platform/core/UndoManager.h"
#include "platform/text/TextStorageBase.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Window.h"
#include "tools/CommandsViewController.h"
#include "tools/CurrentText.h"
#include "tools/InlineTarget.h"
#include "tools/RecordList.h"
#include "tools/SnippetsViewController.h"

#include <QApplication>
#include <QColorDialog>
#include <QThread>

namespace {

const QString snippetAction = QStringLiteral("snippetShortcutFired:");
const QString commandAction = QStringLiteral("commandShortcutFired:");

void beep() {
    if (Application *application = Application::instance())
        application->beep();
}

WindowController *openSnippets(bool show) {
    WindowController *controller =
        app().singleInstanceWindowController(&App::snippetsWindowController, Const::Storyboard::snippets);
    if (controller && show)
        controller->showWindow(nullptr);
    return controller;
}

SnippetsViewController *shownSnippetsEditor() {
    WindowController *controller = openSnippets(true);
    return controller ? qobject_cast<SnippetsViewController *>(controller->contentViewController()) : nullptr;
}

CommandsViewController *shownCommandsEditor() {
    WindowController *controller =
        app().singleInstanceWindowController(&App::commandsWindowController, Const::Storyboard::commands);
    if (!controller)
        return nullptr;
    controller->showWindow(nullptr);
    return qobject_cast<CommandsViewController *>(controller->contentViewController());
}

// An empty map stands for a sender that is not a menu item or carries no dictionary; hasString is
// then false, and snippetShortcutFired stops.
QVariantMap recordOf(QObject *sender) {
    auto *item = qobject_cast<MenuItem *>(sender);
    if (!item || item->representedObject().userType() != QMetaType::QVariantMap)
        return {};
    return item->representedObject().toMap();
}

} // namespace

ToolsMenuController::ToolsMenuController(QObject *parent)
    : QObject(parent) {}

// The dialog may have gone already with a window that became its parent; the pointer is then null
// and the delete does nothing.
ToolsMenuController::~ToolsMenuController() {
    delete m_colorPanel.data();
}

void ToolsMenuController::setSnippetsMenu(Menu *menu) {
    m_snippetsMenu = menu;
    awakeFromNib();
}

void ToolsMenuController::setCommandsMenu(Menu *menu) {
    m_commandsMenu = menu;
    awakeFromNib();
}

void ToolsMenuController::awakeFromNib() {
    // Both setters come here, so without the flag each list would be observed twice.
    if (m_awake)
        return;
    m_awake = true;
    observe(Prefs::snippets);
    observe(Prefs::commands);
    // Waiting a turn lets the second menu be connected before the build; buildMenu skips a menu
    // that is still null.
    Delay(0, this, [this] {
        buildSnippetsMenu();
        buildCommandsMenu();
    });
}

void ToolsMenuController::observe(const QString &key) {
    Defaults().observe(key, this, [this, key] {
        const auto rebuild = [this, key] {
            key == Prefs::snippets ? buildSnippetsMenu() : buildCommandsMenu();
        };
        // Menus are only touched on the main thread, whoever stored the list.
        if (QThread::currentThread() == qApp->thread())
            rebuild();
        else
            Main(this, rebuild);
    });
}

void ToolsMenuController::buildSnippetsMenu() {
    buildMenu(m_snippetsMenu, Prefs::snippets, snippetAction);
}

void ToolsMenuController::buildCommandsMenu() {
    buildMenu(m_commandsMenu, Prefs::commands, commandAction);
}

void ToolsMenuController::buildMenu(Menu *menu, const QString &key, const QString &action) {
    if (!menu)
        return;
    // The old items go before the list is read, so a missing or mistyped list leaves just the
    // fixed items.
    for (MenuItem *item : menu->items())
        if (item->action() == action)
            menu->removeItem(item);
    // Counted after the removal: with 3 fixed items, two named records go in at 3 and 4. A record
    // skipped for lack of a name uses up no position.
    int index = menu->numberOfItems();
    const std::optional<QVariantList> list = RecordList::read(key);
    if (!list)
        return;
    for (const QVariant &element : RecordList::sorted(*list)) {
        const QVariantMap record = element.toMap();
        if (!RecordList::hasString(record, Const::Key::name))
            continue;
        auto item = std::make_unique<MenuItem>(RecordList::string(record, Const::Key::name), action);
        item->setTarget(this);
        item->setRepresentedObject(record);
        menu->insertItem(std::move(item), index++);
    }
}

void ToolsMenuController::snippets(QObject *) {}
void ToolsMenuController::commands(QObject *) {}
void ToolsMenuController::functions(QObject *) {}

void ToolsMenuController::snippetShortcutFired(QObject *sender) {
    const QVariantMap record = recordOf(sender);
    BasicTextView *view = CurrentText::textView();
    if (!RecordList::hasString(record, Const::Key::text) || !view)
        return;
    Text::insertSnippet(RecordList::string(record, Const::Key::text), view);
}

void ToolsMenuController::commandShortcutFired(QObject *sender) {
    auto *item = qobject_cast<MenuItem *>(sender);
    if (!item || item->representedObject().userType() != QMetaType::QVariantMap)
        return;
    const QVariantMap record = item->representedObject().toMap();
    const bool insertInline = RecordList::flag(record, Const::Key::inline_);
    // The order of the tests below matters: the window is made first and insertInline asked after,
    // so an inline command gets its controller too. A window that exists already is not shown
    // again here.
    std::unique_ptr<WindowController> &field = app().commandsWindowController;
    // An inline command leaves the document window in front: a Commands window not open yet is
    // made but not shown.
    if (!field &&
        app().singleInstanceWindowController(&App::commandsWindowController, Const::Storyboard::commands) &&
        !insertInline)
        field->showWindow(nullptr);
    if (insertInline)
        if (Documents::Document *document = CurrentText::document())
            document->showWindows();
    if (field)
        if (auto *editor = qobject_cast<CommandsViewController *>(field->contentViewController()))
            editor->runCommandDictionary(record);
}

void ToolsMenuController::createSnippetFromSelection(QObject *) {
    BasicTextView *view = CurrentText::textView();
    if (!view)
        return;
    // The selection is read before the Snippets window is shown, so opening it cannot affect what
    // goes into the new record.
    const std::optional<QString> selection = InlineTarget::currentSelection();
    if (!selection) {
        beep();
        return;
    }
    if (SnippetsViewController *editor = shownSnippetsEditor())
        editor->newSnippetWithContent(*selection);
}

void ToolsMenuController::newSnippet(QObject *) {
    if (SnippetsViewController *editor = shownSnippetsEditor())
        editor->newObject();
}

void ToolsMenuController::newCommand(QObject *) {
    if (CommandsViewController *editor = shownCommandsEditor())
        editor->newObject();
}

void ToolsMenuController::editSnippets(QObject *) {
    openSnippets(true);
}

void ToolsMenuController::editCommands(QObject *) {
    shownCommandsEditor();
}

void ToolsMenuController::runCurrentText(QObject *) {
    if (CommandsViewController *editor = shownCommandsEditor())
        editor->runCurrentText();
}

void ToolsMenuController::runSelectionInline(QObject *) {
    CommandsViewController::runSelectionInline();
}

void ToolsMenuController::hexView(QObject *) {
    if (Documents::Document *document = CurrentText::document())
        document->showHex();
}

void ToolsMenuController::previousFunction(QObject *) {
    FunctionsController::shared().previousFunction();
}

void ToolsMenuController::nextFunction(QObject *) {
    FunctionsController::shared().nextFunction();
}

QColorDialog *ToolsMenuController::colorPanel() {
    // Made again when a parent window has taken the former dialog with it, since the guarded
    // pointer is null by then.
    if (!m_colorPanel) {
        m_colorPanel = new QColorDialog;
        m_colorPanel->setOption(QColorDialog::NoButtons);
        m_colorPanel->setWindowTitle(QStringLiteral("Colors"));
        // The signal comes with each change of the colour in the dialog, without a confirming
        // step, so trying several colours calls insertColor several times.
        connect(m_colorPanel, &QColorDialog::currentColorChanged, this,
                [this] { insertColor(m_colorPanel); });
    }
    return m_colorPanel;
}

void ToolsMenuController::insertColorValue(QObject *) {
    QColorDialog *panel = colorPanel();
    if (panel->isVisible() && panel->isActiveWindow()) {
        panel->hide();
        return;
    }
    // A dialog of the document's window: the window manager keeps it above that window, and its
    // clicks are its own.
    Documents::Document *document = CurrentText::document();
    Window *window = document ? document->windowForSheet() : nullptr;
    QWidget *owner = window ? window->widget() : nullptr;
    // Only a new owner calls for reparenting. setParent hides a widget, and the show below brings
    // it back. From then on the dialog is deleted with that window.
    if (owner && panel->parentWidget() != owner) {
        panel->hide();
        panel->setParent(owner, Qt::Dialog);
    }
    // Forgetting the last pick makes the next one replace whatever is selected then.
    m_colorSession.reset();
    panel->show();
    panel->raise();
    panel->activateWindow();
}

QString ToolsMenuController::colorText(const QColor &color) {
    const QColor rgb = color.toRgb();
    const auto component = [](double value) { return QString::number(int(value * 255.0)); };
    return QStringLiteral("rgb(%1,%2,%3)")
        .arg(component(rgb.redF()), component(rgb.greenF()), component(rgb.blueF()));
}

void ToolsMenuController::insertColor(QObject *sender) {
    BasicTextView *view = CurrentText::textView();
    auto *panel = qobject_cast<QColorDialog *>(sender);
    if (!view) {
        beep();
        return;
    }
    const QColor color = panel ? panel->currentColor() : QColor();
    if (!color.isValid()) {
        beep();
        return;
    }
    const QString text = colorText(color);
    // The session's earlier pick, still in place and selected, is taken back: one step in all.
    const ColorSession *session = m_colorSession && m_colorSession->view == view ? &*m_colorSession : nullptr;
    // If the first pick replaced 4 characters at 10 with "rgb(255,0,0)", earlier is location 10
    // and length 12, while replaced stays location 10 and length 4.
    const Range earlier = session ? Range(session->replaced.location, session->inserted.size()) : Range();
    UndoManager *undo = view->undoManager();
    // All of this must hold before undoing: the inserted text is selected, there is a step to
    // undo, and the text at that place is still the same. The length is tested before substring,
    // so the range lies inside the text. Otherwise the pick goes to the current selection.
    const bool replacesEarlier = session && view->selectedRange() == earlier && undo && undo->canUndo() &&
                                 view->textStorage() && view->textStorage()->length() >= earlier.end() &&
                                 view->textStorage()->string().substring(earlier) == session->inserted;
    // Undoing brings back the text the first pick replaced, so the new value goes over that range
    // and not over the inserted one: in the example, 4 characters at 10 and not 12.
    const Range range = replacesEarlier ? session->replaced : view->selectedRange();
    if (replacesEarlier)
        undo->undo();
    if (!view->replaceWithUndo(text, range, true)) {
        // After a failed replacement the session is dropped, so the next pick does not look for
        // text that was not inserted.
        m_colorSession.reset();
        beep();
        return;
    }
    // The range kept is the one that held before the session's value went in, so a third pick can
    // take back the second in the same way.
    m_colorSession = ColorSession{view, range, text};
}

bool ToolsMenuController::validateMenuItem(MenuItem *item) {
    const QString action = item->action();
    if (action == QStringLiteral("hexView:"))
        return CurrentText::document() != nullptr;
    // The Functions submenu is filled while its item is validated; the functions action itself
    // does nothing.
    if (action == QStringLiteral("functions:")) {
        if (Menu *submenu = item->submenu())
            FunctionsController::shared().insertFunctionsIntoMenu(submenu);
        return true;
    }
    if (action == QStringLiteral("insertColorValue:") || action == QStringLiteral("runCurrentText:"))
        return CurrentText::textView() != nullptr;
    if (action == QStringLiteral("runSelectionInline:") ||
        action == QStringLiteral("createSnippetFromSelection:")) {
        const BasicTextView *view = CurrentText::textView();
        return view && view->selectedRange().length > 0;
    }
    item->setState(MenuItem::State::off);
    return true;
}

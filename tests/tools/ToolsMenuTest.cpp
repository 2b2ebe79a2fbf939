/*
 * Runs the Tools menu as the program loads it and checks what its actions do to documents, stored
 * lists and tool windows. The fixture loads the menu description and takes the controller from an
 * item's target; tests then reach items by their action string. Most tests write records to the
 * defaults, read the submenus that list them, perform an item and look at the text view. Beeps are
 * compared as differences, and work started in the background is settled before its result is
 * read.
 */
#include "ToolsFixture.h"
#include "app/App.h"
#include "app/AppDelegate.h"
#include "app/AppPrefs.h"
#include "app/PreferencesController.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/Const.h"
#include "pavisk/Defaults.h"
#include "pavisk/Task.h"
#include "platform/ui/Action.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/ResponderChain.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/TurnPump.h"
#include "tools/CommandText.h"
#include "tools/RecordList.h"
#include "tools/SnippetsViewController.h"
#include "tools/ToolsMenuController.h"

#include <QColorDialog>
#include <QFile>
#include <QLineEdit>

// Q_INIT_RESOURCE declares an external function, so it must be expanded outside any namespace,
// hence its place before the anonymous one.
static void initResources() {
    Q_INIT_RESOURCE(AppResources);
}

namespace {

class ToolsMenuTest : public ToolsFixture {
protected:
    // The order is fixed: the resource has to be registered before the file opens, and the menu
    // loaded before an item can name its target. The checks are EXPECT because gtest's ASSERT
    // macros return from the function and cannot be used in a constructor.
    ToolsMenuTest() {
        initResources();
        QFile file(AppDelegate::mainMenuResource);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        // As the program loads it: the controller is the one the description names.
        mainMenu = AppDelegate::loadMainMenu(file.readAll());
        controller = qobject_cast<ToolsMenuController *>(tools("snippets:")->target());
        EXPECT_NE(controller, nullptr);
        pumpTurns(1);
    }

    // Looks only at the menu's own items and keeps their order, so a result also shows how the
    // records were sorted.
    static QStringList titles(Menu *menu, const QString &action) {
        QStringList found;
        for (MenuItem *item : menu->items())
            if (item->action() == action)
                found << item->title();
        return found;
    }
    // Searches depth first in menu order, testing an item before its submenu. Where several items
    // share an action, as the listed snippets do, the first one is returned; nullptr means no item
    // has it.
    static MenuItem *item(Menu *menu, const QString &action) {
        for (MenuItem *one : menu->items()) {
            if (one->action() == action)
                return one;
            if (one->submenu())
                if (MenuItem *inner = item(one->submenu(), action))
                    return inner;
        }
        return nullptr;
    }
    MenuItem *tools(const char *action) { return item(mainMenu.get(), QString::fromLatin1(action)); }

    std::unique_ptr<Menu> mainMenu;
    // Borrowed from the loaded menu's item; the fixture neither creates nor deletes it.
    ToolsMenuController *controller = nullptr;
};

TEST_F(ToolsMenuTest, TheSubmenusListTheRecordsSortedAfterTheirFixedItems) {
    ASSERT_NE(controller->snippetsMenu(), nullptr);
    ASSERT_NE(controller->commandsMenu(), nullptr);
    // Counted while no records are stored, so it is also the index at which the first record's
    // item will appear.
    const int fixed = controller->snippetsMenu()->numberOfItems();
    QVariantMap nameless{{Const::Key::text, "no name"}};
    // Five records give four items: the one without a name key is left out, while an empty name is
    // listed and sorts first. Equal names are both kept, which gives "", "a", "b", "b".
    Defaults().setObject(
        QVariantList{record("b", "B"), record("", "empty"), nameless, record("a", "A"), record("b", "B2")},
        Prefs::snippets);
    EXPECT_EQ(titles(controller->snippetsMenu(), "snippetShortcutFired:"), (QStringList{"", "a", "b", "b"}));
    EXPECT_EQ(controller->snippetsMenu()->itemAtIndex(fixed)->title(), QString()) << "after the fixed items";
    for (MenuItem *one : controller->snippetsMenu()->items())
        if (one->action() == "snippetShortcutFired:") {
            EXPECT_TRUE(one->keyEquivalent().isEmpty());
            EXPECT_EQ(one->representedObject().toMap().value(Const::Key::name).userType(),
                      QMetaType::QString);
        }

    // A stored value that is not a list counts as no records, so the menu shrinks back to its
    // fixed items.
    Defaults().setObject(QStringLiteral("broken"), Prefs::snippets);
    EXPECT_EQ(controller->snippetsMenu()->numberOfItems(), fixed);
    Defaults().setObject(QVariantList{record("cmd", "true")}, Prefs::commands);
    EXPECT_EQ(titles(controller->commandsMenu(), "commandShortcutFired:"), QStringList{"cmd"});
}

TEST_F(ToolsMenuTest, EveryToolsItemReachesThisControllerAndValidates) {
    Menu *toolsMenu = controller->snippetsMenu()->supermenuItem()->menu();
    // A std::function rather than auto, because the lambda calls itself for each submenu.
    std::function<void(Menu *)> check = [&](Menu *menu) {
        for (MenuItem *one : menu->items()) {
            if (!one->action().isEmpty()) {
                EXPECT_EQ(ResponderChain::targetForAction(one->action(), one->target(), one), controller)
                    << one->action().toStdString();
            }
            if (one->submenu())
                check(one->submenu());
        }
    };
    check(toolsMenu);

    // Without a document only the list items are enabled.
    toolsMenu->update();
    controller->commandsMenu()->update();
    for (const char *action : {"hexView:", "insertColorValue:", "runCurrentText:"})
        EXPECT_FALSE(tools(action)->isEnabled()) << action;
    // The default selection is empty, so the items that need only a document become enabled here
    // and those that need selected text do not.
    Documents::Document *document = shown(QStringLiteral("some text"));
    controller->snippetsMenu()->update();
    controller->commandsMenu()->update();
    toolsMenu->update();
    for (const char *action : {"hexView:", "insertColorValue:", "runCurrentText:", "newSnippet:"})
        EXPECT_TRUE(tools(action)->isEnabled()) << action;
    for (const char *action : {"runSelectionInline:", "createSnippetFromSelection:"})
        EXPECT_FALSE(tools(action)->isEnabled()) << action;
    viewOf(document).setSelectedRange(Range(0, 4));
    controller->snippetsMenu()->update();
    controller->commandsMenu()->update();
    for (const char *action : {"runSelectionInline:", "createSnippetFromSelection:"})
        EXPECT_TRUE(tools(action)->isEnabled()) << action;
    // Every validation refills the functions submenu, first with its placeholder.
    EXPECT_EQ(tools("functions:")->submenu()->itemAtIndex(0)->title(), QStringLiteral("Loading…"));
    // The functions submenu still shows its placeholder, so work for it may be pending; it gets to
    // finish before the document goes.
    settle();
}

TEST_F(ToolsMenuTest, APickedSnippetIsInsertedAndTheSelectionBecomesASnippet) {
    Defaults().setObject(QVariantList{record("greeting", "hello")}, Prefs::snippets);
    Documents::Document *document = shown(QStringLiteral("say !"), Range(4, 0));
    // Only one snippet is stored, so the first item with this action is "greeting". The caret at 4
    // lies between "say " and "!", which gives "say hello!".
    ASSERT_TRUE(tools("snippetShortcutFired:")->perform());
    EXPECT_EQ(viewOf(document).string(), QStringLiteral("say hello!"));

    viewOf(document).setSelectedRange(Range(0, 3));
    ASSERT_TRUE(tools("createSnippetFromSelection:")->perform());
    ASSERT_NE(app().snippetsWindowController, nullptr);
    EXPECT_TRUE(app().snippetsWindowController->window()->isVisible());
    // The new record takes index 0 and holds the text alone, with no name key. That is why row 0
    // is selected below and the name field is empty.
    EXPECT_EQ(Defaults().arrayForKey(Prefs::snippets).value(0),
              QVariant(QVariantMap{{Const::Key::text, "say"}}));
    auto *editor =
        qobject_cast<SnippetsViewController *>(app().snippetsWindowController->contentViewController());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->tableView->selectedRow(), 0);
    EXPECT_TRUE(editor->nameTextField->text().isEmpty());

    // The same window again, never a second.
    WindowController *first = app().snippetsWindowController.get();
    controller->editSnippets(nullptr);
    EXPECT_EQ(app().snippetsWindowController.get(), first);

    viewOf(document).setSelectedRange(Range(2, 0));
    // The count keeps growing over the test, so only the difference tells whether this call beeped
    // for the empty selection.
    const int beeps = application.beepCount();
    controller->createSnippetFromSelection(nullptr);
    EXPECT_EQ(application.beepCount() - beeps, 1);
}

TEST_F(ToolsMenuTest, AnInlineCommandFromTheMenuLeavesTheCommandsWindowHidden) {
    // '%s' is printf's own format and reaches the shell as it is, while %%s gives way to the
    // selection. With "def" selected the pipeline prints "DEF", which replaces it.
    QVariantMap inlineCommand = record("upper", "printf '%s' %%s | tr a-z A-Z");
    inlineCommand[Const::Key::inline_] = true;
    Defaults().setObject(QVariantList{inlineCommand, record("shown", "echo result")}, Prefs::commands);
    Documents::Document *document = shown(QStringLiteral("abc def"), Range(4, 3));
    MenuItem *upper = controller->commandsMenu()->itemWithTitle(QStringLiteral("upper"));
    ASSERT_NE(upper, nullptr);
    upper->perform();
    settle();
    EXPECT_EQ(viewOf(document).string(), QStringLiteral("abc DEF"));
    // Even an inline command creates the Commands controller; what differs is that its window
    // stays hidden until a command without the flag runs.
    ASSERT_NE(app().commandsWindowController, nullptr);
    EXPECT_FALSE(app().commandsWindowController->window()->isVisible());

    controller->commandsMenu()->itemWithTitle(QStringLiteral("shown"))->perform();
    settle();
    EXPECT_TRUE(app().commandsWindowController->window()->isVisible());
}

TEST_F(ToolsMenuTest, ColoursAreInsertedAsRgbTextThatTheNextPickReplaces) {
    EXPECT_EQ(ToolsMenuController::colorText(Qt::red), QStringLiteral("rgb(255,0,0)"));
    // Half of 255 is 127.5, and the fraction is dropped rather than rounded up, so the text says
    // 127.
    EXPECT_EQ(ToolsMenuController::colorText(QColor::fromRgbF(0.5, 1.0, 0.0)),
              QStringLiteral("rgb(127,255,0)"));

    QColorDialog panel;
    int beeps = application.beepCount();
    controller->insertColor(&panel);
    EXPECT_EQ(application.beepCount() - beeps, 1) << "no text view";

    Documents::Document *document = shown(QStringLiteral("color: ;"), Range(7, 0));
    panel.setCurrentColor(Qt::red);
    controller->insertColor(&panel);
    EXPECT_EQ(viewOf(document).string(), QStringLiteral("color: rgb(255,0,0);"));
    // "rgb(255,0,0)" is 12 characters long and stays selected after it is inserted at 7; the next
    // pick replaces it for that reason.
    EXPECT_EQ(viewOf(document).selectedRange(), Range(7, 12));
    panel.setCurrentColor(Qt::blue);
    controller->insertColor(&panel);
    EXPECT_EQ(viewOf(document).string(), QStringLiteral("color: rgb(0,0,255);"));
}

// Dragging through colours in the real dialog: the document shows the last, and one undo takes the
// whole session back; the dialog is its document window's, so it stays above it.
TEST_F(ToolsMenuTest, ADialogSessionOfPicksIsOneUndoStepAboveItsDocument) {
    Documents::Document *document = shown(QStringLiteral("a { color: ; }"), Range(11, 0));
    BasicTextView &view = viewOf(document);
    view.insertText(QStringLiteral("x"), view.selectedRange()); // typing just before: a step of its own
    pumpTurns(1);
    view.setSelectedRange(Range(12, 0));
    controller->insertColorValue(nullptr);
    QColorDialog *panel = controller->colorPanel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->parentWidget(), document->windowForSheet()->widget());
    // A parent would normally embed a widget; the dialog must remain a top-level window that
    // merely belongs to the document's window.
    EXPECT_TRUE(panel->isWindow());
    for (const QColor &color : {QColor(Qt::red), QColor(10, 20, 30), QColor(Qt::green)}) {
        panel->setCurrentColor(color); // as a drag through the swatches or the field tells it
        // Each colour arrives in a turn of its own, and the three must still join into one undo
        // step.
        pumpTurns(1);
    }
    EXPECT_EQ(view.string(), QStringLiteral("a { color: xrgb(0,255,0); }"));
    EXPECT_EQ(view.selectedRange(), Range(12, 12));
    view.undoManager()->undo();
    EXPECT_EQ(view.string(), QStringLiteral("a { color: x; }")) << "the whole session, not the typing";

    // A new session after the dialog was hidden and shown again starts its own step.
    controller->insertColorValue(nullptr); // hides the active dialog, or shows it
    if (!panel->isVisible())
        controller->insertColorValue(nullptr);
    // Selecting the "a" shows that the new session writes at the current selection and not over
    // the range left by the earlier one.
    view.setSelectedRange(Range(0, 1));
    panel->setCurrentColor(Qt::blue);
    pumpTurns(1);
    EXPECT_EQ(view.string(), QStringLiteral("rgb(0,0,255) { color: x; }"));
    panel->hide();
}

TEST_F(ToolsMenuTest, AFreshStartSeedsTheShippedListsWhichTheMenusShowAndDashCanRun) {
    for (const QString &key : {Prefs::snippets, Prefs::commands})
        Defaults().removeObjectForKey(key);
    PreferencesController::shared().insertDefaultData();
    const std::optional<QVariantList> snippets = RecordList::read(Prefs::snippets);
    const std::optional<QVariantList> commands = RecordList::read(Prefs::commands);
    ASSERT_TRUE(snippets && commands);
    ASSERT_FALSE(snippets->isEmpty());
    ASSERT_FALSE(commands->isEmpty());
    // The sizes can agree only if every shipped record has a name key, since the menus leave out
    // records without one.
    EXPECT_EQ(titles(controller->snippetsMenu(), "snippetShortcutFired:").size(), snippets->size());
    EXPECT_EQ(titles(controller->commandsMenu(), "commandShortcutFired:").size(), commands->size());

    // The space in the first path and the line break in the fourth value would break a command
    // that received them unquoted.
    const CommandContext context{QStringLiteral("/tmp/a file.txt"), QStringLiteral("/tmp/f"),
                                 QStringLiteral("/tmp"), QStringLiteral("b\na"), QStringLiteral("/root")};
    for (const QVariant &one : *snippets + *commands) {
        const QVariantMap shipped = one.toMap();
        SCOPED_TRACE(RecordList::string(shipped, Const::Key::name).toStdString());
        EXPECT_FALSE(RecordList::string(shipped, Const::Key::name).isEmpty());
        EXPECT_FALSE(RecordList::string(shipped, Const::Key::text).isEmpty());
    }
    for (const QVariant &one : *commands) {
        const PreparedCommand prepared =
            CommandText::prepare(RecordList::string(one.toMap(), Const::Key::text), context);
        EXPECT_TRUE(prepared.refusal.isEmpty());
        // Parsed by dash without running it.
        const Task::Outcome parsed = Task::execute({"/bin/sh", "-n", "-c", prepared.text});
        EXPECT_TRUE(parsed.process.succeeded()) << prepared.text.toStdString() << parsed.output.toStdString();
    }
}

} // namespace

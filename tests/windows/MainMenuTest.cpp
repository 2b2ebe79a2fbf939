/*
 * Runs the main menu against real documents and windows: who handles each action, when items are
 * enabled or checked, and what performing them changes. The fixture registers the controllers,
 * lets the delegate finish its launch step and then finds items by action name in the resulting
 * menu tree. Tests update or validate items before reading their state, because enabling, check
 * marks and titles are worked out at that moment. Documents, focus and the stored defaults are the
 * shared state, so tests that write further defaults remove them at their end. Work that finishes
 * later is awaited by pumping the event loop or advancing the fake clock.
 */
#include "app/App.h"
#include "app/AppDelegate.h"
#include "app/AppDocumentController.h"
#include "app/AppPrefs.h"
#include "app/DocumentWindowRole.h"
#include "app/MainStoryboard.h"
#include "app/MenuControllers.h"
#include "documents/Document.h"
#include "documents/TextMenuController.h"
#include "editor/EditorStoryboard.h"
#include "editor/TextViewController.h"
#include "find/FindStoryboard.h"
#include "pavisk/Const.h"
#include "pavisk/Defaults.h"
#include "pavisk/LineNumberView.h"
#include "platform/core/UndoManager.h"
#include "platform/text/AttributeName.h"
#include "platform/text/CompletionPopup.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorageBase.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/ResponderChain.h"
#include "platform/ui/SplitViewItem.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"
#include "support/FakeClock.h"
#include "support/QtPrinters.h"
#include "support/ShownMenu.h"
#include "support/TurnPump.h"
#include "tools/ToolsStoryboard.h"
#include "vintrel/SyntaxType.h"
#include "windows/DocumentWindowController.h"
#include "windows/DocumentWindowsStoryboard.h"
#include "windows/SplitViewController.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The actions of menus whose controllers come with other parts of the program; until those
// exist nothing may answer them.
QSet<QString> actionsOwnedElsewhere(const QJsonObject &) {
    // The compare window's presenter belongs to the output subsystem, which this test does not link.
    return {QStringLiteral("printDocument:"), QStringLiteral("showCompareWindow:")};
}

// The actions whose items name a target, in every menu of the description.
QSet<QString> actionsWithTargets(const QJsonObject &menu) {
    // Recurses through nested menus. An item without a submenu yields an empty object, whose item
    // list is empty, and that ends the recursion.
    QSet<QString> actions;
    for (const QJsonValue &value : menu.value(QStringLiteral("items")).toArray()) {
        const QJsonObject item = value.toObject();
        // The presence of the key is what counts, not its value. The set holds action names, so
        // one item with a target marks its action for all items that send it.
        if (item.contains(QStringLiteral("target")))
            actions.insert(item.value(QStringLiteral("action")).toString());
        actions.unite(actionsWithTargets(item.value(QStringLiteral("submenu")).toObject()));
    }
    return actions;
}

// Walks depth first and lists an item before the contents of its submenu; itemFor relies on this
// order when two items send the same action.
void collectItems(Menu *menu, std::vector<MenuItem *> &items) {
    for (MenuItem *item : menu->items()) {
        items.push_back(item);
        if (item->submenu())
            collectItems(item->submenu(), items);
    }
}

// The program as main() puts it together, with the main menu of its resources.
class MainMenuTest : public ::testing::Test {
protected:
    // Controllers are registered before applicationWillFinishLaunching, so they are known to the
    // storyboard by the time the launch step runs. The tests expect a main menu as soon as this
    // constructor is done.
    MainMenuTest() {
        application.setDelegate(&delegate);
        documentController().registerDocumentType(Documents::Document::documentType());
        registerMenuControllers(storyboard());
        TextMenuController::registerIn(storyboard());
        Editor::registerEditorControllers(storyboard());
        registerDocumentWindowControllers(storyboard());
        registerToolsControllers(storyboard());
        registerFindControllers(storyboard());
        delegate.applicationWillFinishLaunching();
    }
    ~MainMenuTest() override {
        for (::Document *document : documentController().documents())
            document->close();
        pumpTurns(3);
        // These are the switches that the view toggle test writes; left in the defaults, they
        // would decide how windows of later tests start.
        for (const QString &key : {Prefs::showSidebar, Prefs::showLineNumbers, Prefs::lineWrap})
            Defaults().removeObjectForKey(key);
    }

    // Reads the menu's source instead of the menu built from it, so a test can compare the two. If
    // the resource can't be opened, an expectation fails and the object is empty.
    static QJsonObject description() {
        QFile file(AppDelegate::mainMenuResource);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    // Collected anew on each call, since submenus filled from data can change their items between
    // calls.
    std::vector<MenuItem *> allItems() {
        std::vector<MenuItem *> items;
        collectItems(application.mainMenu(), items);
        return items;
    }
    MenuItem *itemFor(const QString &action) {
        for (MenuItem *item : allItems())
            if (item->action() == action)
                return item;
        // A missing action is reported here by name, which tells more than the null pointer that
        // callers then receive.
        ADD_FAILURE() << "no item sends " << qPrintable(action);
        return nullptr;
    }
    Documents::Document *openFile() {
        QFile out(folder.filePath(QStringLiteral("menu.txt")));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("first line\nsecond line\n");
        out.close();
        documentController().openDocumentWithContentsOfURL(QUrl::fromLocalFile(out.fileName()), true,
                                                           [](auto *, bool, const auto &) {});
        // Waits until a document is listed, whichever it is. With another document already open
        // this would be true at once, so earlier ones have to be closed first.
        EXPECT_TRUE(turnUntil([] { return !documentController().documents().empty(); }));
        return current();
    }
    static Documents::Document *openUntitled() {
        PlatformError error;
        // The error isn't looked at; callers notice a failure by checking the returned document
        // for null.
        documentController().openUntitledDocumentAndDisplay(true, &error);
        return current();
    }
    static Documents::Document *current() {
        return qobject_cast<Documents::Document *>(documentController().currentDocument());
    }
    // Enabled as the menus show it: each menu updates (and validates) before it opens.
    QStringList enabledOf(const QStringList &actions) {
        // Updates the menu bar and then the submenus directly below it; deeper levels are not
        // updated here. Without this the flags read below could date from an earlier state.
        application.mainMenu()->update();
        for (MenuItem *item : application.mainMenu()->items())
            if (item->submenu())
                item->submenu()->update();
        QStringList enabled;
        // The result follows the order of the actions passed in, not that of the menu. A hidden
        // item counts as not enabled.
        for (const QString &action : actions)
            if (MenuItem *item = itemFor(action); item && item->isEnabled() && !item->isHidden())
                enabled << action;
        return enabled;
    }

    // Declared first so that it is destroyed last and outlives the application and delegate.
    FakeClock clock;
    AppDelegate delegate;
    Application application;
    QTemporaryDir folder;
};

TEST_F(MainMenuTest, NoItemIsLeftWithoutAHandler) {
    const QJsonObject json = description();
    const QSet<QString> elsewhere = actionsOwnedElsewhere(json);
    ASSERT_NE(application.mainMenu(), nullptr);
    Documents::Document *document = openFile();
    ASSERT_NE(document, nullptr);
    // Items without a target are looked up through the responder chain, so the text view must have
    // the focus for its own actions to find a handler.
    DocumentWindowRole::windowOf(document)->makeFirstResponder(document->textViewController()->textView());

    int checked = 0;
    for (MenuItem *item : allItems()) {
        if (item->action().isEmpty() || item->action() == QLatin1String("changeTheme:") ||
            item->action() == QLatin1String("changeSelectedDocument:") ||
            item->action() == QLatin1String("shareFromService:"))
            continue;
        SCOPED_TRACE(qPrintable(item->action()));
        QObject *handler = ResponderChain::targetForAction(item->action(), item->target(), item);
        if (elsewhere.contains(item->action()))
            continue;
        EXPECT_NE(handler, nullptr);
        ++checked;
    }
    // Guards against an empty pass: if the menu failed to fill, the loop would check nothing and
    // the test would still succeed. The bound on the targeted actions serves the same end.
    EXPECT_GT(checked, 40);
    // Every target the description names is an object of the storyboard.
    const QSet<QString> targeted = actionsWithTargets(json);
    EXPECT_GT(targeted.size(), 20);
    for (MenuItem *item : allItems()) {
        if (targeted.contains(item->action()) && !elsewhere.contains(item->action())) {
            EXPECT_NE(item->target(), nullptr) << qPrintable(item->action());
        }
    }
}

// Compares one list of actions in three stages: no document, an untitled one, and one with a file.
// The actions checkForUpdates:, mergeAllWindows:, previousDocument: and undo: stand in none of the
// expected lists, so enabling one of them at any stage fails the test.
TEST_F(MainMenuTest, ItemsAreEnabledAsTheDocumentAllows) {
    const QStringList actions{"newDocument:",
                              "sidebar:",
                              "extraWindow:",
                              "info:",
                              "share:",
                              "quickLook:",
                              "preview:",
                              "revealInFinder:",
                              "selectLine:",
                              "selectMore:",
                              "advancedFindAndReplace:",
                              "preferences:",
                              "help:",
                              "site:",
                              "mailSupport:",
                              "checkForUpdates:",
                              "mergeAllWindows:",
                              "previousDocument:",
                              "undo:"};
    const QStringList always{
        "newDocument:", "advancedFindAndReplace:", "preferences:", "help:", "site:", "mailSupport:"};
    // No sorting is needed here, because these names stand in the same relative order in both
    // lists. The later lists are joined from parts and have to be sorted.
    EXPECT_EQ(enabledOf(actions), always);

    Documents::Document *untitled = openUntitled();
    ASSERT_NE(untitled, nullptr);
    const QStringList withDocument =
        always + QStringList{"sidebar:", "extraWindow:", "info:", "share:", "selectLine:", "selectMore:"};
    QStringList expected = withDocument;
    expected.sort();
    QStringList shown = enabledOf(actions);
    shown.sort();
    EXPECT_EQ(shown, expected);

    untitled->close();
    // The untitled document must be gone before openFile runs, as its wait ends as soon as any
    // document is listed.
    pumpTurns(2);
    openFile();
    // A document with a file on disk adds the three actions that need a file to show or reveal.
    expected = withDocument + QStringList{"quickLook:", "preview:", "revealInFinder:"};
    expected.sort();
    shown = enabledOf(actions);
    shown.sort();
    EXPECT_EQ(shown, expected);
}

TEST_F(MainMenuTest, UndoIsEnabledAndNamedByTheUndoManager) {
    Documents::Document *document = openFile();
    ASSERT_NE(document, nullptr);
    BasicTextView *textView = document->textViewController()->textView();
    DocumentWindowRole::windowOf(document)->makeFirstResponder(textView);
    MenuItem *undo = itemFor(QStringLiteral("undo:"));
    // Validation sets the title as well as the enabled state, so each title is read after a call
    // to validate.
    EXPECT_FALSE(undo->validate());
    EXPECT_EQ(undo->title(), QStringLiteral("Undo"));
    textView->insertText(QStringLiteral("x"), Range(0, 0));
    // The name given to the undo step becomes part of the title, "Undo Typing", and moves over to
    // "Redo Typing" once the step has been undone.
    document->undoManager()->setActionName(QStringLiteral("Typing"));
    EXPECT_TRUE(undo->validate());
    EXPECT_EQ(undo->title(), QStringLiteral("Undo Typing"));
    undo->perform();
    MenuItem *redo = itemFor(QStringLiteral("redo:"));
    EXPECT_TRUE(redo->validate());
    EXPECT_EQ(redo->title(), QStringLiteral("Redo Typing"));
}

TEST_F(MainMenuTest, ViewTogglesChangeTheOpenWindow) {
    Documents::Document *document = openFile();
    ASSERT_NE(document, nullptr);
    auto *controller = qobject_cast<DocumentWindowController *>(DocumentWindowRole::controllerOf(document));
    ASSERT_NE(controller, nullptr);
    auto *split = qobject_cast<SplitViewController *>(controller->window()->contentViewController());
    ASSERT_NE(split, nullptr);
    auto *pane = dynamic_cast<TextViewController *>(document->textViewController());
    ASSERT_NE(pane, nullptr);
    // Moves the clock on by 0.6 in 60 small steps and turns the loop after each, so that changes
    // which run over time pass through their stages and come to an end.
    const auto settle = [this] {
        for (int step = 0; step < 60; ++step) {
            clock.advance(0.01);
            pumpTurns(1);
        }
    };
    // The items invert the current value, so all three switches are first put into a known state.
    // The assertions after settling make sure that the window really shows it before anything is
    // toggled.
    Defaults().setBool(true, Prefs::showSidebar);
    Defaults().setBool(true, Prefs::showLineNumbers);
    Defaults().setBool(true, Prefs::lineWrap);
    settle();
    ASSERT_FALSE(split->splitViewItem(SplitViewItems::documents)->isCollapsed());
    ASSERT_GT(pane->lineNumberView()->width(), 0);

    itemFor(QStringLiteral("sidebar:"))->perform();
    itemFor(QStringLiteral("lineNumbers:"))->perform();
    itemFor(QStringLiteral("wrapTextToPage:"))->perform();
    settle();
    EXPECT_FALSE(Defaults().boolForKey(Prefs::showSidebar));
    EXPECT_TRUE(split->splitViewItem(SplitViewItems::documents)->isCollapsed());
    EXPECT_EQ(pane->lineNumberView()->width(), 0);
    // With wrapping off, the text container no longer takes its width from the view.
    EXPECT_FALSE(pane->textView()->textContainer()->widthTracksTextView());

    // A second toggle shows that the item works in both directions and not just for hiding.
    itemFor(QStringLiteral("sidebar:"))->perform();
    settle();
    EXPECT_FALSE(split->splitViewItem(SplitViewItems::documents)->isCollapsed());
}

// The Edit menu's spelling and substitution items go to the focused text view and show its
// switches; a view set up later starts with the state stored.
TEST_F(MainMenuTest, SpellingAndSubstitutionItemsFollowTheFocusedView) {
    Documents::Document *first = openUntitled();
    Documents::Document *second = openUntitled();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    BasicTextView *firstView = first->textViewController()->textView();
    BasicTextView *secondView = second->textViewController()->textView();
    // Making the window key and its text view first responder decides which view the menu items
    // reach; the turns let the change of focus take effect.
    const auto focus = [](Documents::Document *document) {
        Window *window = DocumentWindowRole::windowOf(document);
        window->makeKeyAndOrderFront(nullptr);
        window->makeFirstResponder(document->textViewController()->textView());
        pumpTurns(2);
    };
    // Enabled and checked as the menu shows them when it opens.
    const auto shown = [this](const QString &action) {
        MenuItem *item = itemFor(action);
        application.mainMenu()->update();
        // The item may sit in a nested submenu, so its own menu is updated besides the menu bar.
        // The pair returned is enabled first, checked second.
        item->menu()->update();
        return std::pair{item->isEnabled(), item->state() == MenuItem::State::on};
    };
    // The two views get opposite values, so the check mark shows which view the item was validated
    // against.
    firstView->setTextCheckingEnabled(TextChecking::continuousSpellChecking, true);
    secondView->setTextCheckingEnabled(TextChecking::continuousSpellChecking, false);
    const QString spelling = QStringLiteral("toggleContinuousSpellChecking:");
    focus(first);
    EXPECT_EQ(shown(spelling), std::pair(true, true));
    focus(second);
    EXPECT_EQ(shown(spelling), std::pair(true, false));
    EXPECT_EQ(shown(QStringLiteral("toggleGrammarChecking:")).first, false);
    EXPECT_EQ(shown(QStringLiteral("toggleAutomaticDataDetection:")).first, false);

    const QString quotes = QStringLiteral("toggleAutomaticQuoteSubstitution:");
    // The starting value is read rather than assumed, because it comes from the defaults. The
    // toggle must flip it in the focused view and in the stored preference while the other view
    // keeps it.
    const bool quotesBefore = secondView->isTextCheckingEnabled(TextChecking::automaticQuoteSubstitution);
    EXPECT_EQ(itemFor(quotes)->perform(), true);
    EXPECT_EQ(secondView->isTextCheckingEnabled(TextChecking::automaticQuoteSubstitution), !quotesBefore);
    EXPECT_EQ(firstView->isTextCheckingEnabled(TextChecking::automaticQuoteSubstitution), quotesBefore);
    EXPECT_EQ(Defaults().boolForKey(Prefs::Substitution::automaticQuoteSubstitution), !quotesBefore);
    EXPECT_EQ(shown(quotes), std::pair(true, !quotesBefore));
    itemFor(spelling)->perform();
    // This view had spell checking switched off above, so one toggle has to switch it on.
    EXPECT_EQ(secondView->isTextCheckingEnabled(TextChecking::continuousSpellChecking), true);
    // The fixture's destructor doesn't remove these two keys, and views set up in later tests
    // would start with them.
    Defaults().removeObjectForKey(Prefs::Substitution::automaticQuoteSubstitution);
    Defaults().removeObjectForKey(Prefs::Spelling::continuousSpellChecking);

    // Complete goes to the focused view too.
    secondView->setString(QStringLiteral("second sec"));
    // The text is 10 characters long, so the caret stands right after "sec". The earlier word
    // "second" begins with those letters and is expected as the first completion.
    secondView->setSelectedRange(Range(10, 0));
    EXPECT_EQ(itemFor(QStringLiteral("complete:"))->keyEquivalent(),
              QKeySequence(QStringLiteral("Ctrl+Space")));
    EXPECT_EQ(itemFor(QStringLiteral("complete:"))->perform(), true);
    ASSERT_NE(secondView->completionPopup(), nullptr);
    EXPECT_EQ(secondView->completionPopup()->words().first(), QStringLiteral("second"));
    secondView->dismissCompletions();
}

// Names made by the user or found in files are shown as they stand in every menu built from them:
// an "&" is a character there, not the mark of a mnemonic.
TEST_F(MainMenuTest, MenusBuiltFromDataShowAmpersandsLiterally) {
    const QVariantList snippets{QVariantMap{{"name", "Fish & Chips"}, {"text", "x"}}};
    const QVariantList commands{QVariantMap{{"name", "grep & count"}, {"text", "wc"}}};
    Defaults().setObject(snippets, Prefs::snippets);
    Defaults().setObject(commands, Prefs::commands);
    QVariantList themes = Defaults().arrayForKey(Prefs::themes);
    ASSERT_FALSE(themes.isEmpty());
    // toMap returns a copy, so the renamed theme has to be put back into the list and the list
    // stored again. The other values of the theme stay as they were.
    QVariantMap named = themes[0].toMap();
    named.insert(QStringLiteral("Name"), QStringLiteral("Ink & Paper"));
    themes[0] = named;
    Defaults().setObject(themes, Prefs::themes);
    QFile out(folder.filePath(QStringLiteral("R&D.txt")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.close();
    documentController().openDocumentWithContentsOfURL(QUrl::fromLocalFile(out.fileName()), true,
                                                       [](auto *, bool, const auto &) {});
    ASSERT_TRUE(turnUntil([] { return !documentController().documents().empty(); }));
    pumpTurns(2);

    // Snippets and commands are found by the action of the item that holds the submenu, the theme
    // and document menus by their title.
    const struct {
        const char *submenuOf; // the action of the item whose submenu it is, or a menu's title
        const char *shown;
    } cases[] = {{"snippets:", "Fish & Chips"},
                 {"commands:", "grep & count"},
                 {"Theme", "Ink & Paper"},
                 {"Documents", "R&D.txt"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        Menu *menu = nullptr;
        // The search doesn't stop at a match, so the last fitting item decides which submenu is
        // examined.
        for (MenuItem *item : allItems())
            if (item->submenu() &&
                (item->action() == QLatin1String(c.submenuOf) || item->title() == QLatin1String(c.submenuOf)))
                menu = item->submenu();
        ASSERT_NE(menu, nullptr);
        // The menu never opens on screen here, so the signal that Qt sends before showing one is
        // emitted by hand. In Qt menu text a single "&" marks a mnemonic and "&&" shows one "&";
        // the comparison is with the title as shown.
        Q_EMIT menu->qMenu()->aboutToShow();
        EXPECT_TRUE(shownTitles(menu->qMenu()).contains(QString::fromUtf8(c.shown)))
            << shownTitles(menu->qMenu()).join(QLatin1Char('|')).toStdString();
    }
    for (const QString &key : {Prefs::snippets, Prefs::commands, Prefs::themes})
        Defaults().removeObjectForKey(key);
}

} // namespace

// A new document has no file name to go by: what it is comes from its first line once the user
// pastes or types it, and folding and commenting work from the start.
TEST_F(MainMenuTest, AnUntitledDocumentColorsPastedShellAndFoldsAndComments) {
    Documents::Document *document = openUntitled();
    ASSERT_NE(document, nullptr);
    BasicTextView *textView = document->textViewController()->textView();
    DocumentWindowRole::windowOf(document)->makeFirstResponder(textView);
    ASSERT_NE(document->syntax(), nullptr);
    EXPECT_EQ(document->syntaxType(), SyntaxType::plain);

    textView->setSelectedRange(Range(0, 0));
    // With an empty document and just a caret there is nothing to fold, so the item must be
    // disabled.
    EXPECT_EQ(enabledOf({"fold:"}), QStringList());
    QApplication::clipboard()->setText(QStringLiteral("#!/bin/sh\ngreet() {\n    echo \"hi\"\n}\n"));
    itemFor(QStringLiteral("paste:"))->perform();
    EXPECT_TRUE(turnUntil([&] { return document->syntaxType() == SyntaxType::shellScript; }));
    const qint64 echo = textView->string().indexOf(QLatin1String("echo"));
    const qint64 quoted = textView->string().indexOf(QLatin1String("\"hi\""));
    // Colours are temporary attributes of the layout manager and may arrive after the syntax type
    // is set, hence a separate wait. Requiring two different valid colours shows that the command
    // and the string were told apart.
    EXPECT_TRUE(turnUntil([&] {
        const QVariant keyword =
            textView->layoutManager()->temporaryAttribute(AttributeName::foregroundColor, echo, nullptr);
        const QVariant string =
            textView->layoutManager()->temporaryAttribute(AttributeName::foregroundColor, quoted, nullptr);
        return keyword.isValid() && string.isValid() && keyword != string;
    }));

    // Comment the echo line, then fold the function's body.
    textView->setSelectedRange(Range(echo, 0));
    ASSERT_EQ(enabledOf({"commentOrUncomment:"}), QStringList{"commentOrUncomment:"});
    itemFor(QStringLiteral("commentOrUncomment:"))->perform();
    // The comment mark goes after the indentation, not at the start of the line.
    EXPECT_EQ(textView->string(), QStringLiteral("#!/bin/sh\ngreet() {\n    # echo \"hi\"\n}\n"));
    // Adding 2 skips the brace and the newline. The brace is at 18, so the body starts at 20; the
    // closing brace is at 36, which makes the selection 16 characters long and includes the
    // commented line with its newline.
    const qint64 body = textView->string().indexOf(QLatin1Char('{')) + 2;
    textView->setSelectedRange(Range(body, textView->string().indexOf(QLatin1Char('}')) - body));
    ASSERT_EQ(enabledOf({"fold:"}), QStringList{"fold:"});
    itemFor(QStringLiteral("fold:"))->perform();
    Range fold;
    // Looks one character into the body, at 21, to make sure that the attribute covers the inside
    // of the selection.
    EXPECT_TRUE(textView->textStorage()
                    ->attribute(Const::textFoldingAttributeName, body + 1, &fold,
                                Range(0, textView->string().length()))
                    .isValid());
}

// Typed key by key, the first line names the syntax as soon as it says enough; once the first line
// is whole and said nothing, later edits detect nothing again.
TEST_F(MainMenuTest, AnUntitledDocumentDetectsWhileItsFirstLineIsTyped) {
    // A newline is sent as the Return key, other characters as plain key clicks. Turning the loop
    // after each key gives detection the chance to run on every intermediate text, as it would
    // with a person typing.
    const auto typeInto = [](BasicTextView *textView, const QString &text) {
        for (const QChar typed : text) {
            if (typed == QLatin1Char('\n'))
                QTest::keyClick(textView, Qt::Key_Return);
            else
                QTest::keyClicks(textView, typed);
            pumpTurns(2);
        }
    };
    Documents::Document *script = openUntitled();
    ASSERT_NE(script, nullptr);
    BasicTextView *textView = script->textViewController()->textView();
    DocumentWindowRole::windowOf(script)->makeFirstResponder(textView);
    // One letter short of "sh", the line names no known interpreter yet. The next key completes
    // it, and the type must change without waiting for a newline.
    typeInto(textView, QStringLiteral("#!/bin/s"));
    EXPECT_EQ(script->syntaxType(), SyntaxType::plain);
    typeInto(textView, QStringLiteral("h"));
    EXPECT_EQ(script->syntaxType(), SyntaxType::shellScript);

    Documents::Document *notes = openUntitled();
    ASSERT_NE(notes, nullptr);
    textView = notes->textViewController()->textView();
    DocumentWindowRole::windowOf(notes)->makeFirstResponder(textView);
    typeInto(textView, QStringLiteral("notes\n"));
    // Puts the caret before "notes", so the script line becomes the new first line. The type stays
    // plain all the same, because the first line had already been completed once without naming a
    // syntax.
    textView->setSelectedRange(Range(0, 0));
    typeInto(textView, QStringLiteral("#!/bin/sh\n"));
    EXPECT_EQ(notes->syntaxType(), SyntaxType::plain);
}

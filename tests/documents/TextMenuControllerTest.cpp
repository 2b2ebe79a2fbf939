/*
 * Opens real documents from fixture files, sends them Text menu commands through the controller
 * and checks the document, its undo manager, the preferences or the presented alerts. The fixture
 * connects three submenus to the controller, and updating the Text menu lets the controller fill
 * them. Opening a document through the fixture brings its window to the front, which makes it the
 * one the commands act on. Commands are invoked by name without validation, so a refusal seen
 * after one comes from the command itself. Preferences changed through the fixture are removed
 * when it is destroyed.
 */
#include "documents/TextMenuController.h"

#include "DocumentFixture.h"
#include "app/App.h"
#include "app/AppPrefs.h"
#include "pavisk/Defaults.h"
#include "pavisk/Prefs.h"
#include "pavisk/PrefsForms.h"
#include "pavisk/StringEncoding.h"
#include "platform/core/UndoManager.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Window.h"
#include "support/TurnPump.h"

#include <QFile>
#include <QHash>
#include <map>

namespace {

// Its Cyrillic letters fit UTF-8 and Windows-1251 but not Latin-1, so one text serves both the
// accepted and the refused encoding changes.
const QString greeting = QStringLiteral("Привет, мир\n");

// The Text menu as the main menu's description builds it: the controller as its delegate, the three
// submenus connected, and an item for every fixed action.
class TextMenuControllerTest : public DocumentFixture {
protected:
    TextMenuControllerTest() {
        // Runs before any menu update, because the syntax menu is compared with this array and is
        // built just once.
        app().updateSyntaxArray();
        auto syntax = std::make_unique<Menu>(QStringLiteral("Syntax"));
        auto encodings = std::make_unique<Menu>(QStringLiteral("Text Encoding"));
        auto reloads = std::make_unique<Menu>(QStringLiteral("Reload with Encoding"));
        // The controller gets plain pointers while the local owners still hold the menus. Further
        // down, ownership moves to the items of the Text menu, after which these locals are null,
        // so the two groups of lines cannot be swapped.
        controller.setSyntaxMenu(syntax.get());
        controller.setTextEncodingMenu(encodings.get());
        controller.setReloadTextWithEncodingMenu(reloads.get());
        textMenu.setDelegate(&controller);
        textMenu.addItem(QStringLiteral("Syntax"), {})->setSubmenu(std::move(syntax));
        textMenu.addItem(QStringLiteral("Text Encoding"), {})->setSubmenu(std::move(encodings));
        textMenu.addItem(QStringLiteral("Reload with Encoding"), {})->setSubmenu(std::move(reloads));
    }
    ~TextMenuControllerTest() override {
        // Preferences live outside the fixture, and a value left behind would change what later
        // tests start from.
        for (const QString &key : written)
            Defaults().removeObjectForKey(key);
    }

    void set(const QString &key, const QVariant &value) {
        // Remembered for the destructor. Tests that change a preference must go through here, or
        // the value outlives them.
        written.append(key);
        Defaults().setObject(value, key);
    }

    // Gives null when the document did not open, so callers check the result before using it.
    // Tests with two documents rely on the last one opened being current.
    Documents::Document *opened(const QString &name, const QByteArray &bytes) {
        Documents::Document *document = open(files.write(name, bytes));
        if (document)
            document->windowController()->window()->makeKeyAndOrderFront(nullptr);
        return document;
    }

    // An item sending `action` to the controller, validated as the menu does before it shows.
    MenuItem *item(const QString &action, qint64 tag = 0) {
        // The action string doubles as the title. The tag carries the encoding for the two
        // encoding actions and stays 0 for the others.
        auto made = std::make_unique<MenuItem>(action, action);
        made->setTag(tag);
        made->setTarget(&controller);
        // The fixture owns the item until the test ends. The vector may move its unique pointers
        // as it grows, but the items stay where they are, so earlier returned pointers remain
        // valid.
        items.push_back(std::move(made));
        return items.back().get();
    }
    bool enabled(const QString &action, qint64 tag = 0) {
        return controller.validateMenuItem(item(action, tag));
    }
    // Menu actions end in a colon and the controller's methods do not: "sortAscending:" loses its
    // last character and calls sortAscending with the item as sender. The temporary Latin-1 name
    // lives until the end of the statement, long enough for the call.
    void perform(const QString &action, qint64 tag = 0) {
        MenuItem *sent = item(action, tag);
        QMetaObject::invokeMethod(&controller, action.chopped(1).toLatin1().constData(),
                                  Q_ARG(QObject *, sent));
    }
    // The items of a menu and its submenus that send `action`, by tag.
    static std::map<qint64, MenuItem *> itemsSending(Menu *menu, const QString &action) {
        // Walks submenus recursively. An item that opens a submenu is never collected itself, and
        // if a tag turns up twice, the item met first is kept.
        std::map<qint64, MenuItem *> found;
        for (MenuItem *item : menu->items()) {
            if (item->hasSubmenu())
                found.merge(itemsSending(item->submenu(), action));
            else if (item->action() == action)
                found.emplace(item->tag(), item);
        }
        return found;
    }

    static QString textOf(Documents::Document *document) {
        return document->textViewController()->textView()->string();
    }

    // Members are destroyed in reverse order: the loose items and the Text menu go before the
    // controller they point to, and the application goes last. Keep that order when adding
    // members.
    Application application;
    TextMenuController controller;
    Menu textMenu{QStringLiteral("Text")};
    std::vector<std::unique_ptr<MenuItem>> items;
    QStringList written;
};

TEST_F(TextMenuControllerTest, SubmenusAreBuiltOnceWithTheSyntaxesAndEncodings) {
    textMenu.update();
    ASSERT_TRUE(controller.hasBuiltMenus());
    EXPECT_GT(controller.syntaxMenu()->numberOfItems(), 10);
    // Both encoding menus offer every encoding once: the Unicode forms at the top, then a
    // submenu for each region or script.
    for (const auto &[menu, action] :
         {std::pair{controller.textEncodingMenu(), QStringLiteral("changeTextEncoding:")},
          std::pair{controller.reloadTextWithEncodingMenu(), QStringLiteral("reloadTextWithEncoding:")}}) {
        SCOPED_TRACE(action.toStdString());
        // Keyed by tag, which holds the encoding, so each entry of the encoding list can be looked
        // up directly.
        const std::map<qint64, MenuItem *> offered = itemsSending(menu, action);
        EXPECT_EQ(offered.size(), size_t(Misc::allStringEncodings().size()));
        for (const StringEncoding &entry : Misc::allStringEncodings()) {
            const auto item = offered.find(qint64(entry.encoding));
            ASSERT_NE(item, offered.end()) << entry.name.toStdString();
            EXPECT_EQ(item->second->title(), entry.name);
            // The first entry's group is the one shown without a submenu. Its items must sit in
            // the menu itself, while an entry of another group must sit in a submenu titled with
            // that group's name.
            const bool onTop = entry.group == Misc::allStringEncodings().first().group;
            EXPECT_EQ(item->second->menu()->title(), onTop ? menu->title() : entry.group);
        }
        EXPECT_EQ(menu->itemAtIndex(0)->tag(), qint64(Encodings::utf8));
        MenuItem *central = menu->itemWithTitle(QStringLiteral("Central European"));
        ASSERT_NE(central, nullptr);
        ASSERT_TRUE(central->hasSubmenu());
        // Looked up by tag inside the regional submenu, which covers both the conversion of the
        // number to an encoding and the placement of the item.
        EXPECT_NE(central->submenu()->itemWithTag(qint64(Encodings::fromCoreFoundation(0x0412))), nullptr)
            << "DOS Latin 2";
    }
    // A marker the controller knows nothing of: if the second update rebuilt the menu from
    // scratch, this item would be gone.
    controller.syntaxMenu()->addItem(QStringLiteral("kept"), {});
    textMenu.update();
    EXPECT_NE(controller.syntaxMenu()->itemWithTitle(QStringLiteral("kept")), nullptr);
}

TEST_F(TextMenuControllerTest, ValidationFollowsTheCurrentDocument) {
    // These need an open document but no selection, unlike fold, and no particular file state,
    // unlike reload.
    const QStringList always{QStringLiteral("sortAscending:"), QStringLiteral("unfold:"),
                             QStringLiteral("unfoldAll:"), QStringLiteral("makeTextBigger:")};
    for (const QString &action :
         always + QStringList{QStringLiteral("reloadTextWithEncoding:"), QStringLiteral("fold:")})
        EXPECT_FALSE(enabled(action)) << "no document: " << action.toStdString();

    Documents::Document *saved = opened(QStringLiteral("plain.txt"), "one\ntwo\n");
    ASSERT_NE(saved, nullptr);
    for (const QString &action : always)
        EXPECT_TRUE(enabled(action)) << action.toStdString();
    EXPECT_TRUE(enabled(QStringLiteral("reloadTextWithEncoding:"), Encodings::isoLatin1));
    // Fold needs a selection.
    EXPECT_FALSE(enabled(QStringLiteral("fold:")));
    // Location 0 and length 3, the word "one". Any non-empty selection would do.
    saved->textViewController()->textView()->setSelectedRange(Range(0, 3));
    EXPECT_TRUE(enabled(QStringLiteral("fold:")));
    // The encoding item of the document's encoding is checked; validation leaves reload items alone.
    MenuItem *utf8 = item(QStringLiteral("changeTextEncoding:"), Encodings::utf8);
    // The returned flag is ignored; what matters is that validation also sets the item's check
    // mark.
    controller.validateMenuItem(utf8);
    EXPECT_EQ(utf8->state(), MenuItem::State::on);
    // An edited document is not reloaded (its edits would be lost).
    saved->textViewController()->textView()->insertText(QStringLiteral("x"), Range(0, 0));
    pumpTurns(2);
    // The same action with the same tag was enabled before the insertion, so once this holds, the
    // edit is the only thing that can have disabled it.
    ASSERT_TRUE(saved->isDocumentEdited());
    EXPECT_FALSE(enabled(QStringLiteral("reloadTextWithEncoding:"), Encodings::isoLatin1));
}

TEST_F(TextMenuControllerTest, ChangeEncodingUndoesAndRedoesWithoutTouchingTheText) {
    Documents::Document *document = opened(QStringLiteral("letter.txt"), greeting.toUtf8());
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->encoding(), Encodings::utf8);
    // No reading of the file is involved: only the encoding for the next save changes, so the text
    // must stay equal in each step below.
    perform(QStringLiteral("changeTextEncoding:"), Encodings::windowsCP1251);
    UndoManager *undo = document->undoManager();
    // The first step does nothing and checks the state the command left. The encoding then goes
    // from Windows-1251 to UTF-8, back to Windows-1251, and to UTF-8 again, so both directions are
    // exercised after each other has run.
    const struct {
        const char *step;
        std::function<void()> act;
        Encoding encoding;
    } steps[] = {
        {"changed", [] {}, Encodings::windowsCP1251},
        {"undone", [&] { undo->undo(); }, Encodings::utf8},
        {"redone", [&] { undo->redo(); }, Encodings::windowsCP1251},
        {"undone again", [&] { undo->undo(); }, Encodings::utf8},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        step.act();
        EXPECT_EQ(document->encoding(), step.encoding);
        EXPECT_EQ(textOf(document), greeting);
    }
    EXPECT_EQ(undo->redoActionName(), QStringLiteral("Change Encoding"));
    // The same encoding again changes nothing and adds no step.
    undo->removeAllActions();
    // The last undo left the document in UTF-8, and the undo list was just emptied, so a step
    // found afterwards could only come from this call.
    perform(QStringLiteral("changeTextEncoding:"), Encodings::utf8);
    EXPECT_FALSE(undo->canUndo());
    // An encoding that cannot hold the text is refused before anything changes.
    perform(QStringLiteral("changeTextEncoding:"), Encodings::isoLatin1);
    EXPECT_EQ(document->encoding(), Encodings::utf8);
    EXPECT_FALSE(undo->canUndo());
    // Nothing in this test closes an alert, so one alert in total means that only the refusal
    // raised one; the accepted changes and the repeated encoding were silent.
    EXPECT_EQ(Alert::presentedAlerts().size(), 1u);
}

TEST_F(TextMenuControllerTest, UndoOfAReloadGivesBackTheTextTheUserHadEvenAfterTheFileChanged) {
    const QByteArray cp1251 = QByteArray::fromHex("cff0e8e2e5f22c20ece8f00a"); // "Привет, мир\n"
    Documents::Document *document = opened(QStringLiteral("cyrillic.txt"), cp1251);
    ASSERT_NE(document, nullptr);
    // Which encoding opening picks for these bytes is not fixed here. It is recorded, together
    // with the text it produced, as the state that undo must bring back.
    const Encoding read = document->encoding();
    const QString shown = textOf(document);
    perform(QStringLiteral("reloadTextWithEncoding:"), Encodings::isoLatin1);
    EXPECT_EQ(document->encoding(), Encodings::isoLatin1);
    // Latin-1 gives each byte the character of the same number, so this reload cannot fail: CF
    // becomes Ï, and the 12 bytes become 12 characters.
    EXPECT_EQ(textOf(document), QString::fromLatin1(cp1251));
    // Another program rewrites the file; undo and redo use what the records kept.
    QFile file(document->fileURL().toLocalFile());
    // WriteOnly empties the file first, so none of the earlier bytes remain on disk to be read
    // again.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("something else entirely\n");
    // Closing flushes the new bytes; without it, undo could run while the disk still held the old
    // ones.
    file.close();
    document->undoManager()->undo();
    EXPECT_EQ(document->encoding(), read);
    // An undo that read the file again would show the replacement text here.
    EXPECT_EQ(textOf(document), shown);
    document->undoManager()->redo();
    EXPECT_EQ(document->encoding(), Encodings::isoLatin1);
    EXPECT_EQ(textOf(document), QString::fromLatin1(cp1251));
}

TEST_F(TextMenuControllerTest, AReloadTheBytesDoNotAllowIsRefusedWithTheReadingError) {
    const QByteArray cp1251 = QByteArray::fromHex("cff0e8e2e5f22c20ece8f00a");
    Documents::Document *document = opened(QStringLiteral("cyrillic.txt"), cp1251);
    ASSERT_NE(document, nullptr);
    const Encoding read = document->encoding();
    const QString shown = textOf(document);
    // CF opens a two-byte UTF-8 sequence, but the next byte, F0, is not a continuation byte.
    // Decoding therefore fails at the very first byte, which is the offset 0 in the alert.
    perform(QStringLiteral("reloadTextWithEncoding:"), Encodings::utf8);
    EXPECT_EQ(document->encoding(), read);
    EXPECT_EQ(textOf(document), shown);
    // A refused reload must not leave a step whose undo would do nothing visible.
    EXPECT_FALSE(document->undoManager()->canUndo());
    ASSERT_EQ(Alert::presentedAlerts().size(), 1u);
    // The alert names the file, the encoding and the first byte that does not decode.
    EXPECT_EQ(Alert::presentedAlerts().front()->messageText(),
              QStringLiteral("The document “cyrillic.txt” could not be read as Unicode (UTF-8). The byte at "
                             "offset 0 is not valid in that encoding."));
    // Answers the first alert before the next document is opened. The check further down reads the
    // newest alert, at the back of the list.
    Alert::presentedAlerts().front()->pressButton(0);
    // "plain " is 6 bytes and the run of x is 500, so E6 stands at offset 506. E6 97 starts a
    // three-byte sequence that the end of the file cuts off, and the error must name where the
    // sequence starts, not offset 508 where the data ends.
    const QByteArray late = QByteArray("plain ") + QByteArray(500, 'x') + "\xE6\x97";
    Documents::Document *cut = opened(QStringLiteral("cut.txt"), late);
    ASSERT_NE(cut, nullptr);
    // Opening must have settled on another encoding; a file that read as UTF-8 would have no
    // invalid byte to report.
    ASSERT_NE(cut->encoding(), Encodings::utf8);
    perform(QStringLiteral("reloadTextWithEncoding:"), Encodings::utf8);
    ASSERT_FALSE(Alert::presentedAlerts().empty());
    EXPECT_TRUE(Alert::presentedAlerts().back()->messageText().endsWith(
        QStringLiteral("The byte at offset 506 is not valid in that encoding.")))
        << Alert::presentedAlerts().back()->messageText().toStdString();
    // An untitled document has nothing to reload.
    Documents::Document *untitledDocument = untitled();
    EXPECT_TRUE(untitledDocument->fileURL().isEmpty());
}

TEST_F(TextMenuControllerTest, AnUndoAfterSwitchingDocumentsActsOnItsOwnDocument) {
    Documents::Document *first = opened(QStringLiteral("first.txt"), "first\n");
    ASSERT_NE(first, nullptr);
    perform(QStringLiteral("changeTextEncoding:"), Encodings::isoLatin1);
    // Becomes the current document, while the step to be undone belongs to the first one.
    Documents::Document *second = opened(QStringLiteral("second.txt"), "second\n");
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(documentController().currentDocument(), second);
    first->undoManager()->undo();
    EXPECT_EQ(first->encoding(), Encodings::utf8);
    EXPECT_EQ(second->encoding(), Encodings::utf8);
    // Redo is the telling half for the second document. It is in UTF-8 already, so an undo applied
    // to it by mistake would not show on it, but a redo would turn it to Latin-1.
    first->undoManager()->redo();
    EXPECT_EQ(first->encoding(), Encodings::isoLatin1);
    EXPECT_EQ(second->encoding(), Encodings::utf8);
}

// Several hundred syntaxes: the plain type on top, the rest in one submenu per library section.
TEST_F(TextMenuControllerTest, TheSyntaxMenuIsGroupedBySectionWithTheDocumentsSyntaxChecked) {
    Documents::Document *document = opened(QStringLiteral("code.cpp"), "int main() {}\n");
    ASSERT_NE(document, nullptr);
    textMenu.update();
    Menu *syntaxes = controller.syntaxMenu();
    // The checks below use fixed places: the plain type at 0, a separator at 1 and sections from 2
    // on.
    ASSERT_GE(syntaxes->numberOfItems(), 3);
    EXPECT_EQ(syntaxes->itemAtIndex(0)->title(), SyntaxType::plain.rawValue());
    EXPECT_TRUE(syntaxes->itemAtIndex(1)->isSeparatorItem());
    QHash<QString, QString> sectionOf;
    for (int i = 2; i < syntaxes->numberOfItems(); ++i) {
        MenuItem *section = syntaxes->itemAtIndex(i);
        ASSERT_TRUE(section->hasSubmenu()) << section->title().toStdString();
        for (MenuItem *item : section->submenu()->items()) {
            // Asked before inserting, because inserting an existing key into a QHash replaces its
            // value and would hide a syntax listed in two sections.
            EXPECT_FALSE(sectionOf.contains(item->title())) << item->title().toStdString();
            sectionOf.insert(item->title(), section->title());
        }
    }
    // The added one is the plain type, which stands outside the sections. With the duplicate check
    // above, this means no syntax was dropped from the menu.
    EXPECT_EQ(sectionOf.size() + 1, qsizetype(app().syntaxArray.size()));
    // The equality above would also hold for a nearly empty library, so a lower bound is needed as
    // well.
    EXPECT_GE(sectionOf.size(), 300);
    EXPECT_EQ(sectionOf.value(QStringLiteral("C++")), QStringLiteral("Sources"));
    EXPECT_EQ(sectionOf.value(QStringLiteral("Zsh")), QStringLiteral("Scripts"));
    EXPECT_EQ(sectionOf.value(QStringLiteral("Markdown")), QStringLiteral("Markup"));

    Menu *scripts = syntaxes->itemWithTitle(QStringLiteral("Scripts"))->submenu();
    MenuItem *python = scripts->itemWithTitle(QStringLiteral("Python"));
    ASSERT_NE(python, nullptr);
    // Check marks are set during validation, so each call validates the items again before reading
    // their state. Index 1 is skipped because the separator has no submenu to walk.
    const auto checkedTitles = [&] {
        QStringList checked;
        const auto visit = [&](MenuItem *item) {
            controller.validateMenuItem(item);
            if (item->state() == MenuItem::State::on)
                checked.append(item->title());
        };
        visit(syntaxes->itemAtIndex(0));
        for (int i = 2; i < syntaxes->numberOfItems(); ++i)
            for (MenuItem *item : syntaxes->itemAtIndex(i)->submenu()->items())
                visit(item);
        return checked;
    };
    // Comparing the whole list shows that this is the only checked item, the plain type included.
    EXPECT_EQ(checkedTitles(), QStringList{QStringLiteral("C++")});
    // Goes through the menu item's own target and action instead of the fixture's helper, so the
    // connection made when the menu was built is tested too.
    python->perform();
    EXPECT_EQ(document->syntaxName(), QStringLiteral("Python"));
    EXPECT_EQ(checkedTitles(), QStringList{QStringLiteral("Python")});
}

TEST_F(TextMenuControllerTest, TextCommandsAreOneUndoStepEach) {
    set(Prefs::tabWidth, 4);
    // With a tab width of 4, one tab stands for four spaces: detab turns "\tx" into "    x" and
    // entab turns it back. Shifting right puts one tab before the line.
    const struct {
        const char *action;
        QString before;
        QString after;
    } cases[] = {
        {"sortAscending:", QStringLiteral("b\nc\na"), QStringLiteral("a\nb\nc")},
        {"sortDescending:", QStringLiteral("b\nc\na"), QStringLiteral("c\nb\na")},
        {"unique:", QStringLiteral("a\na\nb"), QStringLiteral("a\nb")},
        {"detab:", QStringLiteral("\tx"), QStringLiteral("    x")},
        {"entab:", QStringLiteral("    x"), QStringLiteral("\tx")},
        {"shiftRight:", QStringLiteral("x"), QStringLiteral("\tx")},
    };
    Documents::Document *document = opened(QStringLiteral("commands.txt"), "");
    ASSERT_NE(document, nullptr);
    BasicTextView *view = document->textViewController()->textView();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        view->setString(c.before);
        // Drops whatever setting the text may have recorded, so the undo below can only reach the
        // command.
        document->undoManager()->removeAllActions();
        view->selectAll(nullptr);
        perform(QString::fromLatin1(c.action));
        EXPECT_EQ(view->string(), c.after);
        // A single undo must restore the whole text; a command recorded as several edits would
        // come back only in part.
        document->undoManager()->undo();
        EXPECT_EQ(view->string(), c.before);
    }
    // A tab width of 0 makes no pattern: entab and detab change nothing.
    set(Prefs::tabWidth, 0);
    // The text holds both a tab and a run of four spaces, so at a width of 4 there would be work
    // for either command.
    for (const char *action : {"entab:", "detab:"}) {
        view->setString(QStringLiteral("\t    x"));
        view->selectAll(nullptr);
        perform(QString::fromLatin1(action));
        EXPECT_EQ(view->string(), QStringLiteral("\t    x")) << action;
    }
}

TEST_F(TextMenuControllerTest, TextSizeStepsByOneAndStopsAboveFive) {
    // The preference is a string of family and pixel size, such as "Family 12". Taking the family
    // from the default font gives a name the parser can resolve.
    const QString family = Prefs::font(QString()).family();
    // The last two rows mark the lower limit: 7 may still go to 6, but 6 stays at 6.
    const struct {
        int from;
        const char *action;
        int to;
    } cases[] = {{12, "makeTextBigger:", 13},
                 {12, "makeTextSmaller:", 11},
                 {7, "makeTextSmaller:", 6},
                 {6, "makeTextSmaller:", 6}};
    opened(QStringLiteral("size.txt"), "x");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        set(Prefs::textFont, family + QLatin1Char(' ') + QString::number(c.from));
        perform(QString::fromLatin1(c.action));
        // Read back from the stored preference, not from the view, since that is where the
        // commands leave the new size.
        EXPECT_EQ(Prefs::font(Defaults().stringForKey(Prefs::textFont)).pixelSize(), c.to);
    }
}

} // namespace

/*
 * Exercises two parts of the text view: the snippet submenu of its context menu, and the text
 * checking commands whose state is kept in the settings. The menu tests store snippet lists, build
 * the menu afresh and compare titles, then trigger an item and look at the text. The toggle test
 * sends the commands by selector name and follows the new state from the view to the stored
 * setting and on to a second view.
 */
#include "EditorViewFixture.h"
#include "pavisk/Const.h"

#include <QAction>
#include <QMenu>

namespace {

class TextViewCommandsTest : public EditorViewFixture {};

// An invalid name leaves the key out, which makes a nameless record. A valid one goes in with
// whatever type it has, so a number can stand where a string belongs.
QVariantMap snippet(const QVariant &name, const QString &text) {
    QVariantMap record{{Const::Key::text, text}};
    if (name.isValid())
        record.insert(Const::Key::name, name);
    return record;
}

// The titles of the menu's items, "-" for a separator.
QStringList titles(const QMenu *menu) {
    QStringList result;
    for (const QAction *action : menu->actions())
        result.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

TEST_F(TextViewCommandsTest, ContextMenuEndsWithTheNamedSnippetsInOrder) {
    // The qualified call bypasses the override, giving the base menu without snippets. Its titles
    // serve as the expected beginning, so the test needs no list of the platform's own items.
    std::unique_ptr<QMenu> plain(view->BasicTextView::menuForEvent(QPoint()));
    const QStringList platform = titles(plain.get());
    struct Case {
        const char *name;
        QVariant snippets;
        bool insertItem;
        QStringList items;
    };
    // "item 9" must come before "item 10", though plain character order would put "1" ahead of
    // "9"; the record named by the number 7 is dropped like the nameless one. An empty list still
    // gets the item, with an empty submenu, while a single element that is no dictionary makes the
    // whole list count as absent.
    const std::vector<Case> cases = {
        {"sorted, unnamed left out",
         QVariantList{snippet(QStringLiteral("item 10"), QStringLiteral("ten")),
                      snippet(QVariant(), QStringLiteral("nameless")), snippet(7, QStringLiteral("number")),
                      snippet(QStringLiteral("item 9"), QStringLiteral("nine"))},
         true,
         {QStringLiteral("item 9"), QStringLiteral("item 10")}},
        {"empty list", QVariantList{}, true, {}},
        {"absent", QVariant(), false, {}},
        {"not a list", QStringLiteral("snippets"), false, {}},
        {"not all dictionaries",
         QVariantList{snippet(QStringLiteral("a"), QStringLiteral("a")), 3},
         false,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        set(Prefs::snippets, c.snippets);
        std::unique_ptr<QMenu> menu(view->menuForEvent(QPoint()));
        QStringList expected = platform;
        if (c.insertItem)
            expected << QStringLiteral("-") << QStringLiteral("Insert Snippet");
        EXPECT_EQ(titles(menu.get()), expected);
        if (c.insertItem) {
            EXPECT_EQ(titles(menu->actions().last()->menu()), c.items);
        }
    }
}

TEST_F(TextViewCommandsTest, SnippetItemInsertsItsText) {
    set(Prefs::snippets, QVariantList{snippet(QStringLiteral("greet"), QStringLiteral("hello"))});
    setMarked(QStringLiteral("say |!"));
    std::unique_ptr<QMenu> menu(view->menuForEvent(QPoint()));
    // The submenu hangs on the last item of the menu, and with one snippet stored its first action
    // is that snippet.
    menu->actions().last()->menu()->actions().first()->trigger();
    EXPECT_EQ(marked(), QStringLiteral("say hello|!"));

    // An item without a snippet record, or a record without text, does nothing.
    QAction bare;
    view->snippetShortcutFired(&bare);
    bare.setData(QVariantMap{{Const::Key::name, QStringLiteral("x")}});
    view->snippetShortcutFired(&bare);
    EXPECT_EQ(marked(), QStringLiteral("say hello|!"));
}

// Each toggle flips the view's switch and stores the new state; a view set up later starts with it.
TEST_F(TextViewCommandsTest, TogglesKeepTheirStateInTheSettings) {
    struct Toggle {
        const char *action;
        TextChecking kind;
        QString key;
    };
    const std::vector<Toggle> toggles = {
        {"toggleAutomaticDashSubstitution:", TextChecking::automaticDashSubstitution,
         Prefs::Substitution::automaticDashSubstitution},
        {"toggleAutomaticDataDetection:", TextChecking::automaticDataDetection,
         Prefs::Substitution::automaticDataDetection},
        {"toggleAutomaticLinkDetection:", TextChecking::automaticLinkDetection,
         Prefs::Substitution::automaticLinkDetection},
        {"toggleAutomaticQuoteSubstitution:", TextChecking::automaticQuoteSubstitution,
         Prefs::Substitution::automaticQuoteSubstitution},
        {"toggleAutomaticSpellingCorrection:", TextChecking::automaticSpellingCorrection,
         Prefs::Spelling::automaticSpellingCorrection},
        {"toggleAutomaticTextReplacement:", TextChecking::automaticTextReplacement,
         Prefs::Substitution::automaticTextReplacement},
        {"toggleContinuousSpellChecking:", TextChecking::continuousSpellChecking,
         Prefs::Spelling::continuousSpellChecking},
        {"toggleGrammarChecking:", TextChecking::grammarChecking, Prefs::Spelling::grammarChecking},
        {"toggleSmartInsertDelete:", TextChecking::smartInsertDelete, Prefs::Substitution::smartInsertDelete},
    };
    for (const Toggle &toggle : toggles) {
        SCOPED_TRACE(toggle.action);
        // The command writes this key itself, so the key is listed by hand among those written.
        written.append(toggle.key);
        // Read from the view, not assumed, so the row holds whichever way the switch starts.
        const bool before = view->isTextCheckingEnabled(toggle.kind);
        ASSERT_TRUE(view->doCommandBySelector(toggle.action));
        EXPECT_EQ(view->isTextCheckingEnabled(toggle.kind), !before);
        EXPECT_EQ(Defaults().objectForKey(toggle.key), QVariant(!before));
        // This view must be set up between the two commands, while the stored state differs from
        // the one at the start; afterwards it could not tell a loaded setting from a default.
        Editor::TextView later;
        later.awakeFromNib();
        EXPECT_EQ(later.isTextCheckingEnabled(toggle.kind), !before);
        // The second command flips the switch back, which also leaves the shared view as the row
        // found it.
        ASSERT_TRUE(view->doCommandBySelector(toggle.action));
        EXPECT_EQ(Defaults().objectForKey(toggle.key), QVariant(before));
    }
}

TEST_F(TextViewCommandsTest, AssistiveToolsReadDocument) {
    EXPECT_EQ(view->accessibilityLabel(), QStringLiteral("Document"));
}

} // namespace

/*
 * Builds menus from JSON text and through direct calls, then checks the resulting Menu and
 * MenuItem objects against the QAction and QMenu behind them. A null result from
 * MenuDescription::fromJson means the description was refused, so the tests assert on it before
 * following any pointer. The last test also passes a resolver callback, which turns names in the
 * JSON into QObjects for targets, delegates and outlets. Item pointers are compared by identity,
 * so lookups must return the menu's own items.
 */
#include "platform/ui/MenuDescription.h"

#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "support/QtPrinters.h"
#include "support/ShownMenu.h"

#include <QAction>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(MenuDescription, OnlyTheInterfaceFileMarksMnemonicsAndDataTitlesShowAmpersands) {
    const auto menu = MenuDescription::fromJson(R"({"items": [
        {"title": "&Open", "action": "open:"},
        {"title": "Save && Close", "action": "close:"}
    ]})");
    ASSERT_TRUE(menu);
    menu->addItem(QStringLiteral("const& __x"), QStringLiteral("go:"));
    // Starts with an empty title so that setTitle is tested as a second way in, with the same
    // literal treatment of ampersands as addItem.
    menu->addItem(QString(), QStringLiteral("go:"))->setTitle(QStringLiteral("R&D && more"));

    // The doubled ampersand shrinks to one only for the title read from JSON; "R&D && more" was
    // set from code and keeps all three of its ampersands.
    const QStringList shown{QStringLiteral("Open"), QStringLiteral("Save & Close"),
                            QStringLiteral("const& __x"), QStringLiteral("R&D && more")};
    EXPECT_EQ(shownTitles(menu->qMenu()), shown);
    for (int i = 0; i < menu->numberOfItems(); ++i)
        EXPECT_EQ(menu->itemAtIndex(i)->title(), shown[i]);
    EXPECT_EQ(menu->itemAtIndex(0)->qAction()->text(), QStringLiteral("&Open")); // the mnemonic stays
}

TEST(MenuDescription, AnItemAnswersItsKeyAndItsAlternateKey) {
    const auto menu = MenuDescription::fromJson(R"({"items": [
        {"title": "Find Next", "action": "findNext:", "key": "Ctrl+G", "alternateKey": "F3"},
        {"title": "Other", "action": "other:"}
    ]})");
    ASSERT_TRUE(menu);
    MenuItem *next = menu->itemAtIndex(0);
    for (const char *key : {"Ctrl+G", "F3"})
        EXPECT_EQ(menu->itemWithKeyEquivalent(QKeySequence(QString::fromLatin1(key))), next) << key;
    // Modifiers are part of the match: F3 alone finds the item, Shift+F3 must not.
    EXPECT_EQ(menu->itemWithKeyEquivalent(QKeySequence(QStringLiteral("Shift+F3"))), nullptr);
    EXPECT_EQ(menu->itemWithKeyEquivalent(QKeySequence()), nullptr); // the item without a key is no match
    EXPECT_EQ(next->qAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+G"))); // the one shown
}

TEST(MenuDescription, BuildsMenusItemsAndSubmenus) {
    const auto menu = MenuDescription::fromJson(R"({"items": [
        {"title": "File", "submenu": {"items": [
            {"title": "New", "action": "newDocument:", "key": "Ctrl+N"},
            {"separator": true},
            {"title": "Open Recent", "submenu": {"items": [{"title": "Clear Menu", "action": "clearRecentDocuments:"}]}},
            {"title": "Hidden", "action": "x:", "hidden": true, "tag": 4294967296, "state": "on", "enabled": false},
            {"action": "noTitle:"}
        ]}}
    ]})");
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->numberOfItems(), 1);
    Menu *file = menu->itemAtIndex(0)->submenu();
    ASSERT_NE(file, nullptr);
    // The submenu object has no title of its own in the JSON, so it takes "File" from the item
    // that holds it.
    EXPECT_EQ(file->title(), QStringLiteral("File"));
    // The four are New, the separator, Open Recent and Hidden. A separator needs no title, and a
    // hidden item still counts and keeps its index.
    ASSERT_EQ(file->numberOfItems(), 4); // the item without a title is skipped

    MenuItem *newItem = file->itemAtIndex(0);
    EXPECT_EQ(newItem->title(), QStringLiteral("New"));
    EXPECT_EQ(newItem->action(), QStringLiteral("newDocument:"));
    EXPECT_EQ(newItem->keyEquivalent(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_TRUE(file->itemAtIndex(1)->isSeparatorItem());
    EXPECT_EQ(file->itemAtIndex(2)->submenu()->itemAtIndex(0)->action(),
              QStringLiteral("clearRecentDocuments:"));
    EXPECT_EQ(file->itemAtIndex(2)->submenu()->supermenuItem(), file->itemAtIndex(2));

    // 4294967296 is 2^32, which would become 0 if the tag passed through a 32-bit integer anywhere
    // on the way from JSON to lookup.
    MenuItem *hidden = file->itemWithTag(4294967296LL);
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_EQ(hidden->state(), MenuItem::State::on);
    EXPECT_FALSE(hidden->isEnabled());
    // The search starts at the top menu, whose only item is File, so it has to descend into
    // submenus to find New.
    EXPECT_EQ(menu->itemWithKeyEquivalent(QKeySequence(QStringLiteral("Ctrl+N"))), newItem);
}

TEST(MenuDescription, RefusesWhatIsNotAMenu) {
    // In order: empty input, valid JSON whose root is an array instead of an object, an object cut
    // off midway, and text that is not JSON.
    for (const char *json : {"", "[1, 2]", "{\"items\": ", "not json"}) {
        SCOPED_TRACE(json);
        EXPECT_EQ(MenuDescription::fromJson(json), nullptr);
    }
    EXPECT_EQ(MenuDescription::fromFile(QStringLiteral("/no/such/menu.json")), nullptr);
}

TEST(Menu, ItemsCanBeInsertedFoundAndRemoved) {
    Menu menu;
    MenuItem *b = menu.addItem(QStringLiteral("B"), QString());
    // Inserting at index 0 pushes B from 0 to 1. The unique_ptr hands the item over to the menu,
    // and the returned raw pointer is what later calls use to name it.
    MenuItem *a = menu.insertItem(std::make_unique<MenuItem>(QStringLiteral("A")), 0);
    EXPECT_EQ(menu.items(), (std::vector<MenuItem *>{a, b}));
    EXPECT_EQ(menu.indexOfItem(b), 1);
    EXPECT_EQ(menu.itemWithTitle(QStringLiteral("B")), b);
    menu.removeItem(a);
    EXPECT_EQ(menu.items(), std::vector<MenuItem *>{b});
    menu.removeAllItems();
    EXPECT_EQ(menu.numberOfItems(), 0);
    // An index past the end gives null, here index 0 of an empty menu.
    EXPECT_EQ(menu.itemAtIndex(0), nullptr);
}

} // namespace

namespace {

// Receives an outlet: Q_PROPERTY lets the setter be reached by the name "menu". Since Q_OBJECT is
// used in a .cpp file, the moc output has to be included at the end, after this class is defined.
class OutletHolder final : public QObject {
    Q_OBJECT
    Q_PROPERTY(Menu *menu READ menu WRITE setMenu)

public:
    Menu *menu() const { return m_menu; }
    void setMenu(Menu *menu) { m_menu = menu; }

private:
    Menu *m_menu = nullptr;
};

TEST(MenuDescription, ConnectsTargetsDelegatesAndOutletsByName) {
    // Declared before the menu so that it is destroyed after it, as the menu's delegate and target
    // point here.
    OutletHolder holder;
    QStringList asked;
    const auto menu = MenuDescription::fromJson(
        R"({"items": [{"title": "View", "submenu": {"delegate": "Holder", "outlet": "Holder.menu", "items": [
            {"title": "Sidebar", "action": "sidebar:", "target": "Holder"},
            {"title": "Chain", "action": "chain:", "target": "Unknown"},
            {"title": "Broken", "submenu": {"outlet": "Holder.noSuchProperty", "items": []}}
        ]}}]})",
        [&](const QString &name) -> QObject * {
            // Matches only the exact name "Holder", so "Holder.menu" must be split at the dot
            // before the resolver is asked.
            asked << name;
            return name == QLatin1String("Holder") ? &holder : nullptr;
        });
    // The outlet naming a property that doesn't exist must not make the whole load fail.
    ASSERT_TRUE(menu);
    Menu *view = menu->itemAtIndex(0)->submenu();
    EXPECT_EQ(holder.menu(), view);
    EXPECT_EQ(view->delegate(), &holder);
    EXPECT_EQ(view->itemAtIndex(0)->target(), &holder);
    EXPECT_EQ(view->itemAtIndex(1)->target(), nullptr); // an unknown name leaves it to the chain
    // Shows that the null target above came from asking the resolver, not from the name being
    // ignored.
    EXPECT_TRUE(asked.contains(QStringLiteral("Unknown")));
}

} // namespace

#include "MenuDescriptionTest.moc"

/*
 * Checks that an item built from a title, a closure and a shortcut carries them and runs the
 * closure.
 */
#include "pavisk/MenuItemClosure.h"

#include "platform/ui/MenuItem.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

TEST(MenuItemClosureTest, ChoosingTheItemRunsItsClosureWithIt) {
    std::vector<MenuItem *> calls;
    std::unique_ptr<MenuItem> item = MenuItemClosure::item(
        QStringLiteral("Run"), [&calls](MenuItem *sender) { calls.push_back(sender); },
        QKeySequence(QStringLiteral("Ctrl+R")));
    EXPECT_EQ(item->title(), "Run");
    EXPECT_EQ(item->keyEquivalent(), QKeySequence(QStringLiteral("Ctrl+R")));
    EXPECT_EQ(item->validate(), true);
    EXPECT_EQ(item->perform(), true);
    item->qAction()->trigger();
    // perform() and the action's trigger() each run the closure once, with the item itself as
    // sender.
    EXPECT_EQ(calls, (std::vector<MenuItem *>{item.get(), item.get()}));
}

} // namespace

/*
 * Checks how posts reach observers by name and by sender, and what happens when an observer or the
 * sender it filters for is destroyed. An observer is tied to a context object, whose lifetime ends
 * the registration; no test removes one by hand.
 */
#include "platform/core/NotificationCenter.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

const QString changed = QStringLiteral("TestChanged");
const QString other = QStringLiteral("TestOther");

TEST(NotificationCenterTest, DeliversByNameAndObjectFilter) {
    NotificationCenter center;
    QObject context, sender, stranger;
    std::vector<QString> log;
    // A null filter accepts every sender, and also a post that has none.
    center.addObserver(&context, changed, nullptr, [&](const auto &posted) {
        log.push_back("any:" + posted.userInfo.value("n").toString());
    });
    center.addObserver(&context, changed, &sender, [&](const auto &posted) {
        EXPECT_EQ(posted.object, &sender);
        log.push_back("sender:" + posted.userInfo.value("n").toString());
    });

    center.post(changed, &sender, {{"n", 1}});
    center.post(changed, &stranger, {{"n", 2}});
    center.post(changed, nullptr, {{"n", 3}});
    center.post(other, &sender, {{"n", 4}});

    // Post 1 reaches both observers in the order they were added. Posts 2 and 3 fail the sender
    // filter, and post 4 has another name.
    EXPECT_EQ(log, (std::vector<QString>{"any:1", "sender:1", "any:2", "any:3"}));
}

TEST(NotificationCenterTest, DestroyedObserverIsNeverCalled) {
    NotificationCenter center;
    int calls = 0;
    auto context = std::make_unique<QObject>();
    center.addObserver(context.get(), changed, nullptr, [&](const auto &) { ++calls; });
    center.post(changed);
    context.reset();
    center.post(changed);
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenterTest, ObserverDestroyedDuringAPostIsSkipped) {
    NotificationCenter center;
    auto first = std::make_unique<QObject>();
    auto second = std::make_unique<QObject>();
    bool secondCalled = false;
    // The first callback destroys the second observer while the post is still being delivered, so
    // the center has to check each observer right before calling it, not just once at the start.
    center.addObserver(first.get(), changed, nullptr, [&](const auto &) { second.reset(); });
    center.addObserver(second.get(), changed, nullptr, [&](const auto &) { secondCalled = true; });
    center.post(changed);
    EXPECT_FALSE(secondCalled);
}

TEST(NotificationCenterTest, DeadFilterObjectMatchesNothingAfterwards) {
    NotificationCenter center;
    QObject context;
    int calls = 0;
    auto sender = std::make_unique<QObject>();
    center.addObserver(&context, changed, sender.get(), [&](const auto &) { ++calls; });
    sender.reset();
    // A filter whose object has died must not turn into a null filter, which would accept this
    // post. It has to stay a filter that matches nothing.
    center.post(changed, nullptr);
    EXPECT_EQ(calls, 0);
}

} // namespace

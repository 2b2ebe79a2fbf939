#include "platform/core/ObserverList.h"

#include "support/QtPrinters.h"

#include <barrier>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Observers keyed by an int; the argument is how deep in nested notifications the call is.
using Observers = ObserverList<int, int>;

auto keyIs(int key) {
    return [key](int observed) { return observed == key; };
}

// Two threads each notify one key at the same moment, and each observer then notifies the other
// key from inside its callback: no observer may hold a lock the other thread waits for.
TEST(ObserverListTest, ObserversOnTwoThreadsMayNotifyEachOther) {
    struct Shared {
        Observers observers;
        std::barrier<> bothInside{2};
        std::atomic<int> nestedCalls = 0;
    };
    // Shared and detached, so that a deadlock fails the test instead of hanging it.
    auto shared = std::make_shared<Shared>();
    for (const int key : {1, 2}) {
        shared->observers.add(nullptr, key, [shared = shared.get(), other = 3 - key](int depth) {
            if (depth > 0) {
                ++shared->nestedCalls;
                return;
            }
            shared->bothInside.arrive_and_wait();
            shared->observers.notify(keyIs(other), depth + 1);
        });
    }
    std::vector<std::future<void>> done;
    for (const int key : {1, 2}) {
        std::packaged_task<void()> task([shared, key] { shared->observers.notify(keyIs(key), 0); });
        done.push_back(task.get_future());
        std::thread(std::move(task)).detach();
    }
    for (const std::future<void> &finished : done)
        ASSERT_EQ(finished.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(shared->nestedCalls, 2);
}

// An earlier callback of the same notification destroys or removes a later observer: it is not
// called, and nor is it by later notifications.
TEST(ObserverListTest, ARemovedOrDestroyedObserverIsNeverCalled) {
    for (const bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "removed");
        Observers observers;
        auto later = std::make_unique<QObject>();
        std::vector<QString> calls;
        observers.add(nullptr, 1, [&](int) {
            calls.push_back(QStringLiteral("first"));
            if (destroy)
                later.reset();
            else
                observers.remove(later.get(), [](int) { return true; });
        });
        observers.add(later.get(), 1, [&](int) { calls.push_back(QStringLiteral("later")); });
        observers.notify(keyIs(1), 0);
        observers.notify(keyIs(1), 0);
        EXPECT_EQ(calls, (std::vector<QString>{"first", "first"}));
    }
}

} // namespace

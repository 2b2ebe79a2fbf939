#include "platform/core/Dispatch.h"

#include "support/FakeClock.h"
#include "support/QtPrinters.h"
#include "support/TurnPump.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class DispatchTest : public ::testing::Test {
protected:
    FakeClock clock;
    std::vector<QString> log;

    std::function<void()> record(const QString &name) {
        return [this, name] { log.push_back(name); };
    }
};

TEST_F(DispatchTest, ZeroDelayRunsOnTheNextTurnNeverInline) {
    Delay(0, record("delayed"));
    Main(record("main"));
    // Delays that are no delay at all behave as zero.
    Delay(-1, record("negative"));
    Delay(std::nan(""), record("nan"));
    EXPECT_TRUE(log.empty());
    pumpTurns(1);
    EXPECT_EQ(log, (std::vector<QString>{"delayed", "main", "negative", "nan"}));
}

TEST_F(DispatchTest, NestedZeroDelaysTakeOneTurnEach) {
    Delay(0, [this] {
        log.push_back("outer");
        Delay(0, [this] {
            log.push_back("middle");
            Main(record("inner"));
        });
    });
    pumpTurns(1);
    EXPECT_EQ(log, (std::vector<QString>{"outer"}));
    pumpTurns(1);
    EXPECT_EQ(log, (std::vector<QString>{"outer", "middle"}));
    pumpTurns(1);
    EXPECT_EQ(log, (std::vector<QString>{"outer", "middle", "inner"}));
}

TEST_F(DispatchTest, DelaysFireInDueTimeOrderAndNoEarlier) {
    Delay(0.3, record("0.3"));
    Delay(0.1, record("0.1 first"));
    Delay(0.2, record("0.2"));
    Delay(0.1, record("0.1 second"));
    pumpTurns(2);
    EXPECT_TRUE(log.empty());

    clock.advance(0.15);
    pumpTurns(1);
    EXPECT_EQ(log, (std::vector<QString>{"0.1 first", "0.1 second"}));

    clock.advance(1);
    pumpTurns(1);
    EXPECT_EQ(log, (std::vector<QString>{"0.1 first", "0.1 second", "0.2", "0.3"}));
}

TEST_F(DispatchTest, ADelayPostedDuringATurnCountsFromThatTurn) {
    Delay(0.1, [this] { Delay(0.1, record("second")); });
    clock.advance(0.1);
    pumpTurns(1);
    clock.advance(0.05);
    pumpTurns(2);
    EXPECT_TRUE(log.empty());
    clock.advance(0.05);
    pumpTurns(1);
    EXPECT_EQ(log, (std::vector<QString>{"second"}));
}

TEST_F(DispatchTest, ClosureOfADeadOwnerDoesNotRun) {
    auto kept = std::make_unique<QObject>();
    auto dropped = std::make_unique<QObject>();
    Main(dropped.get(), record("main dropped"));
    Delay(0, kept.get(), record("kept"));
    Delay(0.5, dropped.get(), record("delay dropped"));
    dropped.reset();
    clock.advance(1);
    pumpTurns(1);
    EXPECT_EQ(log, (std::vector<QString>{"kept"}));
}

TEST_F(DispatchTest, BackgroundRunsOffTheMainThreadAndHandsBackToIt) {
    QThread *worker = nullptr;
    QThread *handedBack = nullptr;
    Background([&] {
        worker = QThread::currentThread();
        Main([&] { handedBack = QThread::currentThread(); });
    });
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(handedBack, nullptr);
    pumpTurns(1);
    EXPECT_NE(worker, QCoreApplication::instance()->thread());
    EXPECT_EQ(handedBack, QCoreApplication::instance()->thread());
}

TEST(DispatchRealClockTest, ShortDelayRunsOnceItsTimeHasPassed) {
    bool ran = false;
    Delay(0.001, [&] { ran = true; });
    EXPECT_FALSE(ran);
    // Waits for the event itself, not for a fixed time.
    while (!ran)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_TRUE(ran);
}

// The queue is made by whichever thread first hands work to it. A death test of the threadsafe
// style runs in a fresh process, where no queue exists yet: a pool thread makes it here, and the
// delay it posts must still wake the main thread.
TEST(DispatchRealClockTest, DelayFirstPostedFromAWorkerRuns) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atomic<bool> ran = false;
            Background([&] { Delay(0.05, [&] { ran = true; }); });
            QThreadPool::globalInstance()->waitForDone();
            // Only a guard against a wake that never comes; the loop waits for the event itself.
            bool gaveUp = false;
            QTimer::singleShot(30000, [&] { gaveUp = true; });
            while (!ran && !gaveUp)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            std::_Exit(ran ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace

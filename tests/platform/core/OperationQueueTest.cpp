/*
 * Runs lambdas and an Operation subclass through OperationQueue and checks order, cancellation,
 * concurrency and the thread completions arrive on. Gate takes chance out of the threaded cases:
 * an operation parks in waitOpen, the test learns of it through waitEntered, acts, and then opens
 * the gate. Completions are delivered by the main thread's event loop, so a test that looks at
 * them calls pumpTurns after waitUntilAllOperationsAreFinished.
 */
#include "platform/core/OperationQueue.h"

#include "support/QtPrinters.h"
#include "support/TurnPump.h"

#include <QCoreApplication>
#include <QThread>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace {

// Holds an operation inside its work until the test opens it.
class Gate {
public:
    // Announces the entry before blocking, under the mutex that open() also takes. Because the
    // wait has a predicate, a gate opened beforehand lets the caller straight through and no
    // wake-up is lost.
    void waitOpen() {
        std::unique_lock lock(m_mutex);
        m_entered = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void waitEntered() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_entered; });
    }
    void open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_open = false;
};

TEST(OperationQueueTest, SerialQueueRunsInOrderAndCompletesOnTheMainThread) {
    OperationQueue queue("Find queue");
    EXPECT_EQ(queue.name(), "Find queue");
    std::mutex mutex;
    std::vector<int> ran;
    std::vector<QThread *> completedOn;
    for (int i = 0; i < 5; ++i) {
        queue.addOperation(
            [&, i](const Operation &) {
                std::lock_guard lock(mutex);
                ran.push_back(i);
            },
            [&] { completedOn.push_back(QThread::currentThread()); });
    }
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(queue.operationCount(), 0);
    // All five operations are done, yet no completion has run: this thread has been blocked and
    // has not turned its event loop.
    EXPECT_TRUE(completedOn.empty());
    pumpTurns(1);
    EXPECT_EQ(completedOn, std::vector<QThread *>(5, QCoreApplication::instance()->thread()));
}

TEST(OperationQueueTest, CancelReachesRunningAndQueuedOperations) {
    OperationQueue queue("Quick Look queue");
    Gate gate;
    bool runningSawCancel = false;
    bool queuedRan = false;
    int completions = 0;
    auto running = queue.addOperation(
        [&](const Operation &operation) {
            gate.waitOpen();
            runningSawCancel = operation.isCancelled();
        },
        [&] { ++completions; });
    auto queued = queue.addOperation([&](const Operation &) { queuedRan = true; }, [&] { ++completions; });
    // Without this wait the cancel could arrive before the first operation starts, and its work
    // might never get to set runningSawCancel.
    gate.waitEntered();
    EXPECT_EQ(queue.operationCount(), 2);

    queue.cancelAllOperations();
    gate.open();
    queue.waitUntilAllOperationsAreFinished();
    pumpTurns(1);

    EXPECT_TRUE(runningSawCancel);
    EXPECT_FALSE(queuedRan);
    EXPECT_TRUE(queued->isCancelled());
    // Cancelled operations still complete, so their owners can drop what they produced.
    EXPECT_EQ(completions, 2);
}

TEST(OperationQueueTest, ConcurrentQueueRunsOperationsSideBySide) {
    // With a limit of one, the first operation would wait for a gate that only the second opens,
    // and the test would hang.
    OperationQueue queue("Status bar queue", OperationQueue::noLimit);
    Gate first, second;
    // Each operation opens the other's gate, so both must be running at once to finish.
    queue.addOperation([&](const Operation &) {
        second.open();
        first.waitOpen();
    });
    queue.addOperation([&](const Operation &) {
        first.open();
        second.waitOpen();
    });
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(queue.operationCount(), 0);
}

TEST(OperationQueueTest, SubclassOperationSeesCancellationAtItsCheckpoints) {
    class Counting : public Operation {
    public:
        Gate gate;
        int steps = 0;

    protected:
        void main() override {
            for (; steps < 1000; ++steps) {
                // Step 0 passes the check uncancelled. Step 1 parks here until the test has
                // cancelled and opened the gate, so the check below returns with steps at 1; a
                // missed cancel would count on to 1000.
                if (steps == 1)
                    gate.waitOpen();
                if (isCancelled())
                    return;
            }
        }
    };
    OperationQueue queue("Counting");
    // The test keeps its own share of the operation, so steps can still be read after the queue is
    // done with it.
    auto operation = std::make_shared<Counting>();
    queue.addOperation(operation);
    operation->gate.waitEntered();
    operation->cancel();
    operation->gate.open();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(operation->steps, 1);
}

} // namespace

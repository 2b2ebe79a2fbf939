/*
 * Tracks operations in a list while a private thread pool runs them. Adding one records it and
 * hands the pool a closure that starts it, then takes it off the list and sends its completion to
 * the main thread. The mutex guards the list, which adding, finishing and cancelling threads
 * share.
 */
#include "platform/core/OperationQueue.h"

#include "platform/core/Dispatch.h"

#include <QRunnable>
#include <QThread>
#include <algorithm>

namespace {
// Upper bound of an unlimited queue; operations beyond it wait for a free thread.
constexpr int unlimitedThreads = 64;
} // namespace

OperationQueue::OperationQueue(const QString &name, int maxConcurrentOperations)
    : m_name(name) {
    m_pool.setMaxThreadCount(maxConcurrentOperations > 0
                                 ? maxConcurrentOperations
                                 : std::max(unlimitedThreads, QThread::idealThreadCount()));
}

OperationQueue::~OperationQueue() {
    cancelAllOperations();
    // The pool's closures use this object, so it has to wait for them before any member goes.
    m_pool.waitForDone();
}

void OperationQueue::addOperation(std::shared_ptr<Operation> operation) {
    {
        std::lock_guard lock(m_mutex);
        // Listed before the pool can start it, so finished() finds it and cancelAllOperations()
        // reaches it.
        m_operations.push_back(operation);
    }
    m_pool.start(QRunnable::create([this, operation] {
        operation->start();
        finished(operation);
    }));
}

std::shared_ptr<Operation> OperationQueue::addOperation(std::function<void(const Operation &)> work,
                                                        std::function<void()> completion) {
    auto operation = std::make_shared<Operation>(std::move(work));
    operation->setCompletion(std::move(completion));
    addOperation(operation);
    return operation;
}

void OperationQueue::cancelAllOperations() {
    std::lock_guard lock(m_mutex);
    for (const auto &operation : m_operations)
        operation->cancel();
}

int OperationQueue::operationCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_operations.size());
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
    m_pool.waitForDone();
}

void OperationQueue::finished(const std::shared_ptr<Operation> &operation) {
    {
        std::lock_guard lock(m_mutex);
        m_operations.erase(std::remove(m_operations.begin(), m_operations.end(), operation),
                           m_operations.end());
    }
    // The operation has already left the list, so its completion does not count it. Capturing the
    // pointer keeps it alive until then.
    if (operation->completion())
        Main([operation] { operation->completion()(); });
}

#pragma once

#include "platform/core/Operation.h"

#include <QString>
#include <QThreadPool>
#include <memory>
#include <mutex>
#include <vector>

// A named queue running operations on its own worker threads, in the order they were added.
// Serial (at most one at a time) or concurrent. Destroying the queue cancels what it holds and
// waits for running operations to end.
class OperationQueue {
public:
    static constexpr int noLimit = 0;

    explicit OperationQueue(const QString &name, int maxConcurrentOperations = 1);
    OperationQueue(const OperationQueue &) = delete;
    OperationQueue &operator=(const OperationQueue &) = delete;
    ~OperationQueue();

    QString name() const { return m_name; }

    void addOperation(std::shared_ptr<Operation> operation);
    // Queues a closure operation; `completion` (optional) runs on the main thread after it.
    std::shared_ptr<Operation> addOperation(std::function<void(const Operation &)> work,
                                            std::function<void()> completion = {});
    // Cancels every operation still queued or running; running ones see isCancelled().
    void cancelAllOperations();
    // Operations queued or running.
    int operationCount() const;
    void waitUntilAllOperationsAreFinished();

private:
    void finished(const std::shared_ptr<Operation> &operation);

    const QString m_name;
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Operation>> m_operations;
    QThreadPool m_pool;
};

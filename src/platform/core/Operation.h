#pragma once

#include <atomic>
#include <functional>

// A unit of work for an OperationQueue. `main` runs on a worker thread and should look at
// isCancelled() at its checkpoints; an operation cancelled before it starts never runs `main`.
// The completion runs on the main thread once the operation has ended, cancelled or not.
class Operation {
public:
    Operation() = default;
    // Wraps a closure; the closure receives the operation to ask it for cancellation.
    explicit Operation(std::function<void(const Operation &)> work);
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;
    virtual ~Operation() = default;

    bool isCancelled() const { return m_cancelled.load(std::memory_order_acquire); }
    void cancel() { m_cancelled.store(true, std::memory_order_release); }

    // Set before the operation is queued.
    void setCompletion(std::function<void()> completion) { m_completion = std::move(completion); }
    const std::function<void()> &completion() const { return m_completion; }

    // Called by the queue on a worker thread.
    void start();

protected:
    virtual void main();

private:
    std::function<void(const Operation &)> m_work;
    std::function<void()> m_completion;
    std::atomic<bool> m_cancelled = false;
};

#pragma once

#include <QtGlobal>
#include <condition_variable>
#include <functional>
#include <mutex>

// The bytes of the folder's files held at once by the threads that search them, kept under a
// limit: a file waits until its bytes fit beside those in flight, and one larger than the limit
// waits until it is alone. So a search's memory follows the limit, not the number of threads
// times the largest files. Thread-safe.
class FolderReadBudget {
public:
    explicit FolderReadBudget(qint64 limit)
        : m_limit(limit) {}

    // Bytes taken from the budget until destroyed.
    class Reservation {
    public:
        Reservation() = default;
        Reservation(Reservation &&other) noexcept;
        Reservation &operator=(Reservation &&other) noexcept;
        Reservation(const Reservation &) = delete;
        Reservation &operator=(const Reservation &) = delete;
        ~Reservation();

    private:
        friend class FolderReadBudget;
        Reservation(FolderReadBudget *budget, qint64 bytes)
            : m_budget(budget)
            , m_bytes(bytes) {}
        FolderReadBudget *m_budget = nullptr;
        qint64 m_bytes = 0;
    };

    // Waits until `bytes` fit, or until `cancelled` says so (an empty reservation then).
    Reservation reserve(qint64 bytes, const std::function<bool()> &cancelled);
    qint64 inFlight() const;

private:
    void release(qint64 bytes);

    const qint64 m_limit;
    mutable std::mutex m_mutex;
    std::condition_variable m_freed;
    qint64 m_inFlight = 0;
};

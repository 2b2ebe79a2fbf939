/*
 * Keeps one count of bytes in flight under a mutex: reserve raises it, and the Reservation it
 * returns lowers it through release. Reservations point back to the budget, which must outlive
 * them.
 */
#include "find/FolderReadBudget.h"

#include <chrono>
#include <utility>

FolderReadBudget::Reservation::Reservation(Reservation &&other) noexcept
    : m_budget(std::exchange(other.m_budget, nullptr))
    , m_bytes(std::exchange(other.m_bytes, 0)) {}

FolderReadBudget::Reservation &FolderReadBudget::Reservation::operator=(Reservation &&other) noexcept {
    if (this != &other) {
        // In r = budget.reserve(n) the old bytes still count while reserve waits; they are given
        // back only here.
        if (m_budget)
            m_budget->release(m_bytes);
        m_budget = std::exchange(other.m_budget, nullptr);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

FolderReadBudget::Reservation::~Reservation() {
    if (m_budget)
        m_budget->release(m_bytes);
}

FolderReadBudget::Reservation FolderReadBudget::reserve(qint64 bytes, const std::function<bool()> &cancelled) {
    std::unique_lock lock(m_mutex);
    // Cancellation is asked now and then while waiting: it comes from the main thread, not from here.
    while (m_inFlight > 0 && m_inFlight + bytes > m_limit) {
        // Called with the mutex held, so the callback must not call back into this budget.
        if (cancelled())
            return Reservation();
        m_freed.wait_for(lock, std::chrono::milliseconds(20));
    }
    m_inFlight += bytes;
    return Reservation(this, bytes);
}

qint64 FolderReadBudget::inFlight() const {
    std::lock_guard lock(m_mutex);
    return m_inFlight;
}

void FolderReadBudget::release(qint64 bytes) {
    {
        std::lock_guard lock(m_mutex);
        m_inFlight -= bytes;
    }
    // Waiters want different amounts, so all of them check again whether theirs fits.
    m_freed.notify_all();
}

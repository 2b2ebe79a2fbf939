#include "support/FakeClock.h"

#include "platform/core/MainQueue.h"

// Starts at the real time, so closures queued before the switch keep sensible due times.
FakeClock::FakeClock()
    : m_now(std::chrono::steady_clock::now()) {
    MainQueue::instance().setClock(this);
}

FakeClock::~FakeClock() {
    MainQueue::instance().setClock(nullptr);
}

Clock::TimePoint FakeClock::now() const {
    return m_now.load();
}

void FakeClock::wakeAt(TimePoint due, std::function<void()> wake) {
    m_due = due;
    m_wake = std::move(wake);
}

void FakeClock::advance(double seconds) {
    m_now = m_now.load() + std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
    if (m_wake && m_due <= m_now.load())
        std::exchange(m_wake, nullptr)();
}

#include "platform/core/SystemClock.h"

#include <algorithm>

SystemClock::SystemClock(QObject *owner) {
    m_timer.setParent(owner);
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        if (auto wake = std::exchange(m_wake, nullptr))
            wake();
    });
}

Clock::TimePoint SystemClock::now() const {
    return std::chrono::steady_clock::now();
}

void SystemClock::wakeAt(TimePoint due, std::function<void()> wake) {
    using namespace std::chrono;
    // Rounded up: a timer never fires early by its own measure, so the wake is never before `due`.
    const auto wait = ceil<milliseconds>(std::max(due - now(), Duration::zero()));
    m_wake = std::move(wake);
    m_timer.start(
        static_cast<int>(std::min<milliseconds::rep>(wait.count(), std::numeric_limits<int>::max())));
}

void SystemClock::cancel() {
    m_timer.stop();
    m_wake = nullptr;
}

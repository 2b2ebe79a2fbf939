#pragma once

#include "platform/core/Clock.h"

#include <atomic>

// A clock that moves only when advanced. While it exists it is the main queue's clock, so a
// Delay becomes runnable exactly when the test has advanced past it; pumpTurns then runs it.
class FakeClock final : public Clock {
public:
    FakeClock();
    FakeClock(const FakeClock &) = delete;
    FakeClock &operator=(const FakeClock &) = delete;
    ~FakeClock() override;

    TimePoint now() const override;
    void wakeAt(TimePoint due, std::function<void()> wake) override;

    void advance(double seconds);

private:
    std::atomic<TimePoint> m_now;
    TimePoint m_due;
    std::function<void()> m_wake;
};

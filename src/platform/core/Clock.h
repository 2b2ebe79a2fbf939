#pragma once

#include <chrono>
#include <functional>

// The time source of the main queue. The system clock drives the running program; tests install a
// fake one so that delays elapse only when the test says so.
class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;

    virtual ~Clock() = default;

    // Safe from any thread.
    virtual TimePoint now() const = 0;
    // Calls `wake` on the main thread once now() has reached `due`. A new request replaces the
    // previous one. Main thread only.
    virtual void wakeAt(TimePoint due, std::function<void()> wake) = 0;
};

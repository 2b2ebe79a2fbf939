#pragma once

#include "platform/core/Clock.h"

#include <QTimer>

// The steady clock of the machine, waking through a precise single-shot timer.
class SystemClock final : public Clock {
public:
    SystemClock();

    TimePoint now() const override;
    void wakeAt(TimePoint due, std::function<void()> wake) override;
    // Drops the pending wake.
    void cancel();

private:
    QTimer m_timer;
    std::function<void()> m_wake;
};

#pragma once

#include "platform/core/Clock.h"

#include <QTimer>

// The steady clock of the machine, waking through a precise single-shot timer. The timer is a
// child of `owner`, so it moves with it to another thread; `owner` must outlive the clock (the
// object that holds it as a member).
class SystemClock final : public Clock {
public:
    explicit SystemClock(QObject *owner);

    TimePoint now() const override;
    void wakeAt(TimePoint due, std::function<void()> wake) override;
    // Drops the pending wake.
    void cancel();

private:
    QTimer m_timer;
    std::function<void()> m_wake;
};

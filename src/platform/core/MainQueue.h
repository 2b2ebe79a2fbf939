#pragma once

#include "platform/core/Clock.h"
#include "platform/core/SystemClock.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

// The queue of closures that run on the main thread, one batch per turn of the event loop.
// A turn runs every closure that was due when the turn began, in due-time order (ties in posting
// order); whatever is posted while a turn runs waits for a later turn, so nothing runs inline.
class MainQueue final : public QObject {
    Q_OBJECT

public:
    static MainQueue &instance();

    // Runs `fn` on the main thread in the first turn that begins at least `seconds` after now.
    // Safe from any thread.
    void post(double seconds, std::function<void()> fn);

    // Replaces the time source; nullptr restores the system clock. Main thread only.
    void setClock(Clock *clock);
    const Clock &clock() const { return *m_clock.load(); }

protected:
    void customEvent(QEvent *event) override;

private:
    MainQueue();

    // Drops what is still pending when the application object goes, so that no closure (or what
    // it holds) outlives the toolkit.
    void shutDown();
    void requestTurn();
    void runTurn();
    // Asks the clock to wake the queue when the earliest pending closure is due.
    void armWake();

    using Key = std::pair<Clock::TimePoint, quint64>;

    std::mutex m_mutex;
    std::map<Key, std::function<void()>> m_pending;
    quint64 m_nextSequence = 0;
    std::atomic<bool> m_turnRequested = false;
    SystemClock m_systemClock;
    std::atomic<Clock *> m_clock;
};

#include "platform/core/MainQueue.h"

#include "platform/core/GuardedCall.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <vector>

namespace {
const QEvent::Type turnEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

bool onMainThread() {
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}
} // namespace

MainQueue::MainQueue()
    : m_systemClock(this)
    , m_clock(&m_systemClock) {
    // Whichever thread touches the queue first, it and its timer live on the main thread.
    if (const QCoreApplication *app = QCoreApplication::instance())
        moveToThread(app->thread());
    qAddPostRoutine([] { instance().shutDown(); });
}

MainQueue &MainQueue::instance() {
    static MainQueue queue;
    return queue;
}

void MainQueue::post(double seconds, std::function<void()> fn) {
    using namespace std::chrono;
    const Clock::TimePoint now = m_clock.load()->now();
    // NaN and negative delays mean now; the cap keeps the conversion in range.
    constexpr double longest = 1e9;
    const auto delay =
        duration_cast<Clock::Duration>(duration<double>(seconds > 0 ? std::min(seconds, longest) : 0.0));
    {
        std::lock_guard lock(m_mutex);
        m_pending.emplace(Key(now + delay, m_nextSequence++), std::move(fn));
    }
    // Only the main thread may arm the clock; elsewhere a turn does it.
    if (delay > Clock::Duration::zero() && onMainThread())
        armWake();
    else
        requestTurn();
}

void MainQueue::setClock(Clock *clock) {
    m_clock = clock ? clock : &m_systemClock;
    armWake();
}

void MainQueue::shutDown() {
    std::map<Key, std::function<void()>> dropped;
    {
        std::lock_guard lock(m_mutex);
        dropped.swap(m_pending);
    }
    m_systemClock.cancel();
}

void MainQueue::customEvent(QEvent *event) {
    if (event->type() == turnEvent)
        runTurn();
}

void MainQueue::requestTurn() {
    if (!m_turnRequested.exchange(true))
        QCoreApplication::postEvent(this, new QEvent(turnEvent));
}

void MainQueue::runTurn() {
    m_turnRequested = false;
    const Clock::TimePoint now = m_clock.load()->now();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_pending.begin();
        for (; it != m_pending.end() && it->first.first <= now; ++it)
            batch.push_back(std::move(it->second));
        m_pending.erase(m_pending.begin(), it);
    }
    // One failing closure must not take the others of its turn with it.
    for (const auto &fn : batch)
        callGuarded("Main queue closure", fn);
    armWake();
}

void MainQueue::armWake() {
    Clock::TimePoint due;
    {
        std::lock_guard lock(m_mutex);
        if (m_pending.empty())
            return;
        due = m_pending.begin()->first.first;
    }
    Clock *clock = m_clock.load();
    if (due <= clock->now())
        requestTurn();
    else
        clock->wakeAt(due, [this] { requestTurn(); });
}

/*
 * Passes closures to the main queue or the global thread pool; the overloads with an owner wrap
 * the closure and then use the plain ones.
 */
#include "platform/core/Dispatch.h"

#include "platform/core/GuardedCall.h"
#include "platform/core/MainQueue.h"

#include <QPointer>
#include <QRunnable>
#include <QThreadPool>

namespace {
std::function<void()> guarded(QObject *owner, std::function<void()> fn) {
    return [owner = QPointer<QObject>(owner), fn = std::move(fn)] {
        // QPointer turns null when its object is destroyed, so the test belongs here, when the
        // closure runs, not when it is posted.
        if (owner)
            fn();
    };
}
} // namespace

void Main(std::function<void()> fn) {
    MainQueue::instance().post(0, std::move(fn));
}

void Main(QObject *owner, std::function<void()> fn) {
    Main(guarded(owner, std::move(fn)));
}

void Delay(double seconds, std::function<void()> fn) {
    MainQueue::instance().post(seconds, std::move(fn));
}

void Delay(double seconds, QObject *owner, std::function<void()> fn) {
    Delay(seconds, guarded(owner, std::move(fn)));
}

void Background(std::function<void()> fn) {
    // An exception leaving a pool thread would end the program, hence callGuarded.
    QThreadPool::globalInstance()->start(
        QRunnable::create([fn = std::move(fn)] { callGuarded("Background closure", fn); }));
}

/*
 * Turns the event loop by hand and waits for pool work in steps of at most 10 ms, each followed by
 * one turn.
 */
#include "support/TurnPump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <QThreadPool>

void pumpTurns(int turns) {
    for (int i = 0; i < turns; ++i) {
        QCoreApplication::processEvents();
        // processEvents() alone leaves deferred deletes queued.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool turnUntil(const std::function<bool()> &done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 120000) {
        QThreadPool::globalInstance()->waitForDone(10);
        pumpTurns(1);
        QThread::yieldCurrentThread();
    }
    return done();
}

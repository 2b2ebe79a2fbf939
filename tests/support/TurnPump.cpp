#include "support/TurnPump.h"

#include <QCoreApplication>
#include <QEvent>

void pumpTurns(int turns) {
    for (int i = 0; i < turns; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

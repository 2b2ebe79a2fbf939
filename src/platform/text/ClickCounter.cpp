/*
 * Turns a stream of presses into click counts. press() asks countFor() whether the stored previous
 * press is continued, then stores the new one, so time and distance are measured from the latest
 * press, not from the first of the series.
 */
#include "platform/text/ClickCounter.h"

#include <QGuiApplication>
#include <QStyleHints>

ClickCounter::ClickCounter()
    : m_interval(QGuiApplication::styleHints()->mouseDoubleClickInterval())
    , m_distance(QGuiApplication::styleHints()->startDragDistance()) {}

int ClickCounter::countFor(qint64 timestamp, QPoint position, Qt::MouseButton button) const {
    // A zero count (no press yet, or reset() called) or a timestamp that runs backwards starts
    // over at 1. With an interval of 400, presses at 1000, 1300 and 1650 in one place count 1, 2
    // and 3.
    const bool continues = m_count > 0 && button == m_lastButton && timestamp >= m_lastTime &&
                           timestamp - m_lastTime <= m_interval &&
                           (position - m_lastPosition).manhattanLength() <= m_distance;
    return continues ? m_count + 1 : 1;
}

int ClickCounter::press(qint64 timestamp, QPoint position, Qt::MouseButton button) {
    m_count = countFor(timestamp, position, button);
    m_lastTime = timestamp;
    m_lastPosition = position;
    m_lastButton = button;
    return m_count;
}

int ClickCounter::doubleClick(qint64 timestamp, QPoint position, Qt::MouseButton button) {
    // Stored like any press, so a third press soon after and close by counts 3.
    m_count = 2;
    m_lastTime = timestamp;
    m_lastPosition = position;
    m_lastButton = button;
    return m_count;
}

#include "platform/text/ClickCounter.h"

#include <QGuiApplication>
#include <QStyleHints>

ClickCounter::ClickCounter()
    : m_interval(QGuiApplication::styleHints()->mouseDoubleClickInterval())
    , m_distance(QGuiApplication::styleHints()->startDragDistance()) {}

int ClickCounter::press(qint64 timestamp, QPoint position, Qt::MouseButton button) {
    const bool continues = m_count > 0 && button == m_lastButton && timestamp >= m_lastTime &&
                           timestamp - m_lastTime <= m_interval &&
                           (position - m_lastPosition).manhattanLength() <= m_distance;
    m_count = continues ? m_count + 1 : 1;
    m_lastTime = timestamp;
    m_lastPosition = position;
    m_lastButton = button;
    return m_count;
}

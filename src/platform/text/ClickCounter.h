#pragma once

#include <QPoint>
#include <QtGlobal>

// Counts the clicks of a multiple click ourselves: Qt reports only double clicks, and a release
// carries no count. A press continues the series when it comes within the double-click interval
// of the previous press, with the same button, and near it; otherwise it starts a new series at 1.
class ClickCounter {
public:
    // The interval and distance default to the platform's style hints.
    ClickCounter();

    // Records a press at timestamp (milliseconds) and position; returns its click count.
    int press(qint64 timestamp, QPoint position, Qt::MouseButton button);
    // Records the press of a double-click event: Qt has decided that it is the second click, whatever
    // the timestamps say (test tools space them far apart); returns 2.
    int doubleClick(qint64 timestamp, QPoint position, Qt::MouseButton button);
    // The count such a press would get, without recording it.
    int countFor(qint64 timestamp, QPoint position, Qt::MouseButton button) const;
    // The count of the latest press (0 before any), which its drag and release share.
    int clickCount() const noexcept { return m_count; }
    void reset() noexcept { m_count = 0; }

    void setInterval(int milliseconds) noexcept { m_interval = milliseconds; }
    void setDistance(int pixels) noexcept { m_distance = pixels; }

private:
    int m_interval;
    int m_distance;
    int m_count = 0;
    qint64 m_lastTime = 0;
    QPoint m_lastPosition;
    Qt::MouseButton m_lastButton = Qt::NoButton;
};

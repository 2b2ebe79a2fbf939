/*
 * Holds one range at a time and a single-shot timer that ends in hide().
 */
#include "platform/text/FindIndicator.h"

FindIndicator::FindIndicator(QObject *parent)
    : QObject(parent) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(duration);
    connect(&m_timer, &QTimer::timeout, this, &FindIndicator::hide);
}

void FindIndicator::show(Range range) {
    // The old range is announced before m_range is overwritten, so that it gets repainted too;
    // start() then restarts a timer still running.
    if (m_visible)
        Q_EMIT changed(m_range);
    m_range = range;
    m_visible = true;
    m_timer.start();
    Q_EMIT changed(m_range);
}

void FindIndicator::hide() {
    m_timer.stop();
    if (!m_visible)
        return;
    m_visible = false;
    Q_EMIT changed(m_range);
}

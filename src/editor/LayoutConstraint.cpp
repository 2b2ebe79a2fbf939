/*
 * Drives a widget's fixed width or height towards a target length. updateConstant() either applies
 * the target at once or starts a chain of delayed step() calls, each of which presents one length
 * and schedules the next. A generation number ties each chain to the call that started it.
 */
#include "editor/LayoutConstraint.h"

#include "platform/core/Dispatch.h"
#include "platform/core/MainQueue.h"

#include <QEasingCurve>
#include <chrono>

namespace {
constexpr double frame = 1.0 / 60.0;

double seconds() {
    using namespace std::chrono;
    return duration<double>(MainQueue::instance().clock().now().time_since_epoch()).count();
}
} // namespace

LayoutConstraint::LayoutConstraint(QWidget *item, Attribute attribute, qreal constant, QObject *parent)
    : QObject(parent)
    , m_item(item)
    , m_attribute(attribute)
    , m_constant(constant)
    , m_presented(constant) {
    present(constant);
}

void LayoutConstraint::updateConstant(qreal constant, double duration) {
    m_constant = constant;
    ++m_generation;
    if (duration <= 0 || constant == m_presented) {
        m_animating = false;
        present(constant);
        return;
    }
    m_animating = true;
    m_from = m_presented;
    m_duration = duration;
    m_start = seconds();
    const quint64 generation = m_generation;
    Delay(frame, this, [this, generation] { step(generation); });
}

void LayoutConstraint::step(quint64 generation) {
    // A newer updateConstant() has raised the number, so this older chain ends here instead of
    // pulling the item back.
    if (generation != m_generation)
        return;
    const double progress = std::min(1.0, (seconds() - m_start) / m_duration);
    if (progress >= 1.0) {
        m_animating = false;
        present(m_constant);
        return;
    }
    // From 100 to 200, a quarter of the time eases to 0.125 and presents 112.5, which the widget
    // gets as 113 pixels.
    const qreal eased = QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(progress);
    present(m_from + (m_constant - m_from) * eased);
    Delay(frame, this, [this, generation] { step(generation); });
}

void LayoutConstraint::present(qreal length) {
    // The unrounded length is kept, so an animation that takes over starts from it.
    m_presented = length;
    if (!m_item)
        return;
    const int pixels = qRound(std::max<qreal>(0, length));
    if (m_attribute == Attribute::width)
        m_item->setFixedWidth(pixels);
    else
        m_item->setFixedHeight(pixels);
}

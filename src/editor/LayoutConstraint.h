#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// One length of a widget that the pane's layout honours: the fixed width or the fixed height of
// an item. The constant is the length aimed at; the item follows it at once, or over a duration,
// one step per frame through the main queue (so a test clock drives it).
class LayoutConstraint : public QObject {
    Q_OBJECT
public:
    enum class Attribute { width, height };

    LayoutConstraint(QWidget *item, Attribute attribute, qreal constant, QObject *parent = nullptr);

    qreal constant() const noexcept { return m_constant; }
    // The length the item has now: the constant, or a step on the way to it.
    qreal presentedConstant() const noexcept { return m_presented; }
    bool isAnimating() const noexcept { return m_animating; }

    // Sets the constant, animated over `duration` seconds and at once for 0; a later call takes
    // over from wherever the item stands.
    void updateConstant(qreal constant, double duration);

private:
    void step(quint64 generation);
    void present(qreal length);

    QPointer<QWidget> m_item;
    const Attribute m_attribute;
    qreal m_constant;
    qreal m_presented;
    qreal m_from = 0;
    double m_duration = 0;
    double m_start = 0;
    quint64 m_generation = 0;
    bool m_animating = false;
};

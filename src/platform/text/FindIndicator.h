#pragma once

#include "platform/core/Range.h"

#include <QObject>
#include <QTimer>

// A short highlight of a range (a found match, a matching brace): shown by show(), gone by itself
// after `duration` or when replaced by another one.
class FindIndicator : public QObject {
    Q_OBJECT
public:
    static constexpr int duration = 1000; // milliseconds

    explicit FindIndicator(QObject *parent = nullptr);

    void show(Range range);
    void hide();
    bool isVisible() const noexcept { return m_visible; }
    Range range() const noexcept { return m_range; }

Q_SIGNALS:
    // The range that appeared or went, for repainting it.
    void changed(Range range);

private:
    QTimer m_timer;
    Range m_range;
    bool m_visible = false;
};

/*
 * Queues work in one self-deleting application event filter until a window is first exposed, then
 * posts it in the order given.
 */
#include "platform/ui/AfterFirstFrame.h"

#include "platform/core/Dispatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>
#include <utility>

AfterFirstFrame::AfterFirstFrame() {
    QCoreApplication::instance()->installEventFilter(this);
}

void AfterFirstFrame::run(std::function<void()> work) {
    if (s_drawn) {
        Main(std::move(work));
        return;
    }
    if (!s_waiting)
        s_waiting = new AfterFirstFrame;
    s_waiting->m_work.push_back(std::move(work));
}

bool AfterFirstFrame::eventFilter(QObject *watched, QEvent *event) {
    auto *window = event->type() == QEvent::Expose ? qobject_cast<QWindow *>(watched) : nullptr;
    // Qt also sends an expose event when a window stops being visible, hence the isExposed()
    // check.
    if (!window || !window->isExposed())
        return false;
    // Posted now, run once this expose has been handled, that is once the window is drawn.
    QCoreApplication::instance()->removeEventFilter(this);
    for (std::function<void()> &work : std::exchange(m_work, {}))
        Main(std::move(work));
    s_drawn = true;
    s_waiting = nullptr;
    // Deferred, because this object is still inside its own event filter call.
    deleteLater();
    return false;
}

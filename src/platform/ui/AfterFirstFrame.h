#pragma once

#include <QObject>
#include <functional>
#include <vector>

// Work the first frame on screen does not need, held until the program's first window has been
// drawn: a window is painted while its first expose is delivered, so the work runs a turn after
// that. Work given once a window has been drawn runs on the next turn. Main thread only.
class AfterFirstFrame : public QObject {
public:
    static void run(std::function<void()> work);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AfterFirstFrame();

    static inline AfterFirstFrame *s_waiting = nullptr;
    static inline bool s_drawn = false;
    std::vector<std::function<void()>> m_work;
};

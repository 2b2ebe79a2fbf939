#pragma once

#include "pavisk/Task.h"
#include "tools/CommandJob.h"

#include <QObject>
#include <memory>
#include <vector>

// One command running on a thread of its own, so that a long one holds no worker of the shared
// pool: its process (in a group of its own), its cancellation and, once it has ended, its outcome.
// Whatever ends the run, a script file it ran is removed. Main thread only, but for the worker.
class CommandRun final : public QObject {
    Q_OBJECT

public:
    // The most output kept, both streams together: past it the command is stopped and its
    // output cut.
    static constexpr qint64 outputLimit = 16 * 1024 * 1024;

    // Starts at once.
    explicit CommandRun(const CommandJob &job, QObject *parent = nullptr);
    // A run still going is cancelled.
    ~CommandRun() override;

    bool isRunning() const noexcept { return m_running; }
    // Ends the process group (SIGTERM, then SIGKILL after a moment); finished() follows.
    void cancel();
    // What the run left; complete once finished() has been sent.
    const Task::Outcome &outcome() const noexcept { return m_outcome; }

    // Cancels every run still going and waits until their processes have ended: when the program
    // quits, no command it started is left running.
    static void endAll();
    // Runs whose process has not ended yet, including those whose object is gone.
    static int runningCount();

Q_SIGNALS:
    void finished();

private:
    struct Shared;
    // Runs whose worker may not have ended; main thread only.
    static std::vector<std::weak_ptr<Shared>> &live();

    std::shared_ptr<Shared> m_shared;
    Task::Outcome m_outcome;
    bool m_running = true;
};

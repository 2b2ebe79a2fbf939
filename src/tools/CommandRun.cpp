/*
 * Runs one command on a detached thread and brings its outcome back to the main thread. The object
 * and the worker share a Shared block, through which the object cancels and the worker reports its
 * end. The list from live() holds weak references to these blocks, so endAll and runningCount also
 * reach runs whose object is gone.
 */
#include "tools/CommandRun.h"

#include "platform/core/Dispatch.h"
#include "platform/files/ProcessCancellation.h"

#include <QFile>
#include <QPointer>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// Owned jointly by object and worker, so the cancellation the process options point to outlives
// whichever goes first.
struct CommandRun::Shared {
    ProcessCancellation cancellation;
    std::mutex mutex;
    std::condition_variable ended;
    bool workerDone = false;
};

std::vector<std::weak_ptr<CommandRun::Shared>> &CommandRun::live() {
    static std::vector<std::weak_ptr<Shared>> runs;
    return runs;
}

CommandRun::CommandRun(const CommandJob &job, QObject *parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>()) {
    live().push_back(m_shared);
    QPointer<CommandRun> self(this);
    std::thread([shared = m_shared, job, self] {
        Task::Outcome outcome;
        try {
            ProcessOptions options;
            options.cancellation = &shared->cancellation;
            options.environment = job.environment();
            options.outputLimit = outputLimit;
            outcome = Task::execute(job.arguments(), options);
        } catch (const std::exception &error) {
            // An exception becomes a failure text, so the steps below still run and finished() is
            // still posted.
            outcome.process.failure = QString::fromLocal8Bit(error.what());
        }
        if (!job.scriptFile().isEmpty())
            QFile::remove(job.scriptFile());
        // The object may be deleted while the worker runs; self is tested on the main thread,
        // where the object lives.
        Main([self, outcome] {
            if (!self)
                return;
            self->m_outcome = outcome;
            self->m_running = false;
            Q_EMIT self->finished();
        });
        {
            // Set under the mutex, so endAll cannot miss the wake-up between testing the flag and
            // going to sleep.
            const std::lock_guard<std::mutex> lock(shared->mutex);
            shared->workerDone = true;
        }
        shared->ended.notify_all();
    }).detach();
}

CommandRun::~CommandRun() {
    if (m_running)
        m_shared->cancellation.cancel();
}

void CommandRun::cancel() {
    m_shared->cancellation.cancel();
}

void CommandRun::endAll() {
    std::vector<std::shared_ptr<Shared>> going;
    for (const std::weak_ptr<Shared> &run : live())
        if (std::shared_ptr<Shared> held = run.lock())
            going.push_back(held);
    // All are cancelled before the first wait, so the processes wind down side by side.
    for (const std::shared_ptr<Shared> &run : going)
        run->cancellation.cancel();
    for (const std::shared_ptr<Shared> &run : going) {
        std::unique_lock<std::mutex> lock(run->mutex);
        run->ended.wait(lock, [&run] { return run->workerDone; });
    }
    live().clear();
}

int CommandRun::runningCount() {
    std::vector<std::weak_ptr<Shared>> &runs = live();
    // Drops the entries that are gone or done, then counts what remains.
    runs.erase(std::remove_if(runs.begin(), runs.end(),
                              [](const std::weak_ptr<Shared> &run) {
                                  const std::shared_ptr<Shared> held = run.lock();
                                  if (!held)
                                      return true;
                                  const std::lock_guard<std::mutex> lock(held->mutex);
                                  return held->workerDone;
                              }),
               runs.end());
    return int(runs.size());
}

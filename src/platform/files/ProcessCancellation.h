#pragma once

#include "platform/files/FileDescriptor.h"

#include <atomic>

// Lets any thread stop a run of ProcessRunner: once cancelled, the run ends the process and
// everything it started in its process group (SIGTERM, then SIGKILL after a grace period), reaps
// it and returns. Cancelling before the run starts stops it as soon as it has spawned. One
// cancellation serves one run.
class ProcessCancellation {
public:
    ProcessCancellation();
    ProcessCancellation(const ProcessCancellation &) = delete;
    ProcessCancellation &operator=(const ProcessCancellation &) = delete;

    void cancel() noexcept;
    bool isCancelled() const noexcept { return m_cancelled.load(); }
    // Becomes readable when cancelled, so the run can wait on it beside the process's pipes.
    int waitDescriptor() const noexcept { return m_read.get(); }

private:
    std::atomic<bool> m_cancelled{false};
    FileDescriptor m_read;
    FileDescriptor m_write;
};

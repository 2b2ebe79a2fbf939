#pragma once

#include "platform/files/ProcessResult.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <chrono>
#include <sys/types.h>

class ProcessCancellation;

// How a run goes beyond its argument vector.
struct ProcessOptions {
    // Lets another thread stop the run.
    ProcessCancellation *cancellation = nullptr;
    // Variables the process finds in its environment, on top of (or in place of) this process's own.
    QList<QPair<QString, QString>> environment;
    // The most bytes of output kept, both streams together; 0: no limit. A process that writes
    // more is ended as a cancelled one is, and its result says that the output was cut.
    qint64 outputLimit = 0;
};

// Runs a program by argument vector, never through a shell, and waits for it: standard input
// reads /dev/null, standard output and standard error are read at the same time (so a process
// that fills one pipe while we wait on the other cannot stall), and the process is reaped before
// the call returns. The process leads a process group of its own; once it has ended, the run
// waits for its output only while it keeps coming, so a background job it left (a program a
// launcher started) does not hold the run open; what such a job writes later is read and dropped
// by a thread of its own until it closes the pipes, so the job never meets a closed pipe. Safe
// to call from several threads at once.
class ProcessRunner {
public:
    // How long a process group has to end after SIGTERM before it gets SIGKILL.
    static constexpr std::chrono::milliseconds terminationGrace{1000};
    // How long output is waited for after the process itself has ended.
    static constexpr std::chrono::milliseconds lingeringOutputWait{200};

    // arguments[0] is the program: an absolute path, or a name looked up in $PATH.
    static ProcessResult run(const QStringList &arguments, const ProcessOptions &options = {});
    // Whether a process of the group is still running (one that has ended and waits to be
    // reaped does not count).
    static bool groupIsAlive(pid_t group);
};

#pragma once

#include "platform/files/ProcessResult.h"

class ProcessCancellation;

#include <QStringList>

// Runs a program by argument vector, never through a shell, and waits for it: standard input
// reads /dev/null, standard output and standard error are read at the same time (so a process
// that fills one pipe while we wait on the other cannot stall), and the process is reaped before
// the call returns. It starts no thread. Safe to call from several threads at once.
class ProcessRunner {
public:
    // arguments[0] is the program: an absolute path, or a name looked up in $PATH.
    // With a cancellation the process leads a process group of its own, which a cancel kills.
    static ProcessResult run(const QStringList &arguments, ProcessCancellation *cancellation = nullptr);
};

#pragma once

#include <QByteArray>
#include <QString>

// What a finished process left: its two output streams and how it ended.
struct ProcessResult {
    // Empty when the process ran and was reaped; else what went wrong (most often: it could
    // not start).
    QString failure;
    QByteArray standardOutput;
    QByteArray standardError;
    // The exit status, or -1 when a signal ended the process.
    int exitCode = -1;
    // The signal that ended the process, 0 when it exited.
    int signal = 0;
    // The run was cancelled and its process group ended; the output is what came before.
    bool cancelled = false;
    // The output passed the run's limit: what is kept is its start, and the process group was ended.
    bool outputCut = false;

    bool started() const { return failure.isEmpty(); }
    // Ran to its own end, not cancelled nor cut, and exited with status 0.
    bool succeeded() const { return started() && !cancelled && !outputCut && signal == 0 && exitCode == 0; }
};

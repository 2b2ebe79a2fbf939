#pragma once

#include "platform/files/ProcessRunner.h"

#include <QString>
#include <QStringList>

// Runs command texts the way a terminal would.
class Task {
public:
    // What a run left: its output text and how the process ended.
    struct Outcome {
        // Standard output followed by standard error, as UTF-8 (each invalid byte becomes U+FFFD).
        QString output;
        ProcessResult process;
    };

    // Runs `launchPath -c command` and blocks until the process has ended, answering its
    // standard output followed by its standard error as UTF-8 (each invalid byte becomes U+FFFD).
    // Standard input is /dev/null. A process that cannot start answers "".
    static QString run(const QString &command, const QString &launchPath = QStringLiteral("/bin/sh"));
    // Runs a program by argument vector, no shell in between, as run() does otherwise, with the
    // options' cancellation, environment and output limit.
    static Outcome execute(const QStringList &arguments, const ProcessOptions &options = {});
    // The argument vector run(command, launchPath) runs.
    static QStringList commandArguments(const QString &command,
                                        const QString &launchPath = QStringLiteral("/bin/sh"));
};

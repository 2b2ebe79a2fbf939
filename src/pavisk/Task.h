#pragma once

#include "platform/files/ProcessResult.h"

#include <QString>
#include <QStringList>

class ProcessCancellation;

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
    // Runs a program by argument vector, no shell in between, as run() does otherwise; a
    // cancellation given may stop it from another thread.
    static Outcome execute(const QStringList &arguments, ProcessCancellation *cancellation = nullptr);
    // The argument vector run(command, launchPath) runs.
    static QStringList commandArguments(const QString &command,
                                        const QString &launchPath = QStringLiteral("/bin/sh"));
};

#pragma once

#include <QString>

// Runs command texts the way a terminal would.
class Task {
public:
    // Runs `launchPath -c command` and blocks until the process has ended, answering its
    // standard output followed by its standard error as UTF-8 (each invalid byte becomes U+FFFD).
    // Standard input is /dev/null. A process that cannot start answers "".
    static QString run(const QString &command, const QString &launchPath = QStringLiteral("/bin/sh"));
};

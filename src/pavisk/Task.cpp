#include "pavisk/Task.h"

QString Task::run(const QString &command, const QString &launchPath) {
    return execute(commandArguments(command, launchPath)).output;
}

Task::Outcome Task::execute(const QStringList &arguments, const ProcessOptions &options) {
    Outcome outcome;
    outcome.process = ProcessRunner::run(arguments, options);
    if (outcome.process.started())
        outcome.output = QString::fromUtf8(outcome.process.standardOutput + outcome.process.standardError);
    return outcome;
}

QStringList Task::commandArguments(const QString &command, const QString &launchPath) {
    return {launchPath, QStringLiteral("-c"), command};
}

#include "pavisk/Task.h"

#include "platform/files/ProcessRunner.h"

QString Task::run(const QString &command, const QString &launchPath) {
    const ProcessResult result = ProcessRunner::run({launchPath, QStringLiteral("-c"), command});
    if (!result.started())
        return QString();
    return QString::fromUtf8(result.standardOutput + result.standardError);
}

#include "platform/files/StateFolder.h"

#include <QDir>

QString StateFolder::path() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // The base directory specification says to ignore a relative path.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Tervane");
}

QString StateFolder::path(const QString &name) {
    return path() + QLatin1Char('/') + name;
}

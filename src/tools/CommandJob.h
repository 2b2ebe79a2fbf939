#pragma once

#include "pavisk/Task.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// One run of a prepared command text: a plain text goes to the shell, a "#!" text is saved to
// a new private file (mode 0600, made when named) and handed to its interpreter as an argument.
// The process runs on a worker thread; the script file is removed as soon as the process has
// ended, whatever happened; the outcome comes back on the main thread.
class CommandJob {
public:
    // None when nothing is to run: a script with no interpreter, or whose file could not be
    // written (logged).
    static std::optional<CommandJob> make(const QString &prepared, const QString &runText);

    const QStringList &arguments() const noexcept { return m_arguments; }
    // Empty for a plain command.
    const QString &scriptFile() const noexcept { return m_scriptFile; }

    // `done` runs on the main thread unless `owner` is gone by then.
    void start(QObject *owner, std::function<void(const Task::Outcome &)> done) const;

private:
    QStringList m_arguments;
    QString m_scriptFile;
};

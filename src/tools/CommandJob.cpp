#include "tools/CommandJob.h"

#include "platform/core/Dispatch.h"
#include "platform/files/PrivateTemporaryFolder.h"
#include "tools/CommandText.h"

#include <QFile>
#include <QPointer>

namespace {

// Removes the script file when the run ends, also when it ends by an exception.
class ScriptRemoval {
public:
    explicit ScriptRemoval(QString path)
        : m_path(std::move(path)) {}
    ~ScriptRemoval() {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    ScriptRemoval(const ScriptRemoval &) = delete;
    ScriptRemoval &operator=(const ScriptRemoval &) = delete;

private:
    QString m_path;
};

} // namespace

std::optional<CommandJob> CommandJob::make(const QString &prepared, const QString &runText) {
    CommandJob job;
    if (!CommandText::isScript(prepared)) {
        job.m_arguments = Task::commandArguments(prepared);
        return job;
    }
    if (!CommandText::scriptArguments(prepared, runText, QString()))
        return std::nullopt;
    const FileResult<QString> file = PrivateTemporaryFolder::createFile(prepared.toUtf8());
    if (!file) {
        qWarning("Couldn't write script to %s", qPrintable(file.error().path()));
        return std::nullopt;
    }
    job.m_scriptFile = file.value();
    job.m_arguments = *CommandText::scriptArguments(prepared, runText, job.m_scriptFile);
    return job;
}

void CommandJob::start(QObject *owner, std::function<void(const Task::Outcome &)> done) const {
    QPointer<QObject> held(owner);
    Background([arguments = m_arguments, script = m_scriptFile, held, done = std::move(done)] {
        Task::Outcome outcome;
        {
            ScriptRemoval removal(script);
            try {
                outcome = Task::execute(arguments);
            } catch (const std::exception &error) {
                outcome.process.failure = QString::fromLocal8Bit(error.what());
            }
        }
        Main([held, done, outcome] {
            if (held)
                done(outcome);
        });
    });
}

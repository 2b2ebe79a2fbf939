/*
 * Turns a prepared command into the argument list, environment and script file of one run. make()
 * starts from the shell form and replaces its arguments when the text is a script.
 */
#include "tools/CommandJob.h"

#include "pavisk/Task.h"
#include "platform/files/PrivateTemporaryFolder.h"

std::optional<CommandJob> CommandJob::make(const PreparedCommand &prepared, const QString &runText) {
    if (!prepared.refusal.isEmpty()) {
        qWarning("Command not run: %s", qPrintable(prepared.refusal));
        return std::nullopt;
    }
    CommandJob job = plain(prepared.text);
    job.m_environment = prepared.environment;
    if (!CommandText::isScript(prepared.text))
        return job;
    // Asked with an empty path just to learn whether there is an interpreter, so that no file is
    // created for nothing.
    if (!CommandText::scriptArguments(prepared.text, runText, QString()))
        return std::nullopt;
    const FileResult<QString> file = PrivateTemporaryFolder::createFile(prepared.text.toUtf8());
    if (!file) {
        qWarning("Couldn't write script to %s", qPrintable(file.error().path()));
        return std::nullopt;
    }
    job.m_scriptFile = file.value();
    // Has a value: the path plays no part in the check passed above.
    job.m_arguments = *CommandText::scriptArguments(prepared.text, runText, job.m_scriptFile);
    return job;
}

CommandJob CommandJob::plain(const QString &text) {
    CommandJob job;
    job.m_arguments = Task::commandArguments(text);
    return job;
}

#pragma once

#include "tools/CommandText.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// What one run of a prepared command starts: a plain text goes to the shell, a "#!" text is saved
// to a new private file (mode 0600, made when named) and handed to its interpreter as an argument;
// the placeholders' values go in the process's environment.
class CommandJob {
public:
    // None when nothing is to run: a refused text, a script with no interpreter, or one whose
    // file could not be written (each logged).
    static std::optional<CommandJob> make(const PreparedCommand &prepared, const QString &runText);
    // A text run by the shell as it stands.
    static CommandJob plain(const QString &text);

    const QStringList &arguments() const noexcept { return m_arguments; }
    const QList<QPair<QString, QString>> &environment() const noexcept { return m_environment; }
    // Empty for a plain command; removed once the run has ended.
    const QString &scriptFile() const noexcept { return m_scriptFile; }

private:
    QStringList m_arguments;
    QList<QPair<QString, QString>> m_environment;
    QString m_scriptFile;
};

#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// What the placeholders of a command text stand for when the command starts.
struct CommandContext {
    // The current document's file; none for an untitled document or none at all.
    std::optional<QString> documentPath;
    // "%%p" without a document path: a file name nothing holds yet.
    QString temporaryFilePath;
    QString temporaryDirectory;
    // The current selection, when it is not empty.
    std::optional<QString> selection;
    QString homeDirectory;
};

// A command text ready to run: its placeholders are references to variables that the process
// finds in its environment, so the shell expands each value and never reads one as code.
struct PreparedCommand {
    QString text;
    QList<QPair<QString, QString>> environment;
    // Why the command must not run, when it must not: a value that no shell syntax could take in
    // the place its placeholder stands.
    QString refusal;
};

// The command text as the shell gets it, and the "#!" scripts.
namespace CommandText {

// The variables the placeholders stand for, also there for scripts of other languages.
inline const QString fileVariable = QStringLiteral("TERVANE_FILE");           // "%%p"
inline const QString folderVariable = QStringLiteral("TERVANE_FOLDER");       // "%%d"
inline const QString temporaryVariable = QStringLiteral("TERVANE_TMPDIR");    // "%%t"
inline const QString selectionVariable = QStringLiteral("TERVANE_SELECTION"); // "%%s"
inline const QString homeVariable = QStringLiteral("TERVANE_HOME");           // " ~"

// Replaces "%%p", "%%d", "%%t", "%%s" and " ~" in one pass over `text` by references to their
// variables, in the form the shell's context at that place needs: "${VAR}" in double quotes and
// here-documents, ${VAR} between closed and reopened single quotes, "${VAR}" elsewhere. " ~" is
// replaced only at the start of an unquoted word, "%%s" only when there is a selection. In a
// quoted here-document, which expands nothing, a value goes in as it is unless it could end the
// document early; in arithmetic it must be an integer. A "#!" script for an interpreter that is not a
// POSIX shell keeps its placeholders: it reads the values from its environment.
PreparedCommand prepare(const QString &text, const CommandContext &context,
                        const QString &runText = QStringLiteral("/bin/sh"));

bool isScript(const QString &prepared);
// The program and arguments that run a script saved at `scriptPath`: the interpreter named on
// the "#!" line when it is an absolute path (blanks after "#!" do not count), else `runText`;
// none when neither names one.
std::optional<QStringList> scriptArguments(const QString &prepared, const QString &runText,
                                           const QString &scriptPath);

} // namespace CommandText

#pragma once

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

// The command text as the shell gets it, and the "#!" scripts.
namespace CommandText {

// Replaces "%%p", "%%d", "%%t", "%%s" and " ~" in one left-to-right pass over `text`, so no
// inserted value is ever scanned again. Each value goes in as one shell word whose characters
// are all literal, wherever the placeholder stands (also inside quotes of the text); " ~" is
// replaced only outside quotes. "%%s" without a selection stays as it is.
QString prepare(const QString &text, const CommandContext &context);

// `value` as one literal shell word: bare when it is made only of letters, digits and
// "/._-+,:", else single-quoted with each "'" written as '\''.
QString shellWord(const QString &value);

bool isScript(const QString &prepared);
// The program and arguments that run a script saved at `scriptPath`: the interpreter named on
// the "#!" line when it is an absolute path (blanks after "#!" do not count), else `runText`;
// none when neither names one.
std::optional<QStringList> scriptArguments(const QString &prepared, const QString &runText,
                                           const QString &scriptPath);

} // namespace CommandText

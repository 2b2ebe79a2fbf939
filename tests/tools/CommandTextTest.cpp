/*
 * Checks what becomes of placeholders in a command text, mostly by running the prepared text in a
 * real shell or interpreter and comparing what it prints. A refusal and a missing job come back
 * from ran() as plain strings, so the tables can state them like any other output. Command lines
 * are handed to the shell directly, while "#!" texts go through a job that has a script file. The
 * last test starts no process and compares argument lists only.
 */
#include "tools/CommandText.h"

#include "pavisk/Task.h"
#include "tools/CommandJob.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The home folder holds a space and an apostrophe, so putting it in for "~" needs quoting just as
// a file name does. A null path or selection means that there is none, which is not the same as an
// empty one.
CommandContext context(std::optional<QString> path, std::optional<QString> selection) {
    CommandContext made;
    made.documentPath = std::move(path);
    made.temporaryFilePath = QStringLiteral("/tmp/private/tmp-1");
    made.temporaryDirectory = QStringLiteral("/tmp/private");
    made.selection = std::move(selection);
    made.homeDirectory = QStringLiteral("/home/it's me");
    return made;
}

// What the command printed when `shell` runs its text (or, for a "#!" text, its interpreter runs
// it as a script) with the prepared environment; the refusal when it was not to run.
QString ran(const QString &command, const CommandContext &context, const QString &shell = "/bin/sh",
            const QList<QPair<QString, QString>> &more = {}) {
    const PreparedCommand prepared = CommandText::prepare(command, context);
    // A refused text must not reach a shell, so this comes before either way of running it.
    if (!prepared.refusal.isEmpty())
        return QStringLiteral("refused: ") + prepared.refusal;
    ProcessOptions options;
    options.environment = prepared.environment + more;
    if (!CommandText::isScript(command))
        return Task::execute(Task::commandArguments(prepared.text, shell), options).output;
    const std::optional<CommandJob> job = CommandJob::make(prepared, shell);
    if (!job)
        return QStringLiteral("no job");
    const QString output = Task::execute(job->arguments(), options).output;
    // The interpreter reads the script from this file, so it goes only after execute() has
    // returned the output.
    QFile::remove(job->scriptFile());
    return output;
}

// Each command shape with each hostile value as the document's file name and the selection, run
// by dash and bash, as a command line and as a "#!" script: the output is the value, exactly,
// and nothing of it runs.
TEST(CommandTextTest, NoValueEverRunsWhateverTheShellSyntaxAroundIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Some values do "cd; touch pwned" and others only "touch pwned". HOME and the working
    // directory are both this folder during the runs, so either kind would leave its marker here
    // if it ran.
    const QString marker = folder.filePath(QStringLiteral("pwned"));
    // No value holds a slash, because each one also becomes a file name in the folder. The last
    // one contains %%p, which must come out as text and not be replaced in its turn.
    const QStringList values = {
        "x\"; cd; touch pwned; \".txt",
        "$(touch pwned)",
        "`touch pwned`",
        "it's'; touch pwned; '",
        "a\nEOF\ncd; touch pwned",
        "EOF",
        "-n",
        "$HOME ~ * \\ %%p ${x} \"q\" ) } ))",
    };
    // Placeholders have two percent signs; a single one belongs to the shell's own printf. The
    // brackets make word boundaries visible: a value split at its spaces would print several pairs
    // instead of one.
    const struct {
        const char *command;
        // "{v}" is the value; "refused" when the value cannot go where it stands.
        const char *printed;
    } shapes[] = {
        {"printf '[%s]' %%s", "[{v}]"},
        {"printf '[%s]' \"<%%s>\"", "[<{v}>]"},
        {"printf '[%s]' '<%%s>'", "[<{v}>]"},
        {"printf '[%s]' \"$(printf '%s' %%s)\"", "[{v}]"},
        {"printf '[%s]' \"$(printf '%s' \"%%s\")\" $(printf '%s' x)", "[{v}][x]"},
        {"printf '[%s]' \"`printf '%s' %%s`\"", "[{v}]"},
        {"printf '[%s]' \"${unset_name:-%%s}\" ${unset_name:-%%s}", "[{v}][{v}]"},
        {"# it's a comment: %%s\nf() { printf '[%s]' \"$1\"; }; f %%s | cat", "[{v}]"},
        {"cat <<EOF\n%%s $((1 + 1))\nEOF", "{v} 2\n"},
        {"cat <<-END\n\t<%%s>\n\tEND\nprintf after", "<{v}>\nafter"},
        {"cat <<'EOF'\n%%s $x\nEOF", "{v} $x\n"},
        {"echo \"Lines: $(wc -c < %%p)\"", "Lines: 5\n"},
    };
    const QDir home(folder.path());
    const QString saved = QDir::currentPath();
    QDir::setCurrent(folder.path());
    for (const QString &value : values) {
        const QString path = home.filePath(value);
        QFile file(path);
        // These five bytes are the 5 that the "wc -c < %%p" shape prints.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("12345") == 5);
        file.close();
        for (const auto &shape : shapes) {
            QString expected = QString::fromUtf8(shape.printed);
            expected.replace(QStringLiteral("{v}"), value);
            const bool literal = QString::fromUtf8(shape.command).contains(QStringLiteral("<<'EOF'"));
            // A here-document with a quoted delimiter expands nothing, so the value has to stand
            // there literally, and a line of it that reads just EOF would end the document early.
            // "a\nEOF\ncd; touch pwned" has such a line and is refused. The value "EOF" alone is
            // fine: its line reads "EOF $x", which is not the delimiter.
            const bool refused = literal && value.contains(u'\n') && value.contains(QStringLiteral("EOF"));
            for (const QString &shell : QStringList{"/bin/sh", "/bin/bash"}) {
                // The empty line gives a plain command line, the other one turns the same text
                // into a script for the same shell.
                for (const QString &line : {QString(), "#!" + shell + "\n"}) {
                    const QString command = line + QString::fromUtf8(shape.command);
                    SCOPED_TRACE((shell + " / " + command + " / " + value).toStdString());
                    const QString output =
                        ran(command, context(path, value), shell, {{"HOME", folder.path()}});
                    if (refused)
                        EXPECT_TRUE(output.startsWith(QStringLiteral("refused: "))) << output.toStdString();
                    else
                        EXPECT_EQ(output, expected);
                    ASSERT_FALSE(QFile::exists(marker));
                }
            }
        }
        QFile::remove(path);
    }
    // Leaves the folder before its QTemporaryDir deletes it, so that later tests do not run in a
    // directory that is gone.
    QDir::setCurrent(saved);
}

// An unquoted %%p for "/my docs/a b.txt" prints one bracket pair, so the space did not split it.
// In arithmetic a selection of 41 is put in as a number and gives 42, while one that could hide a
// command substitution in an array index is refused.
TEST(CommandTextTest, PlaceholdersKeepTheirMeaning) {
    const struct {
        std::optional<QString> path;
        std::optional<QString> selection;
        QString command;
        QString printed;
    } cases[] = {
        {"/docs/plain-name_1.txt", "word", "printf '[%s]' %%p %%d %%s",
         "[/docs/plain-name_1.txt][/docs][word]"},
        {"/my docs/a b.txt", std::nullopt, "printf '[%s]' %%p %%d", "[/my docs/a b.txt][/my docs]"},
        // Inserted text is never scanned again.
        {"/a ~/%%s/x.txt", "sel", "printf '[%s]' %%p %%s", "[/a ~/%%s/x.txt][sel]"},
        {"/a/b", "%%p and ~ and ~/x", "printf '[%s]' %%s", "[%%p and ~ and ~/x]"},
        // No document path: a fresh temporary file and the temporary folder.
        {std::nullopt, std::nullopt, "printf '[%s]' %%p %%d %%t",
         "[/tmp/private/tmp-1][/tmp/private][/tmp/private]"},
        // No selection: the placeholder stays.
        {"/a/b", std::nullopt, "printf '[%s]' %%s \"%%s\"", "[%%s][%%s]"},
        // " ~" at an unquoted word start becomes the home folder; inside a word or quotes it stays.
        {"/a/b", std::nullopt, "printf '[%s]' ~ ~/bin a~b ' ~' \" ~\" \"$(printf %s ~)\"",
         "[/home/it's me][/home/it's me/bin][a~b][ ~][ ~][/home/it's me]"},
        {"/a/b", std::nullopt, "printf '[%s]' \\ ~", "[ ~]"},
        // Arithmetic takes numbers only.
        {"/a/b", "41", "echo $(( %%s + 1 ))", "42\n"},
        {"/a/b", "a[$(touch /tmp/pwned)]", "echo $(( %%s + 1 ))",
         "refused: a value that is not a number stands in arithmetic"},
        {"/a/b", "41", "#!/bin/bash\n(( x = %%s + 1 )); echo $x", "42\n"},
        // Other languages read the values from their environment; their text keeps the placeholders.
        {"/a b/c.txt", "it's \"x\"",
         "#!/usr/bin/python3\nimport os\nprint(os.environ['TERVANE_SELECTION'], os.environ['TERVANE_FILE'], "
         "'%%s')",
         "it's \"x\" /a b/c.txt %%s\n"},
        {"/a/b", "sel", "#!/usr/bin/env -S python3 -B\nimport os\nprint(os.environ['TERVANE_FOLDER'], '%%p')",
         "/a %%p\n"},
    };
    for (const auto &one : cases) {
        SCOPED_TRACE(one.command.toStdString());
        EXPECT_EQ(ran(one.command, context(one.path, one.selection)), one.printed);
    }
}

// An interpreter given by path is used with its arguments, and the carriage return of a Windows
// line end does not stick to "-u". A bare "sh" or an empty "#!" line depends on the run text:
// "/bin/dash -e" is split into program and option, and with an empty run text "#!sh" has no
// arguments. A space before "#!" means that the text is no script.
TEST(CommandTextTest, AScriptRunsItsInterpreterWithTheFileAsLastArgument) {
    const struct {
        QString text;
        QString runText;
        std::optional<QStringList> arguments;
    } cases[] = {
        {"#!/usr/bin/python3\nprint(1)", "/bin/sh", QStringList{"/usr/bin/python3", "/s"}},
        {"#! /usr/bin/python3 -u\r\nprint(1)", "/bin/sh", QStringList{"/usr/bin/python3", "-u", "/s"}},
        {"#!/usr/bin/env python3", "/bin/sh", QStringList{"/usr/bin/env", "python3", "/s"}},
        {"#!sh\necho", "/bin/sh", QStringList{"/bin/sh", "/s"}},
        {"#!\necho", "/bin/dash -e", QStringList{"/bin/dash", "-e", "/s"}},
        {"#!sh\necho", "", std::nullopt},
        {" #!/bin/sh", "/bin/sh", std::nullopt},
    };
    for (const auto &one : cases) {
        SCOPED_TRACE(one.text.toStdString());
        EXPECT_EQ(CommandText::scriptArguments(one.text, one.runText, QStringLiteral("/s")), one.arguments);
    }
}

} // namespace

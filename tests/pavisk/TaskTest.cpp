#include "pavisk/Task.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(TaskTest, ReturnsTheWholeOutputOfALargeCommand) {
    const QString output =
        Task::run(QStringLiteral("head -c 10485760 /dev/zero | tr '\\0' 'a'; echo end >&2"));
    ASSERT_EQ(output.size(), 10485760 + 4);
    EXPECT_EQ(output.count(QLatin1Char('a')), 10485760);
    EXPECT_TRUE(output.endsWith(QStringLiteral("aend\n")));
}

TEST(TaskTest, RunsTheTextAsAShellCommandLine) {
    const struct {
        QString command;
        QString launchPath;
        QString output;
    } cases[] = {
        {"printf 'one\\ntwo'", "/bin/sh", "one\ntwo"},
        {"echo out; echo err >&2; exit 4", "/bin/sh", "out\nerr\n"},
        // Nothing waits for input: standard input is at its end.
        {"cat; echo after", "/bin/sh", "after\n"},
        // Each byte that is not part of valid UTF-8 stands for itself as U+FFFD.
        {"printf 'caf\\303\\251 \\377 \\342\\202'", "/bin/sh", QStringLiteral(u"café \uFFFD \uFFFD\uFFFD")},
        {"echo \"${BASH_VERSION:+bash}\"", "/bin/bash", "bash\n"},
        {"echo \"${BASH_VERSION:+bash}\"", "/bin/sh", "\n"},
        {"echo never", "/nonexistent/shell", ""},
    };
    for (const auto &one : cases) {
        SCOPED_TRACE((one.launchPath + QStringLiteral(" -c ") + one.command).toStdString());
        EXPECT_EQ(Task::run(one.command, one.launchPath), one.output);
    }
}

// A path between double quotes, with a backslash before each character special inside them,
// is one literal word to the shell, however many blanks and quotes it holds.
TEST(TaskTest, AQuotedPathReachesTheProgramAsOneArgument) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("a b 'c' \"d\" $HOME `e` \\f.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("contents");
    file.close();
    QString quoted = path;
    for (const QString special : {"\\", "$", "`", "\""})
        quoted.replace(special, QLatin1Char('\\') + special);
    EXPECT_EQ(Task::run(QStringLiteral("cat \"%1\"").arg(quoted)), QStringLiteral("contents"));
}

} // namespace

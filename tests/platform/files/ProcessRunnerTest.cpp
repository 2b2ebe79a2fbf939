#include "platform/files/ProcessRunner.h"

#include "FilesTestFolder.h"
#include "platform/files/ProcessCancellation.h"

#include <QElapsedTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

TEST(ProcessRunnerTest, ArgumentsReachTheProgramUnchanged) {
    FilesTestFolder folder;
    const QString awkward = QStringLiteral("it's a \"quoted\" $HOME `date` \\ *; name");
    const QString file = folder.write(awkward + ".txt", "contents");
    const ProcessResult printed = ProcessRunner::run({"printf", "[%s]", "two words", awkward, ""});
    EXPECT_EQ(printed.standardOutput, ("[two words][" + awkward + "][]").toUtf8());
    const ProcessResult catted = ProcessRunner::run({"/bin/cat", file});
    EXPECT_EQ(catted.standardOutput, QByteArray("contents"));
    EXPECT_EQ(catted.standardError, QByteArray());
    EXPECT_EQ(catted.exitCode, 0);
}

TEST(ProcessRunnerTest, ReportsStreamsAndHowTheProcessEnded) {
    const struct {
        const char *script;
        QByteArray output;
        QByteArray error;
        int exitCode;
        int signal;
    } cases[] = {
        {"echo out; echo err >&2; exit 3", "out\n", "err\n", 3, 0},
        // Standard input is /dev/null: a reader sees its end at once instead of waiting.
        {"cat; echo done", "done\n", "", 0, 0},
        {"echo partial; kill -TERM $$", "partial\n", "", -1, SIGTERM},
    };
    for (const auto &one : cases) {
        SCOPED_TRACE(one.script);
        const ProcessResult result = ProcessRunner::run({"/bin/sh", "-c", one.script});
        EXPECT_TRUE(result.started());
        EXPECT_EQ(result.standardOutput, one.output);
        EXPECT_EQ(result.standardError, one.error);
        EXPECT_EQ(result.exitCode, one.exitCode);
        EXPECT_EQ(result.signal, one.signal);
    }
}

TEST(ProcessRunnerTest, BothStreamsAreReadWhileTheProcessRuns) {
    // Far beyond a pipe's buffer on each stream, error first: reading one stream to its end
    // before the other would leave both processes waiting for ever.
    const ProcessResult result = ProcessRunner::run(
        {"/bin/sh", "-c",
         "head -c 3000000 /dev/zero >&2; head -c 2000000 /dev/zero; head -c 1000 /dev/zero >&2"});
    EXPECT_EQ(result.standardOutput.size(), 2000000);
    EXPECT_EQ(result.standardError.size(), 3001000);
    EXPECT_EQ(result.exitCode, 0);
}

TEST(ProcessRunnerTest, AProgramThatCannotStartSaysWhy) {
    FilesTestFolder folder;
    const QString plain = folder.write("plain.txt", "not a program");
    ::chmod(QFile::encodeName(plain).constData(), 0644);
    const struct {
        QStringList arguments;
        QString failure;
    } cases[] = {
        {{"/nonexistent/program"}, "/nonexistent/program: No such file or directory"},
        {{"no-such-program-anywhere", "x"}, "no-such-program-anywhere: No such file or directory"},
        {{plain}, plain + ": Permission denied"},
        {{}, "No program to run"},
    };
    for (const auto &one : cases) {
        SCOPED_TRACE(one.arguments.join(' ').toStdString());
        const ProcessResult result = ProcessRunner::run(one.arguments);
        EXPECT_FALSE(result.started());
        EXPECT_EQ(result.failure, one.failure);
        EXPECT_EQ(result.standardOutput, QByteArray());
    }
}

// A shell's children are in the killed group too: nothing keeps the pipes open after a cancel.
TEST(ProcessRunnerTest, ACancelledRunKillsTheWholeGroupAndReturnsAtOnce) {
    ProcessCancellation cancellation;
    std::thread canceller([&cancellation] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancellation.cancel();
    });
    QElapsedTimer timer;
    timer.start();
    const ProcessResult result =
        ProcessRunner::run({"/bin/sh", "-c", "echo started; sleep 30; echo never"}, &cancellation);
    canceller.join();
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_TRUE(result.started());
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.succeeded());
    EXPECT_EQ(result.standardOutput, QByteArray("started\n"));

    ProcessCancellation early;
    early.cancel();
    EXPECT_TRUE(ProcessRunner::run({"/bin/sleep", "30"}, &early).cancelled);

    ProcessCancellation unused;
    const ProcessResult finished = ProcessRunner::run({"/bin/sh", "-c", "exit 3"}, &unused);
    EXPECT_FALSE(finished.cancelled);
    EXPECT_EQ(finished.exitCode, 3);
}

} // namespace

/*
 * Runs small real programs and shell scripts through ProcessRunner::run and compares the returned
 * ProcessResult with what they must have produced. run() blocks until it has a result, so a cancel
 * during a run comes from a second thread. Where the process group matters afterwards, the script
 * prints a process id, and the test uses it to ask whether that group still lives. Several tests
 * rest on real sleeps and so take real time.
 */
#include "platform/files/ProcessRunner.h"

#include "FilesTestFolder.h"
#include "platform/files/ProcessCancellation.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

TEST(ProcessRunnerTest, ArgumentsReachTheProgramUnchanged) {
    FilesTestFolder folder;
    // A shell on the way would expand $HOME and the backticks or split at the semicolon. There is
    // no slash in it, so it also serves as a file name.
    const QString awkward = QStringLiteral("it's a \"quoted\" $HOME `date` \\ *; name");
    const QString file = folder.write(awkward + ".txt", "contents");
    // printf repeats its format for each argument, so three arguments give three brackets, and the
    // empty last one must show as [] rather than vanish.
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
        // A process ended by a signal has no exit code, so that case expects -1; the cases that
        // exit expect signal 0.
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
    // The mode 0644 set next has no execute bit at all, which refuses even root.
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

// Answers once the group led by `leader` has no process left, or false after 5 s.
bool groupEnds(pid_t leader) {
    // 500 rounds of 10 ms make the 5 s. The check comes before the sleep, so a group already gone
    // costs no wait.
    for (int i = 0; i < 500; ++i) {
        if (!ProcessRunner::groupIsAlive(leader))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The shell prints its process id, which is its group's, before it sleeps.
pid_t leaderOf(const ProcessResult &result) {
    // Without a number in the first line toInt() answers 0, which ASSERT_GT in the cancel test
    // turns away before it serves as a group.
    return pid_t(result.standardOutput.split('\n').first().toInt());
}

// A shell's children are in the ended group too: nothing keeps the pipes open after a cancel,
// and a group that ignores SIGTERM gets SIGKILL.
TEST(ProcessRunnerTest, ACancelledRunEndsTheWholeGroup) {
    const struct {
        const char *script;
        int signal;
    } cases[] = {
        {"echo $$; sleep 30 & sleep 30; echo never", SIGTERM},
        {"trap '' TERM; echo $$; sleep 30; echo never", SIGKILL},
        // Its output closed, the process still runs until it is cancelled.
        {"echo $$; exec >&- 2>&-; sleep 30", SIGTERM},
    };
    for (const auto &one : cases) {
        SCOPED_TRACE(one.script);
        ProcessCancellation cancellation;
        // run() blocks this thread. The 300 ms let the shell print its id and set its trap first;
        // a SIGTERM before the trap would end the second case with the wrong signal.
        std::thread canceller([&cancellation] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            cancellation.cancel();
        });
        ProcessOptions options;
        options.cancellation = &cancellation;
        const ProcessResult result = ProcessRunner::run({"/bin/sh", "-c", one.script}, options);
        // Joined before the assertions: ASSERT_GT may return early, and destroying a thread that
        // is still joinable ends the whole program.
        canceller.join();
        EXPECT_TRUE(result.started());
        EXPECT_TRUE(result.cancelled);
        EXPECT_FALSE(result.succeeded());
        EXPECT_EQ(result.signal, one.signal);
        ASSERT_GT(leaderOf(result), 1);
        EXPECT_TRUE(groupEnds(leaderOf(result)));
    }

    // A cancel that comes before the run counts as well; were it missed, the sleep would last its
    // 30 s.
    ProcessCancellation early;
    early.cancel();
    ProcessOptions cancelled;
    cancelled.cancellation = &early;
    EXPECT_TRUE(ProcessRunner::run({"/bin/sleep", "30"}, cancelled).cancelled);

    ProcessCancellation unused;
    ProcessOptions uncancelled;
    uncancelled.cancellation = &unused;
    const ProcessResult finished = ProcessRunner::run({"/bin/sh", "-c", "exit 3"}, uncancelled);
    EXPECT_FALSE(finished.cancelled);
    EXPECT_EQ(finished.exitCode, 3);
}

TEST(ProcessRunnerTest, OutputPastTheLimitIsCutAndTheProcessEnded) {
    ProcessOptions options;
    options.outputLimit = 1000000;
    const ProcessResult flood = ProcessRunner::run({"/bin/sh", "-c", "echo $$; yes"}, options);
    EXPECT_TRUE(flood.outputCut);
    EXPECT_FALSE(flood.cancelled);
    EXPECT_FALSE(flood.succeeded());
    // The limit covers both streams together and is met to the byte. yes never stops by itself, so
    // only the limit can end this run.
    EXPECT_EQ(flood.standardOutput.size() + flood.standardError.size(), options.outputLimit);
    EXPECT_TRUE(groupEnds(leaderOf(flood)));

    // Exactly 1000000 bytes are still within the limit, so nothing is cut.
    const ProcessResult exact = ProcessRunner::run({"/bin/sh", "-c", "head -c 1000000 /dev/zero"}, options);
    EXPECT_FALSE(exact.outputCut);
    EXPECT_TRUE(exact.succeeded());
    EXPECT_EQ(exact.standardOutput.size(), 1000000);
}

// A launcher's program keeps the pipes open; the run ends with the launcher, and leaves the
// program running, also when it writes afterwards.
TEST(ProcessRunnerTest, ABackgroundJobLeftRunningDoesNotHoldTheRun) {
    const ProcessResult result = ProcessRunner::run(
        {"/bin/sh", "-c",
         "(sleep 0.5; head -c 200000 /dev/zero; echo late >&2; sleep 30) & echo $!; echo done"});
    EXPECT_TRUE(result.succeeded());
    const QList<QByteArray> lines = result.standardOutput.split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], QByteArray("done"));
    const pid_t job = pid_t(lines[0].toInt());
    ASSERT_GT(job, 1);
    // A shell without job control keeps a background job in its own group, so the job's id is not
    // the group's.
    const pid_t group = ::getpgid(job);
    // One second outlasts the job's half second, so its late writes have been tried by the check.
    // Into pipes without a reader they would raise SIGPIPE and end it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_TRUE(ProcessRunner::groupIsAlive(group)) << "still running after it wrote";
    ::kill(-group, SIGKILL);
}

TEST(ProcessRunnerTest, TheEnvironmentCarriesTheGivenVariables) {
    ProcessOptions options;
    // Quotes, a command substitution and a newline must arrive as plain text. HOME replaces the
    // inherited value; PATH, not given here, must still be set.
    options.environment = {{"TERVANE_TEST_VALUE", "it's $(not run) `either`\nline two"},
                           {"HOME", "/elsewhere"}};
    const ProcessResult result = ProcessRunner::run(
        {"/bin/sh", "-c", "printf '[%s]' \"$TERVANE_TEST_VALUE\" \"$HOME\" \"${PATH:+set}\""}, options);
    EXPECT_EQ(result.standardOutput, QByteArray("[it's $(not run) `either`\nline two][/elsewhere][set]"));

    // A NUL ends a C string, so the program would see only the a. The run is refused instead, for
    // a variable as for an argument.
    options.environment = {{"TERVANE_TEST_VALUE", QStringLiteral("a") + QChar(0) + "b"}};
    EXPECT_FALSE(ProcessRunner::run({"/bin/true"}, options).started());
    EXPECT_FALSE(ProcessRunner::run({"printf", QStringLiteral("a") + QChar(0) + "b"}).started());
}

} // namespace

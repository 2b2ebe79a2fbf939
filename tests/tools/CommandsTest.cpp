/*
 * Runs commands as real processes against open documents and checks where their output ends up: in
 * the text, in a result view or nowhere. A test opens a document with a selection, starts a
 * command record, calls settle(), then compares text, results and beeps. Results and beeps add up
 * within a test, so the cases note them before a run and look at the difference. Short sleeps in a
 * command keep it running while the test changes the document under it, and the tests of long runs
 * have the shell write its process id to a file so that its group can be checked.
 */
#include "ToolsFixture.h"
#include "app/App.h"
#include "app/AppPrefs.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/Const.h"
#include "pavisk/Defaults.h"
#include "platform/core/UndoManager.h"
#include "platform/files/ProcessRunner.h"
#include "platform/ui/Window.h"
#include "support/TurnPump.h"
#include "tools/CommandResultViewController.h"
#include "tools/CommandRun.h"
#include "tools/CommandsViewController.h"
#include "tools/CurrentText.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

namespace {

class CommandsTest : public ToolsFixture {
protected:
    // A flag is put into the record only when it is true, so the plain cases also cover records
    // that lack the key.
    static QVariantMap command(const QString &text, bool insertInline = false, bool suppress = false) {
        QVariantMap made{{Const::Key::text, text}};
        if (insertInline)
            made[Const::Key::inline_] = true;
        if (suppress)
            made[Const::Key::suppressCommandResult] = true;
        return made;
    }
    // The outputs the command result view was given, oldest first.
    static QStringList results() {
        QStringList shown;
        for (ViewController *presented : commands().presentedViewControllers())
            if (auto *result = qobject_cast<CommandResultViewController *>(presented))
                shown << result->commandResult.value_or(QStringLiteral("<none>"));
        return shown;
    }
};

// Range(6, 5) selects "world", so the inline case puts "<world>" in its place. Suppressing wins
// over inserting. A failing inline command gives up its output, keeps the text and beeps once,
// whereas a failing command with a shown result does not beep. The shown output holds both
// standard output and standard error.
TEST_F(CommandsTest, EachOutputGoesWhereTheFlagsSay) {
    const struct {
        const char *name;
        QVariantMap record;
        QString text;
        QStringList results;
        int beeps;
    } cases[] = {
        {"dropped, also when inline", command("printf X", true, true), "hello world", {}, 0},
        {"inline", command("printf '<%s>' %%s", true), "hello <world>", {}, 0},
        {"inline without output removes the selection", command("true", true), "hello ", {}, 0},
        {"inline that fails keeps the text", command("echo oops; exit 3", true), "hello world", {}, 1},
        {"shown", command("echo shown; echo err >&2"), "hello world", {"shown\nerr\n"}, 0},
        {"shown, failing", command("echo bad; exit 1"), "hello world", {"bad\n"}, 0},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        Documents::Document *document = shown(QStringLiteral("hello world"), Range(6, 5));
        const QStringList before = results();
        const int beeps = application.beepCount();
        commands().runCommandDictionary(row.record);
        settle();
        EXPECT_EQ(viewOf(document).string(), row.text);
        EXPECT_EQ(results().mid(before.size()), row.results);
        EXPECT_EQ(application.beepCount() - beeps, row.beeps);
        document->close();
        // Lets deferred deletes of the closed document happen before the next row opens its own.
        pumpTurns(1);
    }
}

TEST_F(CommandsTest, AnInlineOutputIsOneUndoStepInTheDocumentAndRangeItStartedWith) {
    Documents::Document *started = shown(QStringLiteral("one two"), Range(4, 3));
    // The sleep holds the output back until the selection and the document in front have both
    // changed, so an insertion that looked up the current ones at the end would land in the wrong
    // place.
    commands().runCommandDictionary(command("sleep 0.3; printf '[%s]' %%s", true));
    // Meanwhile the user moves on: another selection, then another document.
    viewOf(started).setSelectedRange(Range(0, 3));
    Documents::Document *other = shown(QStringLiteral("elsewhere"), Range(0, 4));
    settle();
    EXPECT_EQ(viewOf(started).string(), QStringLiteral("one [two]"));
    EXPECT_EQ(viewOf(other).string(), QStringLiteral("elsewhere"));
    // A single undo has to bring the whole old text back; a removal and an insertion kept as two
    // steps would leave "one " here.
    started->undoManager()->undo();
    EXPECT_EQ(viewOf(started).string(), QStringLiteral("one two"));

    // An empty output takes the selection away, as one step too.
    started->showWindows();
    // Range(3, 4) covers " two" with its leading space, which is why "one" remains.
    viewOf(started).setSelectedRange(Range(3, 4));
    commands().runCommandDictionary(command("printf ''", true));
    settle();
    EXPECT_EQ(viewOf(started).string(), QStringLiteral("one"));
    started->undoManager()->undo();
    EXPECT_EQ(viewOf(started).string(), QStringLiteral("one two"));

    // Text changed under the range: nothing is overwritten.
    viewOf(started).setSelectedRange(Range(4, 3));
    commands().runCommandDictionary(command("sleep 0.3; printf X", true));
    // "TWO" is as long as "two", so the range still fits the text. Only a look at the content or
    // at the edit itself can tell that the output no longer belongs there.
    viewOf(started).replaceWithUndo(QStringLiteral("TWO"), Range(4, 3));
    const int beeps = application.beepCount();
    settle();
    EXPECT_EQ(viewOf(started).string(), QStringLiteral("one TWO"));
    EXPECT_EQ(application.beepCount() - beeps, 1);
}

// Unlike an output whose range was edited, one whose document has been closed goes without a beep.
// The document pointer is not used again after close().
TEST_F(CommandsTest, AnOutputForADocumentClosedMeanwhileIsDropped) {
    Documents::Document *document = shown(QStringLiteral("text"), Range(0, 4));
    commands().runCommandDictionary(command("sleep 0.3; printf X", true));
    document->close();
    const int beeps = application.beepCount();
    settle();
    EXPECT_EQ(application.beepCount(), beeps);
}

TEST_F(CommandsTest, ScriptsRunFromAPrivateFileThatIsRemovedAfterwards) {
    // Each script prints the mode and the path of the file it runs from, separated by one space.
    // Python finds the path as its last argument, the shell scripts as $0.
    const QString report =
        QStringLiteral("import os, sys\nprint(oct(os.stat(sys.argv[-1]).st_mode & 0o777), sys.argv[-1])\n");
    const struct {
        QString text;
        // /bin/false as the run text shows that a script naming its interpreter by path does not
        // use the run text: if it did, nothing would be printed.
        QString runText;
    } cases[] = {
        {"#!/bin/sh\nprintf '%s ' \"$(stat -c %a \"$0\")\" \"$0\"; echo", "/bin/sh"},
        {"#! /bin/sh\nprintf '%s ' \"$(stat -c %a \"$0\")\" \"$0\"; echo", "/bin/false"},
        {"#!sh\nprintf '%s ' \"$(stat -c %a \"$0\")\" \"$0\"; echo", "/bin/sh"},
        {"#!/usr/bin/python3\n" + report, "/bin/sh"},
        {"#! /usr/bin/python3 -B\n" + report, "/bin/sh"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.text.toStdString());
        Defaults().setString(row.runText, Prefs::runText);
        const int before = int(results().size());
        commands().runCommandDictionary(command(row.text));
        settle();
        const QStringList shown = results().mid(before);
        ASSERT_EQ(shown.size(), 1);
        const QStringList words = shown[0].trimmed().split(QLatin1Char(' '));
        ASSERT_EQ(words.size(), 2) << shown[0].toStdString();
        // stat prints the octal mode as 600, Python's oct() as 0o600. Both mean that only the
        // owner may read and write the file.
        EXPECT_TRUE(words[0] == QStringLiteral("600") || words[0] == QStringLiteral("0o600"))
            << shown[0].toStdString();
        EXPECT_FALSE(QFile::exists(words[1])) << "removed after the run";
    }
}

// The three records have no text key, a null string and a number. QVariant could convert the 5 to
// a string, so the beep shows that the stored type counts.
TEST_F(CommandsTest, ACommandWithoutTextBeepsAndRunsNothing) {
    for (const QVariantMap &record :
         {QVariantMap(), command(QString()), QVariantMap{{Const::Key::text, 5}}}) {
        const int beeps = application.beepCount();
        commands().runCommandDictionary(record);
        settle();
        EXPECT_EQ(application.beepCount() - beeps, 1);
    }
    EXPECT_TRUE(results().isEmpty());
}

TEST_F(CommandsTest, TheSelectionRunsInlineAndTheWholeTextIntoTheResultView) {
    Documents::Document *document = shown(QStringLiteral("echo hi"), Range(0, 7));
    // This call returns only when the command has ended, so the text is checked without settle().
    CommandsViewController::runSelectionInline();
    EXPECT_EQ(viewOf(document).string(), QStringLiteral("hi\n"));
    EXPECT_EQ(app().commandsWindowController, nullptr) << "no Commands window needed";

    // "true" prints nothing, and here that keeps the selection and beeps. An inline command record
    // with no output removes the selection instead.
    for (const QString &failing : {QStringLiteral("true"), QStringLiteral("echo no; exit 2")}) {
        viewOf(document).setString(failing);
        viewOf(document).setSelectedRange(Range(0, failing.size()));
        const int beeps = application.beepCount();
        CommandsViewController::runSelectionInline();
        EXPECT_EQ(viewOf(document).string(), failing);
        EXPECT_EQ(application.beepCount() - beeps, 1);
    }

    // Text run from the document is not a command record: its placeholders are not replaced, and
    // "%%p" is printed as it stands.
    viewOf(document).setString(QStringLiteral("echo %%p"));
    commands().runCurrentText();
    EXPECT_EQ(results(), QStringList{QStringLiteral("%%p\n")});
}

TEST_F(CommandsTest, AWaitedRunThatDoesNotEndCanBeCancelledAndBeeps) {
    Documents::Document *document = shown(QStringLiteral("sleep 60"), Range(0, 8));
    // runSelectionInline() does not return while the command runs, so the click has to come from a
    // timer that fires during the wait. After a second the progress dialog should be up; the loop
    // clicks the first button found in each visible one.
    QTimer::singleShot(1000, [] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QProgressDialog *>(widget); dialog && dialog->isVisible())
                if (auto *button = dialog->findChild<QPushButton *>())
                    button->click();
    });
    const int beeps = application.beepCount();
    CommandsViewController::runSelectionInline();
    EXPECT_EQ(viewOf(document).string(), QStringLiteral("sleep 60"));
    EXPECT_EQ(application.beepCount() - beeps, 1);
}

// The process id of the shell a command ran in, which leads its process group, as it wrote it.
pid_t leaderIn(const QString &file) {
    pid_t leader = 0;
    // The file appears only once the shell has got that far; a missing or empty file reads as 0
    // and is tried again. If the wait runs out, 0 is returned, which is why the callers assert a
    // leader above 1 before they ask about its group.
    turnUntil([&] {
        QFile written(file);
        leader = written.open(QIODevice::ReadOnly) ? pid_t(written.readAll().trimmed().toInt()) : 0;
        return leader > 0;
    });
    return leader;
}

TEST_F(CommandsTest, ARunningCommandSaysSoAndItsCancelEndsItsWholeGroup) {
    QTemporaryDir folder;
    const QString pidFile = folder.filePath(QStringLiteral("pid"));
    // The shell starts one sleep in the background and one in the foreground, so ending the shell
    // alone would leave processes in the group. "started" is printed before the id is written, so
    // that output exists by the time the test knows the leader.
    const QString script = QStringLiteral("echo started; echo $$ > '%1'; sleep 600 & sleep 600").arg(pidFile);
    Documents::Document *document = shown(QStringLiteral("keep this"), Range(0, 4));

    // Shown output: the result view comes at once, running, with its Cancel.
    commands().runCommandDictionary(command(script));
    const pid_t shownLeader = leaderIn(pidFile);
    ASSERT_GT(shownLeader, 1);
    auto *result = qobject_cast<CommandResultViewController *>(commands().presentedViewControllers().back());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->statusField->text(), QStringLiteral("Running…"));
    ASSERT_TRUE(result->cancelButton->isVisibleTo(result->view()));
    QTest::mouseClick(result->cancelButton, Qt::LeftButton);
    settle();
    EXPECT_FALSE(ProcessRunner::groupIsAlive(shownLeader));
    // Cancelling keeps what the command had printed up to then.
    EXPECT_EQ(result->commandResult, QStringLiteral("started\n"));
    EXPECT_EQ(result->statusField->text(), QStringLiteral("The command was cancelled."));
    EXPECT_FALSE(result->cancelButton->isVisibleTo(result->view()));

    // Inline output: after a moment a line says that it runs; its Cancel keeps the selection.
    QFile::remove(pidFile);
    const int shownBefore = int(commands().presentedViewControllers().size());
    commands().runCommandDictionary(command(script, true));
    // The id file of the first run was removed above; otherwise this would return the old leader,
    // whose group has already ended.
    const pid_t inlineLeader = leaderIn(pidFile);
    ASSERT_GT(inlineLeader, 1);
    CommandResultViewController *indicator = nullptr;
    // The first result view is still in the list, so only a list longer than before means that the
    // line has come. Until then the last entry would be the old view.
    ASSERT_TRUE(turnUntil([&] {
        const std::vector<ViewController *> presented = commands().presentedViewControllers();
        indicator = int(presented.size()) > shownBefore
                        ? qobject_cast<CommandResultViewController *>(presented.back())
                        : nullptr;
        return indicator != nullptr;
    }));
    EXPECT_FALSE(indicator->textView->isVisibleTo(indicator->view()));
    EXPECT_EQ(indicator->statusField->text(), QStringLiteral("Running…"));
    const int beeps = application.beepCount();
    QTest::mouseClick(indicator->cancelButton, Qt::LeftButton);
    settle();
    EXPECT_FALSE(ProcessRunner::groupIsAlive(inlineLeader));
    EXPECT_EQ(viewOf(document).string(), QStringLiteral("keep this"));
    // A cancelled inline run counts as a failure: the selection stays and one beep is heard.
    EXPECT_EQ(application.beepCount() - beeps, 1);
    EXPECT_EQ(int(commands().presentedViewControllers().size()), shownBefore) << "the line went away";
}

// What quitting does: nothing the commands started is left, also what ignores SIGTERM.
TEST_F(CommandsTest, EndingAllRunsLeavesNoProcessOfThem) {
    QTemporaryDir folder;
    const QString pidFile = folder.filePath(QStringLiteral("pid"));
    // The trap is set before the id is written, so it is in force once the leader is known. An
    // ignored signal stays ignored in child programs, so the sleep does not react to SIGTERM
    // either.
    commands().runCommandDictionary(
        command(QStringLiteral("trap '' TERM; echo $$ > '%1'; sleep 600").arg(pidFile), false, true));
    const pid_t leader = leaderIn(pidFile);
    ASSERT_GT(leader, 1);
    EXPECT_EQ(CommandRun::runningCount(), 1);
    CommandRun::endAll();
    // No turn of the event loop comes between endAll() and this check, so endAll() itself has to
    // wait until the group is gone.
    EXPECT_FALSE(ProcessRunner::groupIsAlive(leader));
    EXPECT_EQ(CommandRun::runningCount(), 0);
}

TEST_F(CommandsTest, AnOutputFloodIsCutWithANoteWhereverItWasToGo) {
    const QString note = QStringLiteral("The output was cut at 16 MB, and the command was stopped.");
    for (const bool insertInline : {false, true}) {
        SCOPED_TRACE(insertInline ? "inline" : "shown");
        Documents::Document *document = shown(QStringLiteral("keep this"), Range(0, 4));
        const QStringList before = results();
        const int beeps = application.beepCount();
        // "yes" prints "y" lines without end, so this run finishes only because the limit stops
        // it.
        commands().runCommandDictionary(command(QStringLiteral("yes"), insertInline));
        settle();
        const QStringList shown = results().mid(before.size());
        ASSERT_EQ(shown.size(), 1);
        // The output is plain ASCII, where one byte gives one character, so the string's length
        // can be compared with the limit directly.
        EXPECT_EQ(shown[0].size(), CommandRun::outputLimit);
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("y\ny\n")));
        auto *result =
            qobject_cast<CommandResultViewController *>(commands().presentedViewControllers().back());
        EXPECT_EQ(result->statusField->text(), note);
        EXPECT_EQ(viewOf(document).string(), QStringLiteral("keep this"));
        // A cut inline output is not inserted: the text stays, one beep is heard, and the output
        // goes to a result view, which inline runs otherwise do without.
        EXPECT_EQ(application.beepCount() - beeps, insertInline ? 1 : 0);
        document->close();
        pumpTurns(1);
    }
}

// A result window is only a window beside the document: the document stays the current one,
// the target of the next command, and the results cascade.
TEST_F(CommandsTest, ResultWindowsLeaveTheDocumentCurrentAndCascade) {
    Documents::Document *document = shown(QStringLiteral("hello world"), Range(6, 5));
    Window *documentWindow = document->windowForSheet();
    ASSERT_NE(documentWindow, nullptr);
    std::vector<Window *> windows;
    // The second run starts with the first result window in front. It still has to print
    // "[world]", which it can do only if the document behind has remained the current one.
    for (int run = 0; run < 2; ++run) {
        commands().runCommandDictionary(command(QStringLiteral("printf '[%s]' %%s")));
        settle();
        auto *result =
            qobject_cast<CommandResultViewController *>(commands().presentedViewControllers().back());
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->commandResult, QStringLiteral("[world]")) << "the selection of the document behind";
        windows.push_back(result->viewWindow());
        ASSERT_NE(windows.back(), nullptr);
        EXPECT_TRUE(windows.back()->isKeyWindow());
        EXPECT_FALSE(windows.back()->canBecomeMainWindow());
        EXPECT_TRUE(documentWindow->isMainWindow());
        EXPECT_EQ(CurrentText::document(), document);
    }
    // Both windows are still open, so the second one stands one cascade step to the right of and
    // below the first.
    EXPECT_EQ(windows[1]->frame().topLeft() - windows[0]->frame().topLeft(),
              QPoint(Window::cascadeOffset, Window::cascadeOffset));
}

} // namespace

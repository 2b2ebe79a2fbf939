/*
 * Checks that unsaved text outlives a killed process and that its draft file goes away once the
 * text is saved or given up. One test takes a draft through edits to a save or a close within this
 * process. The other spawns this same test program as a child that types, waits until its state is
 * on disk and kills itself; the parent then restores the session and compares. Two environment
 * variables carry the state folder and the path of the opened file to the child. The autosave and
 * session delays are passed by moving a fake clock, and pumped turns let the queued work run.
 */
#include "DocumentFixture.h"
#include "app/AppPrefs.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/Defaults.h"
#include "platform/ui/Window.h"
#include "support/FakeClock.h"
#include "support/TurnPump.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program; the parent copies the list to build the child's
// environment.
extern char **environ;

namespace {

// The run that crashes, started by the test below as a process of its own (the runner skips
// disabled tests otherwise): it opens the file it is given and a new document, types into the
// new one, and kills itself once the draft and the session naming it are on disk.
const char *const crashingRun = "DraftRecoveryTest.DISABLED_TheRunThatCrashes";
// Holds the parent's XDG_STATE_HOME. The child puts it back under that name before it opens a
// document, so that its draft and session land in the folder the parent restores from.
const char *const stateVariable = "TERVANE_TEST_CRASH_STATE";
const char *const fileVariable = "TERVANE_TEST_CRASH_FILE";
const QRect fileWindowFrame(40, 60, 420, 300);
// Characters of one, two and three UTF-8 bytes: these 7 take 11 bytes, so a draft written in
// another encoding fails the byte comparison.
const QString typed = QStringLiteral("Grüße €");

class DraftRecoveryTest : public DocumentFixture {
protected:
    static BasicTextView *viewOf(Documents::Document *document) {
        return document->textViewController() ? document->textViewController()->textView() : nullptr;
    }
    static Documents::Document *newWindow() {
        PlatformError error;
        return dynamic_cast<Documents::Document *>(
            documentController().openUntitledDocumentAndDisplay(true, &error));
    }
    // Sends a key press for each UTF-16 unit, with the character in the event's text and no real
    // key code. The characters used here take one unit each; one beyond the basic plane would
    // arrive as two halves.
    static void type(BasicTextView *view, const QString &text) {
        for (const QChar character : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
            QApplication::sendEvent(view, &press);
        }
        pumpTurns(2); // the typing's undo group closes: the document counts the change
    }
    // An empty URL gives an empty path, which the tests read as having no draft.
    static QString draftPath(Documents::Document *document) {
        return document->autosavedContentsFileURL().toLocalFile();
    }
    // The draft is written after the autosave delay, on the save queue.
    static bool waitForDraft(FakeClock &clock, Documents::Document *document, const QByteArray &bytes) {
        EXPECT_TRUE(document->isDocumentEdited());
        clock.advance(::Document::autosaveDelay + 1);
        // The bytes are compared because the file alone proves little: on a second edit the
        // earlier draft is still there, and a half-written one must not count. The path is asked
        // for in each try, as it is empty until a draft exists.
        return turnUntil([&] {
            QFile draft(draftPath(document));
            return !draft.fileName().isEmpty() && draft.open(QIODevice::ReadOnly) && draft.readAll() == bytes;
        });
    }
};

TEST_F(DraftRecoveryTest, ADraftLastsUntilItsDocumentIsSavedToAFileOrClosedWithoutSaving) {
    // One flag drives two things: the autosave preference, and how the draft ends, by a save to a
    // file or by a close.
    for (const bool saves : {true, false}) {
        SCOPED_TRACE(saves ? "saved" : "closed, autosave off");
        // The draft is kept whatever the autosave setting: only this user can read it.
        Defaults().setBool(saves, Prefs::autoSave);
        FakeClock clock;
        Documents::Document *document = newWindow();
        ASSERT_NE(document, nullptr);
        EXPECT_TRUE(draftPath(document).isEmpty());
        type(viewOf(document), typed);
        ASSERT_TRUE(waitForDraft(clock, document, typed.toUtf8()));
        const QString draft = draftPath(document);
        // The mask leaves out the owner's rights: mode 0600 leaves no bit, 0644 would leave both.
        EXPECT_EQ(QFileInfo(draft).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                  QFileDevice::Permissions());
        type(viewOf(document), QStringLiteral("!"));
        ASSERT_TRUE(waitForDraft(clock, document, (typed + QStringLiteral("!")).toUtf8()));
        // A later write must reuse the file, since the removal check at the end looks at this one
        // path.
        EXPECT_EQ(draftPath(document), draft);

        if (saves) {
            const QString path = files.path(QStringLiteral("saved.txt"));
            ASSERT_EQ(save(document, QUrl::fromLocalFile(path), ::Document::SaveOperation::saveAs),
                      std::nullopt);
            EXPECT_EQ(FileFixture::contents(path), (typed + QStringLiteral("!")).toUtf8());
            EXPECT_TRUE(draftPath(document).isEmpty());
            // Saved to a file, the document keeps no draft, edited or not.
            type(viewOf(document), QStringLiteral("?"));
            clock.advance(::Document::autosaveDelay + 1);
            // Absence cannot be waited for, so a few turns give an unwanted draft the chance to
            // appear.
            pumpTurns(3);
            EXPECT_TRUE(draftPath(document).isEmpty());
        } else {
            document->close();
        }
        // After a write that may still be under way.
        EXPECT_TRUE(turnUntil([&] { return !QFileInfo::exists(draft); }));
        for (Document *open : documentController().documents())
            open->close();
        pumpTurns(3);
    }
}

TEST_F(DraftRecoveryTest, DISABLED_TheRunThatCrashes) {
    // A failed assertion returns before the kill, so the child then exits normally and the parent
    // reports its log. SIGKILL cannot be caught, which keeps destructors and exit handlers from
    // tidying up the draft or the session.
    const QByteArray state = qgetenv(stateVariable);
    ASSERT_FALSE(state.isEmpty()) << "run by AKillLosesNeitherTheNewDocumentsTextNorTheWindows";
    qputenv("XDG_STATE_HOME", state);
    FakeClock clock;
    Documents::Document *file = open(qEnvironmentVariable(fileVariable));
    ASSERT_NE(file, nullptr);
    file->windowForSheet()->setFrame(fileWindowFrame);
    Documents::Document *untitled = newWindow();
    ASSERT_NE(untitled, nullptr);
    type(viewOf(untitled), typed);
    ASSERT_TRUE(waitForDraft(clock, untitled, typed.toUtf8()));
    // The session's own delay is passed only once the draft exists, so that the session can name
    // it.
    clock.advance(DocumentController::sessionWriteDelay + 1);
    const QString draftName = QFileInfo(draftPath(untitled)).fileName();
    ASSERT_TRUE(turnUntil([&] {
        QFile session(DocumentController::sessionFilePath());
        const QByteArray written = session.open(QIODevice::ReadOnly) ? session.readAll() : QByteArray();
        return written.contains(draftName.toUtf8()) && written.contains(file->fileURL().toEncoded());
    }));
    ::kill(::getpid(), SIGKILL);
}

TEST_F(DraftRecoveryTest, AKillLosesNeitherTheNewDocumentsTextNorTheWindows) {
    const QString path = files.write(QStringLiteral("kept.txt"), "kept\n");
    const QString output = files.path(QStringLiteral("crashing-run.log"));
    std::vector<std::string> environment;
    for (char **each = environ; *each; ++each)
        environment.emplace_back(*each);
    environment.push_back(std::string(stateVariable) + '=' + qgetenv("XDG_STATE_HOME").toStdString());
    environment.push_back(std::string(fileVariable) + '=' + path.toStdString());
    std::vector<char *> envp;
    // Filled only after the last string is added: growing the vector moves the strings and would
    // leave these pointers dangling.
    for (std::string &each : environment)
        envp.push_back(each.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe", filter = std::string("--gtest_filter=") + crashingRun,
                disabled = "--gtest_also_run_disabled_tests";
    char *argv[] = {program.data(), filter.data(), disabled.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the order they are added: stdout must be the log before stderr is made a
    // copy of it.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.toLocal8Bit().constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << FileFixture::contents(output).toStdString();

    bool restored = false;
    documentController().restoreSession([&] { restored = true; });
    ASSERT_TRUE(turnUntil([&] { return restored; }));
    ASSERT_EQ(documentController().documents().size(), 2u);
    Documents::Document *file = nullptr;
    Documents::Document *untitled = nullptr;
    // Sorted by file URL, so the order of the documents does not matter. Two of one kind would
    // leave the other pointer null, which the assertions below catch.
    for (Document *document : documentController().documents())
        (document->fileURL().isEmpty() ? untitled : file) = dynamic_cast<Documents::Document *>(document);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(untitled, nullptr);
    EXPECT_EQ(file->fileURL(), QUrl::fromLocalFile(path));
    EXPECT_EQ(file->windowForSheet()->frame(), fileWindowFrame);
    EXPECT_EQ(untitled->text(), typed);
    EXPECT_TRUE(untitled->isDocumentEdited());
    EXPECT_TRUE(untitled->windowForSheet()->isDocumentEdited());
    EXPECT_EQ(untitled->displayName(), QStringLiteral("Untitled"));
    // Restoring must not use up the draft: the text still has no file of its own.
    const QString draft = draftPath(untitled);
    ASSERT_TRUE(QFileInfo::exists(draft));

    // Brought back, it follows the rules of any draft: closed without saving, it is gone.
    untitled->close();
    EXPECT_TRUE(turnUntil([&] { return !QFileInfo::exists(draft); }));
}

} // namespace

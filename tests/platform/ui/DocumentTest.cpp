/*
 * Runs documents against real files in a temporary folder and checks how they open, save,
 * autosave, revert and close, above all when another program touches the file meanwhile.
 * Operations finish asynchronously: a test starts one, its completion sets a local variable, and
 * turnUntil runs the event loop until that shows. Questions and save panels are answered from
 * code, by button index or by a URL. Several Document subclasses put gates or failures into the
 * read or the write, so a test decides when a worker goes on and with what result. Where a delay
 * matters, a FakeClock is advanced, then the global thread pool is drained, then the event loop is
 * turned so that the main thread takes up the outcome.
 */
#include "UiTestSupport.h"
#include "platform/core/UndoManager.h"
#include "platform/ui/Alert.h"
#include "platform/ui/FileWatcher.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/WindowController.h"
#include "support/FakeClock.h"
#include "support/ImmutableFlag.h"
#include "support/QtPrinters.h"

#include <QDateTime>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A larger `secondsAgo` gives an older date; tests typically write the original with 60 and the
// change with 0. A failed ASSERT in a helper like this returns from the helper only: the test is
// marked as failed, but its next line still runs.
void writeFile(const QString &path, const QByteArray &data, int secondsAgo = 0) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
    file.flush(); // else closing writes the bytes, and the date, after the date set here
    // Distinct dates, so a change is seen even within the file system's time resolution.
    file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
}

// Replaces the file the way another program saves (a new file renamed over it) and waits until a
// watcher of its own has seen the change, which gives the document's watcher the same chance.
void replaceFile(const QString &path, const QByteArray &data, int secondsAgo) {
    // The watcher and the spy stand before the rename, so the change signal cannot come before
    // somebody listens for it.
    FileWatcher seen;
    seen.watch(path);
    QSignalSpy changed(&seen, &FileWatcher::fileChanged);
    // The new file is written beside the old one because rename works only within one file system.
    // It replaces the target in one step, so the path is at no moment missing or half written.
    const QString other = path + QStringLiteral(".other");
    writeFile(other, data, secondsAgo);
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    ASSERT_TRUE(turnUntil([&] { return !changed.isEmpty(); }));
    pumpTurns(3);
}

// Makes a file one the tests' user may not write while it lives: mode 0444, and immutable for
// root, whom modes do not stop. False when the file system or the user's rights forbid that.
class Unwritable {
public:
    // For an ordinary user the mode alone decides, and the immutable flag is not touched. For
    // root, chmod succeeding is not enough: the result is true only if the flag could be set as
    // well. The caller has to test the object before relying on it.
    explicit Unwritable(const QString &path)
        : m_path(QFile::encodeName(path)) {
        m_made =
            ::chmod(m_path.constData(), 0444) == 0 && (::geteuid() != 0 || setImmutableFlag(m_path, true));
    }
    // The flag has to go first, since an immutable file refuses chmod too, and also refuses to be
    // deleted. As a local of the test, this object ends before the fixture's temporary folder
    // does, so the folder can then remove the file.
    ~Unwritable() {
        if (::geteuid() == 0)
            setImmutableFlag(m_path, false);
        ::chmod(m_path.constData(), 0644);
    }
    explicit operator bool() const { return m_made; }

private:
    QByteArray m_path;
    bool m_made = false;
};

// A file that is missing or cannot be opened gives empty bytes, the same as an empty file.
// Comparing with an empty QByteArray therefore shows that no data is there, not that a file
// exists.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Null stands for no alert as well as for two or more. Waiting for a non-null result thus also
// requires that questions have not piled up.
Alert *onlyAlert() {
    const auto alerts = Alert::presentedAlerts();
    return alerts.size() == 1 ? alerts.front() : nullptr;
}

// Writes through a writer of its own, which records the attributes and the thread it ran on.
class HookedDocument final : public Document {
public:
    QVariantMap attributesGiven;
    // Atomic because the writer sets it on its own thread while the test reads it on the main
    // thread.
    std::atomic<bool> wroteOffMain = false;
    std::optional<WriteFailure> failure;

    // The map returned here has to arrive at writerForSave as it is; the test compares
    // `attributesGiven` with the same single entry.
    std::optional<QVariantMap> fileAttributesToWriteToURL(const QUrl &, const QString &, SaveOperation,
                                                          const QUrl &, PlatformError *) override {
        return QVariantMap{{QStringLiteral("code"), 7}};
    }
    Writer writerForSave(const QString &path, const QString &, SaveOperation, const QVariantMap &attributes,
                         PlatformError *) override {
        attributesGiven = attributes;
        // The failure is copied into the writer when the writer is made, but `wroteOffMain` is
        // reached through `this`. The document must therefore outlive the write, which the test
        // ensures by waiting for the completion before the document goes out of scope.
        return [this, path, failure = failure]() -> std::optional<WriteFailure> {
            wroteOffMain = QThread::currentThread() != QCoreApplication::instance()->thread();
            if (failure)
                return failure;
            writeFile(path, "data!");
            return std::nullopt;
        };
    }
};

// Held shut until the test opens it.
class Gate {
public:
    // The flag changes under the mutex, so a thread between checking it and going to sleep cannot
    // miss the notification. A gate stays open for good: a later wait returns at once, and opening
    // it twice does no harm.
    void open() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }
    void wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate covers both a spurious wakeup and a gate that was opened before the wait
        // began.
        m_opened.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};

// Reads `nextText` (as it was when the read began) through a job that waits at its gate; records
// the thread the job ran on and what the document looked like when the text was applied.
class GatedDocument final : public Document {
public:
    // Held by shared pointer from the document, its jobs, their applies and the tests, so a test
    // can still read the counts after the document itself has been destroyed.
    struct Record {
        std::atomic<bool> readOffMain = false;
        int applies = 0;
        bool editedWhenApplied = false;
        bool couldUndoWhenApplied = false;
    };
    // A job may still be blocked at its gate when a test ends early or drops the document. Opening
    // them all lets the workers finish; otherwise a later waitForDone on their pool would hang.
    // The jobs own their gates too, so a gate outlasts this object while a job needs it.
    ~GatedDocument() override {
        for (const auto &gate : gates)
            gate->open();
    }

    // Copied into the job when the job is made. Changing it afterwards affects the next read and
    // leaves the one under way alone.
    QString nextText;
    QString text;
    // One per read, in the order the reads began.
    mutable std::vector<std::shared_ptr<Gate>> gates;
    std::shared_ptr<Record> record = std::make_shared<Record>();

    bool canConcurrentlyReadDocumentsOfType(const QString &) const override { return true; }
    std::optional<QByteArray> dataOfType(const QString &, PlatformError *) override { return text.toUtf8(); }
    ReadJob readJobForURL(const QUrl &, const QString &) const override {
        auto gate = std::make_shared<Gate>();
        // The method is const, hence the mutable vector. The gate is listed before the job is
        // handed out, so a non-empty `gates` tells a test that a read has been asked for.
        gates.push_back(gate);
        // The job captures its gate, text and record but not `this`, since it may run on after the
        // document is gone. The document is touched only in the apply, which gets it as an
        // argument.
        return [gate, text = nextText, record = record](const ReadStep &) -> ReadApply {
            // Set before the wait, so a test can also take it as the sign that the job is running
            // while its gate is still shut.
            record->readOffMain = QThread::currentThread() != QCoreApplication::instance()->thread();
            gate->wait();
            return [text, record](Document &document, PlatformError *) {
                auto &gated = static_cast<GatedDocument &>(document);
                ++record->applies;
                // The state is noted before the new text goes in. It shows whether the edited mark
                // and the undo stack were still there when the apply began.
                record->editedWhenApplied = gated.isDocumentEdited();
                record->couldUndoWhenApplied = gated.undoManager()->canUndo();
                gated.text = text;
                return true;
            };
        };
    }
};

// Its reads fail by throwing, in the job or in the apply, as often as `failures` says.
class ThrowingDocument final : public Document {
public:
    // The counters are static because the controller creates these documents through the
    // registered factory, so a test has no object to set them on before the read starts. They are
    // atomic because the job counts down on a worker.
    static inline const QString type = QStringLiteral("org.tervane.test-throwing");
    static inline std::atomic<int> jobFailures = 0;
    static inline std::atomic<int> applyFailures = 0;

    bool canConcurrentlyReadDocumentsOfType(const QString &) const override { return true; }
    ReadJob readJobForURL(const QUrl &, const QString &) const override {
        return [](const ReadStep &) -> ReadApply {
            // Counting down before the throw limits the failure: with a count of 1 this read
            // throws, the count is 0, and the next read succeeds.
            if (jobFailures > 0) {
                --jobFailures;
                throw std::bad_alloc();
            }
            return [](Document &, PlatformError *) {
                if (applyFailures > 0) {
                    --applyFailures;
                    throw std::runtime_error("the view could not take the text");
                }
                return true;
            };
        };
    }
};

// Reads in steps: the job hands "first" over as a step, waits at the gate of the moment, then
// yields " rest".
class SteppedDocument final : public Document {
public:
    static inline const QString type = QStringLiteral("org.tervane.test-stepped");
    // Has to be set before a document of this type is opened, because the job waits on whatever
    // gate it was given. It is static for the same reason as the counters of ThrowingDocument.
    static inline std::shared_ptr<Gate> gate;

    QString text;

    bool canConcurrentlyReadDocumentsOfType(const QString &) const override { return true; }
    bool readsInSteps(const QUrl &, const QString &) const override { return true; }
    std::optional<QByteArray> dataOfType(const QString &, PlatformError *) override { return text.toUtf8(); }
    ReadJob readJobForURL(const QUrl &, const QString &) const override {
        // Copies the static pointer when the job is made, so replacing `gate` for a later read
        // does not move this job to another gate.
        return [gate = gate](const ReadStep &step) -> ReadApply {
            // Both parts append instead of assigning, so the final "first rest" also proves the
            // order: a lost, repeated or swapped part would give a different text.
            step([](Document &document, PlatformError *) {
                static_cast<SteppedDocument &>(document).text += QStringLiteral("first");
                return true;
            });
            gate->wait();
            return [](Document &document, PlatformError *) {
                static_cast<SteppedDocument &>(document).text += QStringLiteral(" rest");
                return true;
            };
        };
    }
};

class DocumentTest : public UiTest {
protected:
    // The unchecked cast holds only for files that open as TextTestDocument; tests of other types
    // use openDocument. A null document stays null through the cast, so a failed open can still be
    // compared with nullptr.
    TextTestDocument *open(const QString &path, bool *wasOpen = nullptr) {
        return static_cast<TextTestDocument *>(openDocument(path, wasOpen));
    }
    // Turns the asynchronous open into a call that returns its document, or null on failure.
    // `lastError` is assigned at each completion, also when there is no error, so after a good
    // open it is empty again. The wait is checked with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    Document *openDocument(const QString &path, bool *wasOpen = nullptr) {
        Document *result = nullptr;
        bool done = false;
        controller().openDocumentWithContentsOfURL(
            QUrl::fromLocalFile(path), true,
            [&](Document *document, bool alreadyOpen, const std::optional<PlatformError> &error) {
                result = document;
                if (wasOpen)
                    *wasOpen = alreadyOpen;
                lastError = error;
                done = true;
            });
        EXPECT_TRUE(turnUntil([&] { return done; }));
        return result;
    }
    // A document of a file written a minute ago, so that a later write shows as a change; the
    // file's path is left in `path`.
    TextTestDocument *openFile(const QString &name, const QByteArray &data) {
        path = folder.filePath(name);
        writeFile(path, data, 60);
        return open(path);
    }
    // True only if the save completed within the wait and without an error. It answers no
    // questions, so it suits saves that are expected to run through without an alert.
    bool save(Document *document) {
        bool done = false;
        std::optional<PlatformError> error;
        document->saveDocumentWithCompletion([&](const std::optional<PlatformError> &e) {
            error = e;
            done = true;
        });
        return turnUntil([&] { return done; }) && !error;
    }

    QTemporaryDir folder;
    QString path;
    std::optional<PlatformError> lastError;
};

TEST_F(DocumentTest, UntitledDocumentsAreNumberedFromTheLowestFreeNumber) {
    Document *first = newDocument();
    Document *second = newDocument();
    Document *third = newDocument();
    EXPECT_EQ(first->displayName(), QStringLiteral("Untitled"));
    EXPECT_EQ(second->displayName(), QStringLiteral("Untitled 2"));
    EXPECT_EQ(third->displayName(), QStringLiteral("Untitled 3"));
    EXPECT_EQ(second->windowForSheet()->title(), QStringLiteral("Untitled 2"));
    // Closing the second document frees its number while 3 is still in use. The next document gets
    // 2, not 4; the first one counts as 1 without showing it.
    second->close();
    EXPECT_EQ(newDocument()->displayName(), QStringLiteral("Untitled 2"));
    EXPECT_EQ(controller().documents().size(), 3u);
}

TEST_F(DocumentTest, TheChangeCountFollowsTheUndoManager) {
    Document *document = newDocument();
    UndoManager *undo = document->undoManager();
    undo->setGroupsByEvent(false);
    // Each step registers its own inverse, as real edits do.
    std::function<void(Document *)> inverse = [&](Document *target) { undo->registerUndo(target, inverse); };
    // The lambda registers itself by reference, so `inverse` has to live as long as undo and redo
    // are called. Running it during an undo registers the redo, and during a redo the undo again.
    undo->registerUndo(document, inverse);
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_TRUE(document->windowForSheet()->isDocumentEdited());
    undo->undo();
    EXPECT_FALSE(document->isDocumentEdited());
    undo->redo();
    EXPECT_TRUE(document->isDocumentEdited());
    // Makes the present state the clean one. Seen as a distance from the saved state, the edit
    // gave 1, undo 0 and redo 1; this resets it to 0. The following undo leads to -1, which counts
    // as edited just like 1, and the redo back to 0.
    document->updateChangeCount(Document::changeCleared);
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(document->windowForSheet()->isDocumentEdited());
    undo->undo(); // back past the saved state
    EXPECT_TRUE(document->isDocumentEdited());
    undo->redo();
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(DocumentTest, OpeningReadsTheFileOnceAndFindsItOpenAfterwards) {
    const QString path = folder.filePath(QStringLiteral("notes.txt"));
    writeFile(path, "hello");
    // Starts as true, so the check for false below also proves that the completion wrote it.
    bool wasOpen = true;
    TextTestDocument *document = open(path, &wasOpen);
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(wasOpen);
    EXPECT_EQ(document->text, QStringLiteral("hello"));
    EXPECT_EQ(document->displayName(), QStringLiteral("notes.txt"));
    EXPECT_EQ(document->fileType(), TextTestDocument::type);
    EXPECT_EQ(controller().documentForURL(QUrl::fromLocalFile(path)), document);
    EXPECT_EQ(controller().documentForWindow(document->windowForSheet()), document);
    EXPECT_TRUE(controller().recentDocumentURLs().contains(QUrl::fromLocalFile(path)));

    // The second open has to give the same object and leave the read count at 1, so edits in an
    // open document are not replaced by opening its file again.
    EXPECT_EQ(open(path, &wasOpen), document);
    EXPECT_TRUE(wasOpen);
    EXPECT_EQ(document->reads, 1);
}

TEST_F(DocumentTest, AFileThatCannotBeReadGivesAnErrorAndNoDocument) {
    EXPECT_EQ(open(folder.filePath(QStringLiteral("missing.txt"))), nullptr);
    ASSERT_TRUE(lastError);
    EXPECT_EQ(lastError->localizedDescription(),
              QStringLiteral("The document “missing.txt” could not be opened."));
    // Only the presence of a reason is checked here, not its wording.
    EXPECT_FALSE(lastError->localizedRecoverySuggestion().isEmpty());
    EXPECT_TRUE(controller().documents().empty());
}

TEST_F(DocumentTest, AReadThatThrowsFailsTheOpenWithItsReasonAndTheNextOpenWorks) {
    // The guard keeps the type from being registered twice when the controller already knows it.
    if (!controller().documentType(ThrowingDocument::type))
        controller().registerDocumentType({ThrowingDocument::type, {QStringLiteral("boom")}, {}, [] {
                                               return std::make_unique<ThrowingDocument>();
                                           }});
    const QString path = folder.filePath(QStringLiteral("big.boom"));
    writeFile(path, "text");
    const struct {
        const char *name;
        int jobFailures;
        int applyFailures;
        QString reason;
    } cases[] = {
        {"the job on its worker", 1, 0, QStringLiteral("There is not enough memory.")},
        {"the apply on the main thread", 0, 1, QStringLiteral("the view could not take the text")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both counters are set for each row, so a count left over from the row before cannot
        // decide this one.
        ThrowingDocument::jobFailures = c.jobFailures;
        ThrowingDocument::applyFailures = c.applyFailures;
        EXPECT_EQ(openDocument(path), nullptr);
        ASSERT_TRUE(lastError);
        EXPECT_EQ(lastError->localizedDescription(),
                  QStringLiteral("The document “big.boom” could not be opened."));
        // The two rows show two sources of the reason: bad_alloc is reported by a sentence of its
        // own, while a runtime_error passes on the text it was thrown with.
        EXPECT_EQ(lastError->localizedRecoverySuggestion(), c.reason);
        // Nothing of the failed open is left waiting.
        Document *document = openDocument(path);
        ASSERT_NE(document, nullptr);
        EXPECT_FALSE(lastError);
        // The next row opens the same path. Were this document still open, the controller would
        // hand it back without a read, and the failure set up for that row would not happen.
        document->close();
        pumpTurns(2);
    }
}

TEST_F(DocumentTest, SavingWritesTheDataAndKeepsEditsMadeMeanwhile) {
    TextTestDocument *document = openFile(QStringLiteral("a.txt"), "old");
    ASSERT_NE(document, nullptr);

    document->text = QStringLiteral("new");
    document->updateChangeCount(Document::changeDone);
    EXPECT_TRUE(save(document));
    EXPECT_EQ(readFile(path), QByteArray("new"));
    EXPECT_FALSE(document->isDocumentEdited());

    // An edit made while the bytes are written is not covered by that save.
    document->text = QStringLiteral("newer");
    document->updateChangeCount(Document::changeDone);
    bool done = false;
    document->saveDocumentWithCompletion([&](const auto &) { done = true; });
    // No turn of the event loop lies between the save call and this edit. The text stays "newer",
    // so the file comes out the same; only the change count moves on, and the document must still
    // be edited once the save has completed.
    document->updateChangeCount(Document::changeDone);
    ASSERT_TRUE(turnUntil([&] { return done; }));
    EXPECT_EQ(readFile(path), QByteArray("newer"));
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST_F(DocumentTest, ASubclassWritesThroughItsWriterOnTheSaveQueue) {
    const PlatformError own(QStringLiteral("Test"), 9, QStringLiteral("Cannot encode."),
                            QStringLiteral("Pick another."));
    // A FileError from the writer is wrapped: the document supplies the message, with its own name
    // and not the target's, and the file's reason becomes the suggestion. A PlatformError is
    // passed on unchanged.
    const struct {
        const char *name;
        std::optional<Document::WriteFailure> failure;
        std::optional<PlatformError> reported;
    } cases[] = {
        {"writer", std::nullopt, std::nullopt},
        {"failing write", FileError(QStringLiteral("x"), QStringLiteral("No space left on device")),
         PlatformError(PlatformError::platformDomain, PlatformError::fileWrite,
                       QStringLiteral("The document “Untitled” could not be saved."),
                       QStringLiteral("No space left on device"))},
        {"the document's own error", own, own},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        HookedDocument document;
        document.failure = row.failure;
        const QString target = folder.filePath(QStringLiteral("hooked.txt"));
        // The rows share one target. Removing what an earlier row wrote makes the empty result of
        // a failing row mean that this row wrote no data.
        QFile::remove(target);
        // The outer optional tells whether the completion has run, the inner one whether it
        // brought an error. A single optional could not tell a successful save from one still
        // under way.
        std::optional<std::optional<PlatformError>> result;
        document.saveToURL(QUrl::fromLocalFile(target), TextTestDocument::type,
                           Document::SaveOperation::saveTo,
                           [&](const std::optional<PlatformError> &error) { result = error; });
        ASSERT_TRUE(turnUntil([&] { return result.has_value(); }));
        EXPECT_EQ(document.attributesGiven, (QVariantMap{{QStringLiteral("code"), 7}}));
        EXPECT_TRUE(document.wroteOffMain);
        EXPECT_EQ(*result, row.reported);
        EXPECT_EQ(readFile(target), row.failure ? QByteArray() : QByteArray("data!"));
    }
}

TEST_F(DocumentTest, SavingOverAFileChangedByAnotherProgramAsksFirst) {
    TextTestDocument *document = openFile(QStringLiteral("b.txt"), "mine");
    ASSERT_NE(document, nullptr);
    document->updateChangeCount(Document::changeDone);
    // The document read the file with a date a minute old, and this write gives it a new one. The
    // first save follows without a turn of the event loop between, so it must notice the change by
    // itself and not through the watcher.
    writeFile(path, "theirs");

    // Cancel has to come first: it leaves "theirs" in the file, so the second round meets the same
    // conflict. After Save Anyway there would be none left.
    for (const char *answer : {"Cancel", "Save Anyway"}) {
        SCOPED_TRACE(answer);
        bool done = false;
        std::optional<PlatformError> error;
        document->saveToURL(document->fileURL(), document->fileType(), Document::SaveOperation::save,
                            [&](const std::optional<PlatformError> &e) {
                                error = e;
                                done = true;
                            });
        // The question is up as soon as saveToURL returns, before the event loop has turned.
        Alert *alert = onlyAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->buttonTitles(), (QStringList{"Save Anyway", "Cancel"}));
        alert->pressButton(int(alert->buttonTitles().indexOf(QString::fromUtf8(answer))));
        ASSERT_TRUE(turnUntil([&] { return done; }));
        const bool saved = QByteArray(answer) == "Save Anyway";
        EXPECT_EQ(!error, saved);
        EXPECT_EQ(readFile(path), saved ? QByteArray("mine") : QByteArray("theirs"));
    }
}

TEST_F(DocumentTest, AnUneditedDocumentReloadsWhenAnotherProgramChangesItsFile) {
    TextTestDocument *document = openFile(QStringLiteral("c.txt"), "first");
    ASSERT_NE(document, nullptr);
    // With no edits to lose, the new text simply replaces the old one. The document must end up
    // unedited, as a reload is not a change by the user.
    writeFile(path, "second");
    EXPECT_TRUE(turnUntil([&] { return document->text == QStringLiteral("second"); }));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_TRUE(Alert::presentedAlerts().empty());
}

TEST_F(DocumentTest, AnEditedDocumentAsksWhetherToRevertWhenItsFileChanges) {
    TextTestDocument *document = openFile(QStringLiteral("d.txt"), "first");
    ASSERT_NE(document, nullptr);
    document->text = QStringLiteral("edited");
    document->updateChangeCount(Document::changeDone);
    writeFile(path, "second");
    ASSERT_TRUE(turnUntil([] { return onlyAlert() != nullptr; }));
    EXPECT_EQ(onlyAlert()->buttonTitles(), (QStringList{"Keep Changes", "Revert"}));
    EXPECT_EQ(document->text, QStringLiteral("edited"));
    // Buttons are pressed by their place in buttonTitles: 0 is Keep Changes, 1 is Revert.
    onlyAlert()->pressButton(1);
    EXPECT_TRUE(turnUntil([&] { return document->text == QStringLiteral("second"); }));
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(DocumentTest, AnOutsideChangeToAnEditedFileIsNeverOverwrittenUnasked) {
    const QStringList keepOrRevert{"Keep Changes", "Revert"};
    // Runs 2 x 3 x 2 = 12 combinations. The empty answer stands for a question left open, where
    // the document is closed with the question still showing.
    for (const bool autosaves : {false, true})
        for (const QString &answer : {QStringLiteral("Keep Changes"), QStringLiteral("Revert"), QString()})
            for (const bool changedAgain : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "autosaves " << autosaves << ", answer " << answer.toStdString()
                             << ", changed again " << changedAgain);
                FakeClock clock;
                // Advancing past the delay makes an autosave due, waiting for the pool lets a
                // write finish, and the turns deliver its outcome to the main thread. In another
                // order, a check that the file is unchanged could pass merely because a write had
                // not happened yet.
                const auto autosaveTime = [&] {
                    clock.advance(Document::autosaveDelay + 1);
                    QThreadPool::globalInstance()->waitForDone();
                    pumpTurns(3);
                };
                TextTestDocument *document = openFile(QStringLiteral("c.txt"), "v1");
                ASSERT_NE(document, nullptr);
                document->autosaves = autosaves;
                document->text = QStringLiteral("v1A");
                document->updateChangeCount(Document::changeDone);
                // The dates move forward with each version: 60 seconds ago for "v1", 30 for "v2"
                // and 20 for "v3", so no two versions share one.
                replaceFile(path, "v2", 30);
                ASSERT_TRUE(turnUntil([] { return onlyAlert() != nullptr; }));
                EXPECT_EQ(onlyAlert()->buttonTitles(), keepOrRevert);
                if (changedAgain)
                    replaceFile(path, "v3", 20);
                const QByteArray latest = changedAgain ? "v3" : "v2";
                // Unanswered, the question holds autosave back, and a second change does not stack up.
                autosaveTime();
                EXPECT_EQ(readFile(path), latest);
                EXPECT_EQ(Alert::presentedAlerts().size(), 1u);
                if (answer.isEmpty()) {
                    document->close();
                    pumpTurns(3);
                    continue;
                }
                // The index comes from the title, so the press follows the order already checked
                // against the alert.
                onlyAlert()->pressButton(int(keepOrRevert.indexOf(answer)));
                if (answer == QStringLiteral("Revert")) {
                    EXPECT_TRUE(turnUntil([&] { return document->text == QString::fromUtf8(latest); }));
                    EXPECT_FALSE(document->isDocumentEdited());
                } else if (changedAgain) {
                    // The second change is asked about once the first question is answered.
                    ASSERT_TRUE(turnUntil([] { return onlyAlert() != nullptr; }));
                    EXPECT_EQ(onlyAlert()->buttonTitles(), keepOrRevert);
                    onlyAlert()->pressButton(0);
                }
                ASSERT_TRUE(turnUntil([] { return Alert::presentedAlerts().empty(); }));
                if (answer == QStringLiteral("Keep Changes")) {
                    // Kept edits are not autosaved over the other program's file; an explicit save
                    // asks, and once the user chose to overwrite, the file is the document's again.
                    autosaveTime();
                    EXPECT_EQ(readFile(path), latest);
                    EXPECT_TRUE(Alert::presentedAlerts().empty());
                    bool done = false;
                    document->saveDocumentWithCompletion(
                        [&](const std::optional<PlatformError> &) { done = true; });
                    // The explicit save asks another question than the watcher does: not which
                    // text to keep, but whether to overwrite.
                    ASSERT_NE(onlyAlert(), nullptr);
                    EXPECT_EQ(onlyAlert()->buttonTitles(), (QStringList{"Save Anyway", "Cancel"}));
                    onlyAlert()->pressButton(0);
                    ASSERT_TRUE(turnUntil([&] { return done; }));
                    EXPECT_EQ(readFile(path), QByteArray("v1A"));
                    document->text = QStringLiteral("v1AB");
                    document->updateChangeCount(Document::changeDone);
                    ASSERT_TRUE(save(document));
                    EXPECT_TRUE(Alert::presentedAlerts().empty());
                    EXPECT_EQ(readFile(path), QByteArray("v1AB"));
                }
                document->close();
                pumpTurns(3);
            }
}

TEST_F(DocumentTest, RevertingReadsOffTheMainThreadAndClearsOnlyOnceTheTextIsInPlace) {
    GatedDocument document;
    document.undoManager()->setGroupsByEvent(false);
    // Registering an undo is enough to mark the document as edited. It also leaves an entry on the
    // undo stack, whose removal is checked at the end.
    document.undoManager()->registerUndo(&document, [](Document *) {}); // an edit
    document.nextText = QStringLiteral("on disk");
    std::optional<std::optional<PlatformError>> result;
    // The file r.txt is not created in this test. GatedDocument ignores the URL and takes its text
    // from `nextText`, so only the course of the revert is tested.
    document.revertToContentsOfURL(QUrl::fromLocalFile(folder.filePath(QStringLiteral("r.txt"))),
                                   TextTestDocument::type,
                                   [&](const std::optional<PlatformError> &error) { result = error; });
    // With the gate shut, the main thread can turn freely and the document is as it was: the
    // revert has neither blocked it nor cleared the edited mark in advance.
    pumpTurns(2);
    EXPECT_EQ(document.text, QString());
    EXPECT_TRUE(document.isDocumentEdited());

    document.gates.back()->open();
    ASSERT_TRUE(turnUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, std::nullopt);
    EXPECT_TRUE(document.record->readOffMain);
    EXPECT_EQ(document.text, QStringLiteral("on disk"));
    // The record shows that the document was still edited and could still undo when the apply
    // began; the checks after it show both cleared. Clearing follows the new text, so edits stay
    // marked as long as the revert has not delivered.
    EXPECT_TRUE(document.record->editedWhenApplied);
    EXPECT_TRUE(document.record->couldUndoWhenApplied);
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_FALSE(document.undoManager()->canUndo());
}

TEST_F(DocumentTest, AReadThatLostItsDocumentOrWasOvertakenIsNotApplied) {
    const QUrl url = QUrl::fromLocalFile(folder.filePath(QStringLiteral("r.txt")));
    for (const char *what : {"closed", "destroyed", "overtaken"}) {
        SCOPED_TRACE(what);
        auto document = std::make_unique<GatedDocument>();
        // Taken before the document may be destroyed, so the counts can be read in that case too.
        // The gate of the first read is held separately for the same reason.
        const std::shared_ptr<GatedDocument::Record> record = document->record;
        int completions = 0;
        const auto revert = [&](const char *text) {
            document->nextText = QString::fromUtf8(text);
            document->revertToContentsOfURL(url, TextTestDocument::type,
                                            [&](const std::optional<PlatformError> &) { ++completions; });
        };
        revert("older");
        const std::shared_ptr<Gate> first = document->gates.back();
        if (what == std::string("closed"))
            document->close();
        else if (what == std::string("destroyed"))
            document.reset();
        else {
            // The newer read finishes while the older job still blocks its thread at the first
            // gate, so the two have to run on different workers. Its completion is the only one
            // counted so far.
            revert("newer");
            document->gates.back()->open();
            ASSERT_TRUE(turnUntil([&] { return completions == 1; }));
        }
        first->open();
        // The older job must have ended and its result had its turn on the main thread. Without
        // these two steps, a count of zero could just mean that the check came too early.
        QThreadPool::globalInstance()->waitForDone();
        pumpTurns(3);
        const bool overtaken = document && !document->isClosed();
        // When overtaken, the 1 in both counts belongs to the newer read. The older one is dropped
        // without an apply and without calling its completion, and the same holds for a read whose
        // document was closed or destroyed.
        EXPECT_EQ(record->applies, overtaken ? 1 : 0);
        EXPECT_EQ(completions, overtaken ? 1 : 0);
        if (overtaken) {
            EXPECT_EQ(document->text, QStringLiteral("newer"));
        }
    }
}

TEST_F(DocumentTest, EditsMadeWhileAChangedFileIsReReadTurnTheReadIntoTheQuestion) {
    path = folder.filePath(QStringLiteral("g.txt"));
    writeFile(path, "first", 60);
    GatedDocument document;
    // Ties the document to the file without reading it: `text` stays empty, and no gate exists
    // until the watcher starts a read of its own.
    document.setFileURL(QUrl::fromLocalFile(path));
    document.nextText = QStringLiteral("second");
    writeFile(path, "second");
    ASSERT_TRUE(turnUntil([&] { return !document.gates.empty(); }));
    // The edit falls between the start of the read and its apply. The read began on an unedited
    // document, so the decision to ask has to be made again when the result arrives.
    document.updateChangeCount(Document::changeDone);
    for (const auto &gate : document.gates)
        gate->open();
    ASSERT_TRUE(turnUntil([] { return onlyAlert() != nullptr; }));
    EXPECT_EQ(onlyAlert()->buttonTitles(), (QStringList{"Keep Changes", "Revert"}));
    // The text that was read is discarded, not applied and then asked about.
    EXPECT_EQ(document.record->applies, 0);
    EXPECT_TRUE(document.isDocumentEdited());
    onlyAlert()->pressButton(0);
}

TEST_F(DocumentTest, ASaveWhileTheFileIsReReadNeitherOverwritesUnaskedNorIsUndoneByTheRead) {
    // Another program changed the file: until its text is read, a save asks first.
    path = folder.filePath(QStringLiteral("h.txt"));
    writeFile(path, "first", 60);
    {
        // This document lives in a block of its own, so it and its watcher are gone before the
        // file is written for the second half.
        GatedDocument document;
        document.setFileURL(QUrl::fromLocalFile(path));
        document.nextText = QStringLiteral("theirs");
        writeFile(path, "theirs");
        ASSERT_TRUE(turnUntil([&] { return !document.gates.empty(); }));
        document.text = QStringLiteral("mine");
        document.updateChangeCount(Document::changeDone);
        bool done = false;
        document.saveToURL(document.fileURL(), TextTestDocument::type, Document::SaveOperation::save,
                           [&](const std::optional<PlatformError> &) { done = true; });
        // Asked at once, while the read of the other program's text still waits at its gate.
        Alert *alert = onlyAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->buttonTitles(), (QStringList{"Save Anyway", "Cancel"}));
        alert->pressButton(1);
        ASSERT_TRUE(turnUntil([&] { return done; }));
        EXPECT_EQ(readFile(path), QByteArray("theirs"));
        // Cancelling the save did not settle the conflict. The pending read now finishes on an
        // edited document and leads to the other question.
        for (const auto &gate : document.gates)
            gate->open();
        ASSERT_TRUE(turnUntil([] { return onlyAlert() != nullptr; })); // keep or revert, as for any edit
        onlyAlert()->pressButton(0);
    }
    // A revert is under way when the user saves: the file holds what was saved, and the revert's
    // older text is not put back over it.
    writeFile(path, "disk", 60);
    GatedDocument document;
    document.setFileURL(QUrl::fromLocalFile(path));
    document.nextText = QStringLiteral("disk");
    document.revertToContentsOfURL(document.fileURL(), TextTestDocument::type, {});
    // The job is made within the revert call itself, so exactly one read is under way before the
    // save starts.
    ASSERT_EQ(document.gates.size(), 1u);
    document.text = QStringLiteral("saved");
    document.updateChangeCount(Document::changeDone);
    bool done = false;
    document.saveToURL(document.fileURL(), TextTestDocument::type, Document::SaveOperation::save,
                       [&](const std::optional<PlatformError> &) { done = true; });
    ASSERT_TRUE(turnUntil([&] { return done; }));
    // Only now may the revert's job go on, after the save has completed. Its "disk" is older than
    // the "saved" in the file, and the zero applies below show that it was dropped.
    document.gates.back()->open();
    QThreadPool::globalInstance()->waitForDone();
    pumpTurns(3);
    EXPECT_EQ(readFile(path), QByteArray("saved"));
    EXPECT_EQ(document.text, QStringLiteral("saved"));
    EXPECT_EQ(document.record->applies, 0);
    EXPECT_FALSE(document.isDocumentEdited());
}

TEST_F(DocumentTest, AChangeMadeWhileTheFileIsReReadIsReadToo) {
    path = folder.filePath(QStringLiteral("k.txt"));
    writeFile(path, "first", 60);
    GatedDocument document;
    document.setFileURL(QUrl::fromLocalFile(path));
    document.nextText = QStringLiteral("theirs 1");
    writeFile(path, "theirs 1", 30);
    // `readOffMain` turns true only inside the running job, which by then holds its own copy of
    // "theirs 1". The new `nextText` can therefore reach the document only through a second read.
    ASSERT_TRUE(turnUntil([&] { return document.record->readOffMain.load(); })); // reading has begun
    document.nextText = QStringLiteral("theirs 2");
    writeFile(path, "theirs 2");
    // The gates are opened on each poll and not once, because the second read adds its gate later.
    // A single pass would leave that job waiting.
    ASSERT_TRUE(turnUntil([&] {
        for (const auto &gate : document.gates)
            gate->open();
        return document.text == QStringLiteral("theirs 2");
    }));
    EXPECT_FALSE(document.isDocumentEdited());
}

TEST_F(DocumentTest, ClosingADocumentWithAQuestionOpenTakesTheQuestionAlong) {
    TextTestDocument *document = openFile(QStringLiteral("f.txt"), "first");
    ASSERT_NE(document, nullptr);
    document->updateChangeCount(Document::changeDone);
    writeFile(path, "second");
    ASSERT_TRUE(turnUntil([] { return onlyAlert() != nullptr; }));
    // Here close() is called directly, without performClose and its question about unsaved
    // changes. The alert has to go although no button was pressed.
    document->close();
    pumpTurns(3);
    EXPECT_TRUE(Alert::presentedAlerts().empty());
    EXPECT_TRUE(controller().documents().empty());
}

TEST_F(DocumentTest, ADeletedFileLeavesTheDocumentEditedAndAMovedOneIsFollowed) {
    FakeClock clock;
    // The watcher gives an emptied path a moment before it decides; the clock lets it pass.
    const auto settled = [&clock](const std::function<bool()> &done) {
        // The clock is moved on each poll because the watcher starts its delay only once it has
        // noticed the change. A single advance made before that would pass unseen.
        return turnUntil([&] {
            clock.advance(FileWatcher::settleDelay);
            return done();
        });
    };
    TextTestDocument *moving = openFile(QStringLiteral("moving.txt"), "text");
    ASSERT_NE(moving, nullptr);
    const QString movedPath = folder.filePath(QStringLiteral("moved.txt"));
    ASSERT_TRUE(QFile::rename(path, movedPath));
    EXPECT_TRUE(settled([&] { return moving->fileURL() == QUrl::fromLocalFile(movedPath); }));
    EXPECT_EQ(moving->displayName(), QStringLiteral("moved.txt"));
    EXPECT_FALSE(moving->isDocumentEdited());

    QFile::remove(movedPath);
    EXPECT_TRUE(settled([&] { return moving->isDocumentEdited(); }));
    // The document keeps the URL of the deleted file and counts as edited, since its text is no
    // longer on disk.
    EXPECT_EQ(moving->fileURL(), QUrl::fromLocalFile(movedPath));
}

class CloseReviewTest : public DocumentTest {
protected:
    // Runs before each test body, so a test starts with an edited, untitled document and the
    // closing question already up. The question is then button 0 for Save, 1 for Cancel and 2 for
    // Don't Save.
    CloseReviewTest() {
        document = newDocument();
        document->text = QStringLiteral("unsaved");
        document->updateChangeCount(Document::changeDone);
        document->windowForSheet()->performClose(nullptr);
    }
    TextTestDocument *document = nullptr;
};

TEST_F(CloseReviewTest, ClosingAnEditedDocumentAsksSaveCancelOrDontSave) {
    Alert *alert = onlyAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->messageText(),
              QStringLiteral("Do you want to save the changes made to the document “Untitled”?"));
    EXPECT_EQ(alert->buttonTitles(), (QStringList{"Save", "Cancel", "Don’t Save"}));
    EXPECT_EQ(document->windowForSheet()->attachedSheet() != nullptr, true);
    // The question shows whole, on one line, and so does the sheet's title.
    auto *question = document->windowForSheet()->attachedSheet()->widget()->findChild<QLabel *>();
    ASSERT_NE(question, nullptr);
    // A label at least as wide as its text in its own font needs neither to wrap nor to cut it.
    EXPECT_GE(question->width(), QFontMetrics(question->font()).horizontalAdvance(question->text()));

    alert->pressButton(1); // Cancel
    EXPECT_EQ(controller().documents(), std::vector<Document *>{document});
    EXPECT_TRUE(document->windowForSheet()->isVisible());

    // Cancel must leave the window able to ask again; the second round starts from the same state
    // as the first.
    document->windowForSheet()->performClose(nullptr);
    ASSERT_NE(onlyAlert(), nullptr);
    onlyAlert()->pressButton(2); // Don't Save
    // Checked without turning the event loop: Don't Save has no write to wait for, so the document
    // is gone when the press returns.
    EXPECT_TRUE(controller().documents().empty());
}

TEST_F(CloseReviewTest, SaveRunsTheSavePanelForAnUntitledDocumentThenCloses) {
    ASSERT_NE(onlyAlert(), nullptr);
    onlyAlert()->pressButton(0);
    const auto panels = SavePanel::presentedPanels();
    ASSERT_EQ(panels.size(), 1u);
    // The panel proposes the display name with the extension of the document's type.
    EXPECT_EQ(panels.front()->nameFieldStringValue(), QStringLiteral("Untitled.txt"));
    const QString path = folder.filePath(QStringLiteral("saved.txt"));
    panels.front()->finish(QUrl::fromLocalFile(path));
    // The document closes only after its write, which takes turns of the event loop. An empty list
    // therefore means that the file can be read below.
    ASSERT_TRUE(turnUntil([&] { return controller().documents().empty(); }));
    EXPECT_EQ(readFile(path), QByteArray("unsaved"));
}

TEST_F(CloseReviewTest, CancellingTheSavePanelKeepsTheDocument) {
    onlyAlert()->pressButton(0);
    ASSERT_EQ(SavePanel::presentedPanels().size(), 1u);
    // An empty URL stands for a cancelled panel. The cancellation ends the whole close, so the
    // document stays open and edited.
    SavePanel::presentedPanels().front()->finish(QUrl());
    pumpTurns(2);
    EXPECT_EQ(controller().documents(), std::vector<Document *>{document});
    EXPECT_TRUE(document->isDocumentEdited());
}

// Another program's write that the file's modification date does not show: one in the same second
// on a file system of whole-second times (here every time falls in one tick), or one that puts
// the old date back. The autosave writes nothing, and the change is asked about; no autosave
// writes while that question is open, nor after it is answered with Keep Changes.
TEST_F(DocumentTest, AnAutosaveNeverWritesOverAChangeTheModificationDateDoesNotShow) {
    for (const bool coarse : {true, false}) {
        SCOPED_TRACE(coarse ? "whole-second times, written in the same second" : "the old date put back");
        FakeClock clock;
        // The coarse value is about 4.6e18, more than the nanoseconds from 1970 until now, so
        // present times fall in the first tick even at that unit. It is set before the file is
        // opened, so the whole round runs under it. The setting is static and outlives the
        // document, which is why the round ends by setting it back to 1.
        FileIdentity::setTimeResolution(coarse ? std::numeric_limits<qint64>::max() / 2 : 1);
        TextTestDocument *document = openFile(QStringLiteral("shared.txt"), "aaaa");
        ASSERT_NE(document, nullptr);
        document->autosaves = true;
        document->text = QStringLiteral("mine");
        document->updateChangeCount(Document::changeDone);

        // Rewritten in place, to the same size.
        struct stat before {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
        // Opened without O_TRUNC and not replaced by rename, so the file keeps its inode. Four
        // bytes written over four at offset 0 keep its size too.
        const int other = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(other, 0);
        ASSERT_EQ(::pwrite(other, "BBBB", 4, 0), 4);
        // futimens takes the access time first and the modification time second. It has to follow
        // the write, which would otherwise move the date again. The status change time cannot be
        // put back this way: setting the others updates it.
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::futimens(other, times), 0);
        ::close(other);

        const auto autosaveTime = [&] {
            clock.advance(Document::autosaveDelay + 1);
            QThreadPool::globalInstance()->waitForDone();
            pumpTurns(3);
        };
        autosaveTime();
        ASSERT_TRUE(turnUntil([] { return onlyAlert() != nullptr; }));
        EXPECT_EQ(onlyAlert()->messageText(),
                  QStringLiteral("The file for “shared.txt” has been changed by another application."));
        EXPECT_EQ(readFile(path), QByteArray("BBBB"));

        // More typing must not get an autosave past the open question, so the next round of the
        // delay is run with the alert still showing.
        document->text = QStringLiteral("mine, typed on");
        document->updateChangeCount(Document::changeDone);
        autosaveTime();
        EXPECT_EQ(readFile(path), QByteArray("BBBB"));
        onlyAlert()->pressButton(0); // Keep Changes
        document->updateChangeCount(Document::changeDone);
        autosaveTime();
        EXPECT_EQ(readFile(path), QByteArray("BBBB"));
        // The price of not writing is that the edits stay unsaved, and the document has to go on
        // saying so.
        EXPECT_TRUE(document->isDocumentEdited());
        FileIdentity::setTimeResolution(1);
        document->close();
        pumpTurns(3);
    }
}

TEST_F(DocumentTest, AFileTheUserMayNotWriteIsMarkedNeverAutosavedAndSavedOnlyElsewhere) {
    FakeClock clock;
    path = folder.filePath(QStringLiteral("locked.txt"));
    writeFile(path, "old", 60);
    // Made after writeFile, which needs to write the file itself, and before the open, so the
    // document finds the file already locked.
    const Unwritable locked(path);
    if (!locked)
        GTEST_SKIP() << "cannot make a file this user may not write (as root that needs an immutable file)";
    TextTestDocument *document = open(path);
    ASSERT_NE(document, nullptr);
    document->autosaves = true;
    EXPECT_TRUE(document->isFileReadOnly());
    EXPECT_EQ(document->windowForSheet()->title(), QStringLiteral("locked.txt (read-only)"));

    document->text = QStringLiteral("mine");
    document->updateChangeCount(Document::changeDone);
    clock.advance(Document::autosaveDelay + 1);
    QThreadPool::globalInstance()->waitForDone();
    pumpTurns(3);
    EXPECT_EQ(readFile(path), QByteArray("old"));
    // The due autosave left the file alone and must not have cleared the edited mark.
    EXPECT_TRUE(document->isDocumentEdited());

    // Saving explains and offers Save As…, which saves elsewhere.
    std::optional<PlatformError> error;
    bool done = false;
    // Shared by both saves below, so `done` is reset between them. `error` needs no reset, as the
    // completion overwrites it.
    const auto saved = [&](const std::optional<PlatformError> &e) {
        error = e;
        done = true;
    };
    document->saveDocumentWithCompletion(saved);
    ASSERT_NE(onlyAlert(), nullptr);
    EXPECT_EQ(onlyAlert()->messageText(), QStringLiteral("The document “locked.txt” is read-only."));
    EXPECT_EQ(onlyAlert()->buttonTitles(), (QStringList{"Save As…", "Cancel"}));
    onlyAlert()->pressButton(1);
    ASSERT_TRUE(turnUntil([&] { return done; }));
    // Cancelling still completes the save, with an error marked as the user's own cancellation, so
    // a caller can tell it from a success and from a failed write.
    EXPECT_TRUE(error && error->isUserCancelled());

    done = false;
    document->saveDocumentWithCompletion(saved);
    ASSERT_NE(onlyAlert(), nullptr);
    onlyAlert()->pressButton(0);
    const auto panels = SavePanel::presentedPanels();
    ASSERT_EQ(panels.size(), 1u);
    const QString elsewhere = folder.filePath(QStringLiteral("mine.txt"));
    panels.front()->finish(QUrl::fromLocalFile(elsewhere));
    ASSERT_TRUE(turnUntil([&] { return done; }));
    EXPECT_FALSE(error);
    EXPECT_EQ(readFile(elsewhere), QByteArray("mine"));
    EXPECT_EQ(readFile(path), QByteArray("old"));
    // Being read-only belonged to the old file. After saving elsewhere the document goes with
    // mine.txt, so both the mark and the title's suffix are gone, while the locked file keeps
    // "old".
    EXPECT_FALSE(document->isFileReadOnly());
    EXPECT_EQ(document->windowForSheet()->title(), QStringLiteral("mine.txt"));
}

// An autosave that cannot write says so in the window's title, tries again at each later
// autosave, and the mark goes once a save in place (either kind) writes the file.
TEST_F(DocumentTest, AnAutosaveThatCannotWriteShowsThePauseUntilASaveInPlaceWrites) {
    for (const bool explicitSave : {false, true}) {
        SCOPED_TRACE(explicitSave ? "resumed by a save" : "resumed by a later autosave");
        FakeClock clock;
        const auto autosaveTime = [&] {
            clock.advance(Document::autosaveDelay + 1);
            QThreadPool::globalInstance()->waitForDone();
            pumpTurns(3);
        };
        const auto edit = [](TextTestDocument *document, const QString &text) {
            document->text = text;
            document->updateChangeCount(Document::changeDone);
        };
        TextTestDocument *document = openFile(QStringLiteral("paused.txt"), "one");
        ASSERT_NE(document, nullptr);
        document->autosaves = true;
        // Makes the document's writes fail until the value is reset further down, which stands for
        // a full disk that gets space again.
        document->writeFailure = FileError(path, QStringLiteral("No space left on device"));
        edit(document, QStringLiteral("two"));
        autosaveTime();
        ASSERT_TRUE(turnUntil([&] { return document->isAutosavePaused(); }));
        EXPECT_EQ(document->windowForSheet()->title(), QStringLiteral("paused.txt (autosave paused)"));
        EXPECT_TRUE(document->isDocumentEdited());
        // An autosave was not asked for by the user, so its failure shows in the title only and
        // raises no alert.
        EXPECT_TRUE(Alert::presentedAlerts().empty());

        edit(document, QStringLiteral("three"));
        autosaveTime();
        // One failure for "two" and one for "three": a paused autosave still tries again after the
        // next edit.
        EXPECT_TRUE(turnUntil([&] { return document->failedWrites == 2; }));
        pumpTurns(3);
        EXPECT_TRUE(document->isAutosavePaused());
        EXPECT_EQ(readFile(path), QByteArray("one"));

        document->writeFailure.reset();
        edit(document, QStringLiteral("four"));
        if (explicitSave)
            EXPECT_TRUE(save(document));
        else
            autosaveTime();
        // The autosave route returns before its result is certain to be in, so the clean state is
        // waited for. The text written is the latest, "four", and the two versions that failed are
        // not written afterwards.
        EXPECT_TRUE(turnUntil([&] { return !document->isDocumentEdited(); }));
        EXPECT_EQ(readFile(path), QByteArray("four"));
        EXPECT_FALSE(document->isAutosavePaused());
        EXPECT_EQ(document->windowForSheet()->title(), QStringLiteral("paused.txt"));
        document->close();
        pumpTurns(2);
    }
}

TEST_F(DocumentTest, AnAutosavingDocumentIsWrittenSoonAfterEachChangeAndWhenClosedWithoutAsking) {
    FakeClock clock;
    TextTestDocument *document = openFile(QStringLiteral("auto.txt"), "one");
    ASSERT_NE(document, nullptr);
    document->autosaves = true;

    document->text = QStringLiteral("two");
    document->updateChangeCount(Document::changeDone);
    clock.advance(Document::autosaveDelay / 2);
    document->text = QStringLiteral("three");
    // Typing on does not put the write off: it comes the delay after the first change, with all.
    document->updateChangeCount(Document::changeDone);
    pumpTurns(2);
    EXPECT_EQ(readFile(path), QByteArray("one"));
    // Together with the first half this makes the delay plus 0.01 since the first change, but only
    // half the delay plus 0.01 since the second. Were the delay restarted by each change, the file
    // would still hold "one" here.
    clock.advance(Document::autosaveDelay / 2 + 0.01);
    ASSERT_TRUE(turnUntil([&] { return !document->isDocumentEdited(); }));
    EXPECT_EQ(readFile(path), QByteArray("three"));

    document->text = QStringLiteral("four");
    document->updateChangeCount(Document::changeDone);
    // The edit is still waiting for its autosave when the window is closed. Closing has to write
    // it first, so the list of documents empties only after some turns.
    document->windowForSheet()->performClose(nullptr);
    EXPECT_TRUE(Alert::presentedAlerts().empty());
    ASSERT_TRUE(turnUntil([&] { return controller().documents().empty(); }));
    EXPECT_EQ(readFile(path), QByteArray("four"));
}

// With autosave off the file is written only when saved: a crash must not lose the edits, so
// they are kept in a draft until the document is saved or reverted.
TEST_F(DocumentTest, AFileNotAutosavedKeepsItsEditsInADraftUntilSavedOrReverted) {
    FakeClock clock;
    TextTestDocument *document = openFile(QStringLiteral("manual.txt"), "on disk");
    ASSERT_NE(document, nullptr);
    // Makes an edit, lets the delay pass and returns the path of the draft, or an empty string
    // when there is none, as an empty URL has no local file.
    const auto edit = [&](const QString &text) {
        document->text = text;
        document->updateChangeCount(Document::changeDone);
        clock.advance(Document::autosaveDelay + 0.1);
        QThreadPool::globalInstance()->waitForDone();
        pumpTurns(3);
        return document->autosavedContentsFileURL().toLocalFile();
    };
    const QString draft = edit(QStringLiteral("typed"));
    ASSERT_FALSE(draft.isEmpty());
    EXPECT_TRUE(turnUntil([&] { return readFile(draft) == "typed"; }));
    // The draft is a separate file: the edits are on disk, but the user's file still holds what
    // was last saved.
    EXPECT_EQ(readFile(path), QByteArray("on disk"));

    ASSERT_TRUE(save(document));
    EXPECT_EQ(readFile(path), QByteArray("typed"));
    // The document lets go of the draft by the time the save completes, while the file itself may
    // be removed a little later, hence the wait below.
    EXPECT_TRUE(document->autosavedContentsFileURL().isEmpty());
    EXPECT_TRUE(turnUntil([&] { return !QFileInfo::exists(draft); }));

    const QString next = edit(QStringLiteral("typed again"));
    ASSERT_FALSE(next.isEmpty());
    bool reverted = false;
    // Reverting gives up the edits, so their draft has to go just as after a save; otherwise
    // discarded text would stay behind as if it were still wanted.
    document->revertToContentsOfURL(document->fileURL(), TextTestDocument::type,
                                    [&](const std::optional<PlatformError> &) { reverted = true; });
    ASSERT_TRUE(turnUntil([&] { return reverted; }));
    EXPECT_TRUE(document->autosavedContentsFileURL().isEmpty());
    EXPECT_TRUE(turnUntil([&] { return !QFileInfo::exists(next); }));
}

} // namespace

TEST_F(DocumentTest, AReadInStepsShowsItsWindowFirstThenHoldsSavesAndLaterOpensUntilItsTextIsIn) {
    if (!controller().documentType(SteppedDocument::type))
        controller().registerDocumentType({SteppedDocument::type, {QStringLiteral("stepped")}, {}, [] {
                                               return std::make_unique<SteppedDocument>();
                                           }});
    FakeClock clock;
    // A fresh gate is set before the open, since the job takes its copy when it is made. One left
    // from an earlier run would already be open and let the read through.
    SteppedDocument::gate = std::make_shared<Gate>();
    const QString path = folder.filePath(QStringLiteral("large.stepped"));
    writeFile(path, "on disk");
    std::vector<std::pair<Document *, bool>> opens;
    const auto opened = [&](Document *document, bool wasOpen, const std::optional<PlatformError> &error) {
        EXPECT_FALSE(error.has_value());
        opens.emplace_back(document, wasOpen);
    };
    controller().openDocumentWithContentsOfURL(QUrl::fromLocalFile(path), true, opened);
    // No turn of the event loop has passed since the open, yet the controller already knows the
    // document and its window is up. The checked cast gives null if the file opened as another
    // type.
    auto *document = dynamic_cast<SteppedDocument *>(controller().documentForURL(QUrl::fromLocalFile(path)));
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->windowForSheet(), nullptr);
    EXPECT_TRUE(document->windowForSheet()->isVisible());
    EXPECT_TRUE(document->isReading());
    ASSERT_TRUE(turnUntil([&] { return document->text == QStringLiteral("first"); }));
    // A file counts as recent only when its read has finished, so one that fails halfway would not
    // be listed by then.
    EXPECT_FALSE(controller().recentDocumentURLs().contains(QUrl::fromLocalFile(path)));
    // Another open of the file waits with the first.
    controller().openDocumentWithContentsOfURL(QUrl::fromLocalFile(path), true, opened);

    bool saved = false;
    // Written now, the save would put the bare "first" over the whole file. It has to wait for the
    // rest, and its completion waits with it.
    document->saveDocumentWithCompletion([&](const std::optional<PlatformError> &error) {
        EXPECT_FALSE(error.has_value());
        saved = true;
    });
    pumpTurns(3);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(opens.empty());
    // Only a read that lasts shows its progress.
    EXPECT_FALSE(document->windowForSheet()->progress().has_value());
    // Moves the clock to the point where a read counts as lasting; before that, the window showed
    // no progress although the read was under way.
    clock.advance(Document::readProgressDelay);
    pumpTurns(2);
    EXPECT_TRUE(document->windowForSheet()->progress().has_value());

    SteppedDocument::gate->open();
    // Opening the gate releases all that was held: the rest of the text, both opens and the save.
    ASSERT_TRUE(turnUntil([&] { return saved && opens.size() == 2; }));
    EXPECT_EQ(document->text, QStringLiteral("first rest"));
    EXPECT_FALSE(document->isReading());
    EXPECT_FALSE(document->windowForSheet()->progress().has_value());
    // The file held "on disk" before, so this text can only come from the held save, and only from
    // one that ran after the last part was in.
    EXPECT_EQ(readFile(path), QByteArray("first rest"));
    EXPECT_TRUE(controller().recentDocumentURLs().contains(QUrl::fromLocalFile(path)));
    using Open = std::pair<Document *, bool>;
    // The completions come in the order of the calls. The first caller counts as the one who
    // opened the document, the second is told that it was open already, though it too had to wait
    // for the read.
    EXPECT_EQ(opens[0], Open(document, false));
    EXPECT_EQ(opens[1], Open(document, true));
}

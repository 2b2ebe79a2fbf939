#pragma once

#include "platform/files/FileError.h"
#include "platform/ui/FileWatcher.h"
#include "platform/ui/PlatformError.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class DraftFile;
class OperationQueue;
class PrintOperation;
class SavePanel;
class UndoManager;
class Window;
class WindowController;

// One open document: its file, type and name, its undo manager and change count, its window
// controllers, reading, saving (serialised per document, written through the safe-save layer off
// the main thread), autosaving in place, the close review, and noticing other programs' changes
// to its file. Subclasses override the read and write hooks and makeWindowControllers.
class Document : public QObject {
    Q_OBJECT

public:
    // The values are those of the platform's change kinds.
    enum ChangeType {
        changeDone = 0,
        changeUndone = 1,
        changeCleared = 2,
        changeReadOtherContents = 3,
        changeAutosaved = 4,
        changeRedone = 5,
        changeDiscardable = 256,
    };
    enum class SaveOperation { save, saveAs, saveTo, autosaveInPlace };
    using Completion = std::function<void(const std::optional<PlatformError> &)>;
    // Why a save's write failed: the file could not be written (reported as the document that could
    // not be saved, with the reason), or the document's own error (reported as it is).
    using WriteFailure = std::variant<FileError, PlatformError>;
    // Writes a save's bytes on the save queue; answers nothing on success.
    using Writer = std::function<std::optional<WriteFailure>()>;

    explicit Document(QObject *parent = nullptr);
    ~Document() override;

    QUrl fileURL() const { return m_fileURL; }
    virtual void setFileURL(const QUrl &url);
    QString fileType() const { return m_fileType; }
    void setFileType(const QString &type) { m_fileType = type; }
    // The date of the file as last read or saved by this document.
    QDateTime fileModificationDate() const;
    // The file exists and this user may not write it: the window's title says so, autosave
    // leaves it alone, and saving explains and offers Save As… instead.
    bool isFileReadOnly() const { return m_fileReadOnly; }
    // The last autosave could not write the file: the window's title says so until a save in
    // place succeeds. Each later autosave tries again.
    bool isAutosavePaused() const { return m_autosavePaused; }

    // The file's name, or "Untitled", "Untitled 2", ... for a document without a file.
    QString displayName() const;
    int untitledNumber() const noexcept { return m_untitledNumber; }
    void setUntitledNumber(int number) { m_untitledNumber = number; }

    UndoManager *undoManager() const { return m_undoManager.get(); }
    // Done and redone add a change, undone takes one back, cleared and autosaved mark the
    // current state as saved. The undo manager's steps arrive here.
    virtual void updateChangeCount(ChangeType change);
    bool isDocumentEdited() const;

    std::vector<WindowController *> windowControllers() const;
    // The document owns its window controllers.
    void addWindowController(std::unique_ptr<WindowController> controller);
    void removeWindowController(WindowController *controller);
    // The default makes one plain window controller.
    virtual void makeWindowControllers();
    void showWindows();
    // The window of the first window controller, where sheets go.
    Window *windowForSheet() const;

    // Reading comes in two halves. The job runs on a worker when canConcurrentlyReadDocumentsOfType
    // answers true (else on the main thread) and never touches a document: it takes what it needs
    // from readJobForURL's copies and yields the apply, which puts the result into the document on
    // the main thread, or answers false with `error`. An apply is only given the document whose
    // readJobForURL made it.
    using ReadApply = std::function<bool(Document &document, PlatformError *error)>;
    // A read in steps: given a `step`, the job may hand it applies as it goes, each put into the
    // document on the main thread, in order, before the job's own apply. `step` answers false once
    // the read is no longer wanted (its document closed): the job then stops. Without one (empty),
    // the job yields everything in its own apply.
    using ReadStep = std::function<bool(ReadApply apply)>;
    using ReadJob = std::function<ReadApply(const ReadStep &step)>;
    virtual bool canConcurrentlyReadDocumentsOfType(const QString &type) const;
    // Made on the main thread. The default job reads the whole file; its apply hands the bytes to
    // readFromData.
    virtual ReadJob readJobForURL(const QUrl &url, const QString &type) const;
    virtual bool readFromData(const QByteArray &data, const QString &type, PlatformError *error);
    // An apply that fails with `error`.
    static ReadApply readFailure(const PlatformError &error);
    // Runs `job` on a worker when `concurrently`, else at once, and gives its apply to `then` on
    // the main thread (at once too when not `concurrently`), with the version of the file at `path`
    // as it was just before the job read it. A job that throws yields an apply that fails. The job
    // gets `step` (none: the job reads all at once).
    static void runReadJob(ReadJob job, const QString &path, bool concurrently,
                           std::function<void(const ReadApply &, const FileVersion &)> then,
                           const ReadStep &step = {});
    // Puts a read's result into this document; an exception there fails the read with `error`
    // (naming the file at `path`) instead of leaving it.
    bool applyRead(const ReadApply &apply, const QString &path, PlatformError *error);
    // The version of the file the document's text was read from: a change made since is reported.
    void noteReadVersion(const FileVersion &version);
    // Both halves of a read at once, on the main thread.
    bool readFromURL(const QUrl &url, const QString &type, PlatformError *error);
    // Whether a read of `url` goes in steps, so that its document and window can be shown before
    // the text is all in; the default: never.
    virtual bool readsInSteps(const QUrl &url, const QString &type) const;
    // Reads `url` in steps: `completion` runs on the main thread once the last apply is in (or the
    // read failed); closing the document first stops the read, and it gets the cancel error.
    void readInSteps(const QUrl &url, const QString &type, Completion completion);
    // From readInSteps until its completion: saves and re-reads wait for the whole text, then run.
    bool isReading() const noexcept { return m_reading; }
    // How much of a read in steps is in (0 to 1), shown on the document's windows when the read
    // takes long; set by the read's applies.
    void setReadProgress(double fraction);
    // How long a read in steps goes before its windows show its progress, in seconds.
    static constexpr double readProgressDelay = 0.3;

Q_SIGNALS:
    // A read in steps has put all of its text in (or failed).
    void readingDidFinish();

public:
    // Writing. The bytes of the document, on the calling thread; the default writerForSave asks
    // for them on the main thread.
    virtual std::optional<QByteArray> dataOfType(const QString &type, PlatformError *error);
    // The attributes to set on the written file; none (with `error`) when they cannot be told.
    // Asked on the main thread before each write; the default answers an empty dictionary.
    virtual std::optional<QVariantMap> fileAttributesToWriteToURL(const QUrl &url, const QString &type,
                                                                  SaveOperation operation,
                                                                  const QUrl &originalContentsURL,
                                                                  PlatformError *error);
    // Made on the main thread at the start of each save (and autosave) with everything the write
    // needs, run on the document's save queue (one write at a time); none, with `error`, when the
    // document cannot be saved. It is on every save's path: take values and snapshots here and
    // leave work proportional to the document to the writer. The default takes dataOfType here,
    // replaces the file through the safe-save layer and leaves the attributes aside: the file keeps
    // its own mode, owner and extended attributes.
    virtual Writer writerForSave(const QString &path, const QString &type, SaveOperation operation,
                                 const QVariantMap &attributes, PlatformError *error);
    virtual void saveToURL(const QUrl &url, const QString &type, SaveOperation operation,
                           Completion completion);
    virtual bool autosavesInPlace() const;
    // The extension a save panel proposes; the default is the type's first registered one.
    virtual std::optional<QString> fileNameExtensionForType(const QString &type,
                                                            SaveOperation operation) const;
    // Set the panel up; false stops the save.
    virtual bool prepareSavePanel(SavePanel &panel);
    // Save in place, or through the save panel for a document without a file.
    void saveDocumentWithCompletion(Completion completion);
    // Writes an edited document with a file in place when autosavesInPlace; else nothing.
    void autosaveWithCompletion(Completion completion);
    // Seconds from the first change not yet written to the autosave in place, or the draft, that
    // writes it (and every change made until then).
    static constexpr double autosaveDelay = 1.0;
    // Writes now what a crash would lose, without asking anything, as the process is to end: the
    // autosave of an edited document that autosaves in place, else its draft (or, when no draft
    // can be kept, its text with keepUnsavedContents). Returns once the writes are done.
    void writeUnsavedChanges();

    // Drafts: an edited document whose text is not written to a file (it has none yet, or
    // autosave in place is off or waiting) keeps its text in a draft (written within the autosave
    // delay: only this user can read it) until it is saved, reverted or closed, so that a crash
    // does not lose it.
    // The bytes of a draft, made on the save queue from what draftData took.
    using DraftData = std::function<std::optional<QByteArray>()>;
    // What the draft keeps, taken on the main thread; none, with `error`, when it cannot be
    // kept. The default takes dataOfType at once.
    virtual DraftData draftData(PlatformError *error);
    // Reads a draft back; the default reads it as the document's own file.
    virtual ReadJob readJobForDraft(const QString &path, const QString &type) const;
    // The file of the document's draft; empty when it has none.
    QUrl autosavedContentsFileURL() const;
    // The text was read from `draft`, which a crashed run left: the document counts as edited
    // and keeps the draft as its own.
    void setDraft(std::shared_ptr<DraftFile> draft);

    Q_INVOKABLE void saveDocument(QObject *sender);
    Q_INVOKABLE void saveDocumentAs(QObject *sender);
    Q_INVOKABLE void saveDocumentTo(QObject *sender);
    Q_INVOKABLE void revertDocumentToSaved(QObject *sender);

    // Printing: the operation for the document's pages (none by default: nothing to print), run
    // with its print panel on the document's window.
    virtual std::unique_ptr<PrintOperation> printOperationWithSettings(const QVariantMap &settings,
                                                                       PlatformError *error);
    Q_INVOKABLE void printDocument(QObject *sender);

    // Closing. canClose asks "Save / Cancel / Don't Save" for an edited document (an autosaving
    // one with a file is saved instead, as a save the user asked for: it goes ahead where an
    // autosave would wait) and answers whether the document may close. When that
    // save fails it asks "Save As… / Cancel / Don't Save" (the save panel, where the document may
    // offer what would let it save), so that no edit keeps a document from closing. Don't Save
    // there keeps the text (keepUnsavedContents); when that fails, the error is asked about
    // ("Cancel / Don't Save") before the text goes.
    void canClose(std::function<void(bool)> completion);
    // Keeps the text of a document closed with Don't Save after its save failed, where the user
    // can find it again; the default keeps nothing. False, with `error`, when it could not.
    virtual bool keepUnsavedContents(PlatformError *error);
    // Asked when a window controller's window is to close; closes the document (when it is its
    // last window) once it may. The completion, if any, gets whether the window closed.
    void shouldCloseWindowController(WindowController *controller, std::function<void(bool)> completion);
    // Closes the windows and leaves the document controller, which releases the document.
    virtual void close();
    bool isClosed() const noexcept { return m_closed; }

    // As a sheet on the document's window.
    void presentError(const PlatformError &error, std::function<void()> done = {});

    // Re-reads the file (off the main thread when the type reads concurrently), puts its contents
    // in place, and only then clears the undo history and counts the state as saved. The
    // completion is not called when the document closed or a newer re-read started meanwhile.
    void revertToContentsOfURL(const QUrl &url, const QString &type, Completion completion);

private:
    // A question as a sheet on the document's window. `answer` gets the index of the button
    // pressed, or -1 when the alert went away unanswered (its window closed).
    void ask(const QString &message, const QString &informative, const QStringList &buttons,
             std::function<void(int)> answer);
    // Presents the error (if any) on the document's window, then calls `then`.
    Completion presentingErrors(Completion then = {});
    // Calls `completion` with true once saved, false when cancelled; a failure goes to the
    // failed-save review.
    Completion closingAfterSave(std::function<void(bool)> completion);
    void reviewFailedSave(const PlatformError &error, std::function<void(bool)> completion);
    void changeCountDidChange();
    void scheduleAutosave();
    // The autosave or draft of the changes made so far, now or once the write under way is done.
    void autosaveNow();
    // Called as each write ends: runs the autosave that waited for it.
    void writeDidFinish();
    // Writes the draft of an edited document on the save queue; an unedited one needs none.
    // Whether a draft is being written.
    bool autosaveDraft();
    void discardDraft();
    // Autosave writes only over the version of the file the text came from (or the user chose to
    // overwrite): never over another program's change nobody has looked at.
    bool mayAutosaveInPlace() const;
    // Looks again whether the file may be written, and retitles the windows when that changed.
    void updateFileReadOnly();
    void setAutosavePaused(bool paused);
    void synchronizeWindowTitles();
    // `token` is the change count the writer's contents belong to.
    void writeData(const QUrl &url, const QString &type, SaveOperation operation, qint64 token, Writer writer,
                   Completion completion);
    void runSavePanel(SaveOperation operation, Completion completion);
    void fileChangedOnDisk();
    // The re-read behind revertToContentsOfURL. `forChangeOnDisk`: the user's edits or save made
    // during the read come after the other program's change, so its result is not applied; an
    // edited document is asked about the change instead.
    void reread(const QUrl &url, const QString &type, bool forChangeOnDisk, Completion completion);
    void fileDeletedOnDisk();
    // While a read in steps goes on, keeps `action` for when the text is all in and answers true;
    // `completion` gets the cancel error instead when the document closes first.
    bool waitsForReading(const Completion &completion, std::function<void()> action);
    void finishReading();
    // The applies of a read in steps, put in place one per turn.
    void queueReadApply(std::function<void()> apply);
    void applyQueuedRead();
    void showReadProgress();

    QUrl m_fileURL;
    QString m_fileType;
    int m_untitledNumber = 1;
    std::unique_ptr<UndoManager> m_undoManager;
    qint64 m_changeCount = 0;
    qint64 m_savedChangeCount = 0;
    bool m_fileMissing = false;
    bool m_fileReadOnly = false;
    bool m_autosavePaused = false;
    std::vector<std::unique_ptr<WindowController>> m_windowControllers;
    std::unique_ptr<OperationQueue> m_saveQueue;
    std::unique_ptr<FileWatcher> m_watcher;
    std::shared_ptr<DraftFile> m_draft;
    int m_savesInFlight = 0;
    quint64 m_autosaveGeneration = 0;
    bool m_autosaveScheduled = false;
    bool m_autosaveAfterWrite = false;
    int m_draftWritesInFlight = 0;
    bool m_closed = false;
    bool m_askingAboutDisk = false;
    // Another change came while the question about one was open: asked about once it closes.
    bool m_changedWhileAsking = false;
    // Counts re-reads, so that only the latest one is applied; a save makes those under way stale.
    quint64 m_readGeneration = 0;
    // Set while the file another program changed is being re-read: the file on disk is then
    // newer than the text, so a save asks first.
    bool m_rereadingOutsideChange = false;
    bool m_reading = false;
    // Set when the document closes during a read in steps; read by the read's worker.
    std::shared_ptr<std::atomic<bool>> m_readAbandoned;
    std::vector<std::function<void(bool run)>> m_afterReading;
    Completion m_readCompletion;
    std::deque<std::function<void()>> m_readApplies;
    double m_readProgress = 0;
    bool m_showsReadProgress = false;
};

/*
 * Keeps a document's contents, file and windows in step. Edits move a change counter, and the
 * document is edited while that differs from the count last saved. Reading is split into a job,
 * which may run on another thread, and an apply that puts the result into the document on the main
 * thread. Saving takes a snapshot as a writer, runs it on the save queue and settles the state in
 * the completion. Autosaves go to the file when that is allowed, else to a draft. Generation
 * counters and in-flight counts keep late results and the document's own writes from being
 * misread.
 */
#include "platform/ui/Document.h"

#include "platform/core/Dispatch.h"
#include "platform/core/Localized.h"
#include "platform/core/OperationQueue.h"
#include "platform/core/UndoManager.h"
#include "platform/files/DraftFile.h"
#include "platform/files/FileReader.h"
#include "platform/files/SafeSaver.h"
#include "platform/ui/Alert.h"
#include "platform/ui/DocumentController.h"
#include "platform/ui/FileWatcher.h"
#include "platform/ui/PrintOperation.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowController.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <exception>
#include <memory>
#include <new>
#include <utility>

namespace {
PlatformError fileError(int code, const QString &format, const QString &name, const QString &reason) {
    return {PlatformError::platformDomain, code, LFString(format, name), reason};
}

// Why an exception ended a job, in words.
QString reasonOf(const std::exception_ptr &exception) {
    // Rethrowing lets the handlers sort the exception by type. bad_alloc derives from
    // std::exception, so its handler has to come first; anything else falls through to the general
    // text.
    try {
        std::rethrow_exception(exception);
    } catch (const std::bad_alloc &) {
        return LString("There is not enough memory.");
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
    }
    return LString("An unexpected error occurred.");
}

PlatformError openError(const QString &path, const QString &reason) {
    return fileError(PlatformError::fileRead, LString("The document “%@” could not be opened."),
                     QFileInfo(path).fileName(), reason);
}

// The error a failed write reports for the document named `name`.
PlatformError saveError(const Document::WriteFailure &failure, const QString &name) {
    // A writer may fail with a finished PlatformError, which passes unchanged, or with a
    // FileError, which gets the document's name and the file's reason.
    if (const auto *own = std::get_if<PlatformError>(&failure))
        return *own;
    return fileError(PlatformError::fileWrite, LString("The document “%@” could not be saved."), name,
                     std::get<FileError>(failure).reason());
}
} // namespace

Document::Document(QObject *parent)
    : QObject(parent)
    , m_undoManager(std::make_unique<UndoManager>())
    , m_saveQueue(std::make_unique<OperationQueue>(QStringLiteral("Document save queue"), 1))
    , m_watcher(std::make_unique<FileWatcher>()) {
    // The cast carries the number over as it is, so UndoManager::Change and ChangeType must keep
    // matching values.
    connect(m_undoManager.get(), &UndoManager::changed, this,
            [this](UndoManager::Change kind) { updateChangeCount(ChangeType(int(kind))); });
    connect(m_watcher.get(), &FileWatcher::fileChanged, this, &Document::fileChangedOnDisk);
    connect(m_watcher.get(), &FileWatcher::fileDeleted, this, &Document::fileDeletedOnDisk);
    // A file renamed by another program keeps its document; the document follows it.
    connect(m_watcher.get(), &FileWatcher::fileMoved, this,
            [this](const QString &path) { setFileURL(QUrl::fromLocalFile(path)); });
}

Document::~Document() {
    // The flag is shared with the step function of the read, so a job still running on another
    // thread can see it after the document is gone.
    if (m_readAbandoned)
        *m_readAbandoned = true;
    // Waits for a write in progress, so that the file is never left half-handled.
    m_saveQueue.reset();
    // Cleared here and not with the other members, so the undo manager and the watcher still exist
    // while the window controllers are destroyed.
    m_windowControllers.clear();
}

// Used for a save under a new name and for a rename by another program alike. A URL that is not
// local gives the watcher an empty path, as close() does, and never counts as read-only.
void Document::setFileURL(const QUrl &url) {
    m_fileURL = url;
    m_watcher->watch(url.isLocalFile() ? url.toLocalFile() : QString());
    m_fileMissing = false;
    m_fileReadOnly = url.isLocalFile() && !SafeSaver::mayWrite(url.toLocalFile());
    synchronizeWindowTitles();
    DocumentController::invalidateRestorableState();
}

// Checks the permission again for the same file, since it can change while the document is open;
// the titles are refreshed only when the answer differs.
void Document::updateFileReadOnly() {
    const bool readOnly = m_fileURL.isLocalFile() && !SafeSaver::mayWrite(m_fileURL.toLocalFile());
    if (readOnly == m_fileReadOnly)
        return;
    m_fileReadOnly = readOnly;
    synchronizeWindowTitles();
}

// Set when an autosave in place fails and lifted by the next successful save that is not a saveTo.
void Document::setAutosavePaused(bool paused) {
    if (paused == m_autosavePaused)
        return;
    m_autosavePaused = paused;
    synchronizeWindowTitles();
}

void Document::synchronizeWindowTitles() {
    for (const auto &controller : m_windowControllers)
        controller->synchronizeWindowTitleWithDocumentName();
}

QDateTime Document::fileModificationDate() const {
    return m_watcher->knownDate();
}

QString Document::displayName() const {
    if (m_fileURL.isValid() && !m_fileURL.isEmpty())
        return QFileInfo(m_fileURL.path()).fileName();
    const QString untitled = LString("Untitled");
    // Numbers 0 and 1 both give plain “Untitled”; 2 gives “Untitled 2”.
    return m_untitledNumber <= 1 ? untitled : untitled + QLatin1Char(' ') + QString::number(m_untitledNumber);
}

void Document::updateChangeCount(ChangeType change) {
    // The discardable flag is masked off for counting. With 3 as the saved count, two edits make 5
    // and two undos bring it back to 3, which is unedited again. Clearing moves the saved count to
    // the current one and leaves the current one alone.
    switch (change & ~changeDiscardable) {
    case changeDone:
    case changeRedone:
        ++m_changeCount;
        break;
    case changeUndone:
        --m_changeCount;
        break;
    case changeCleared:
    case changeReadOtherContents:
    case changeAutosaved:
        m_savedChangeCount = m_changeCount;
        m_fileMissing = false;
        break;
    default:
        break;
    }
    changeCountDidChange();
    // Compares the unmasked value, so a change marked discardable alters the count but does not
    // start the autosave delay.
    if (change == changeDone || change == changeUndone || change == changeRedone)
        scheduleAutosave();
}

bool Document::isDocumentEdited() const {
    // Tests for a difference, not for a larger count: undoing past the last save (saved 5, now 4)
    // is also an unsaved change.
    return m_changeCount != m_savedChangeCount || m_fileMissing;
}

void Document::changeCountDidChange() {
    for (const auto &controller : m_windowControllers)
        if (controller->isWindowLoaded())
            controller->window()->setDocumentEdited(isDocumentEdited());
}

void Document::scheduleAutosave() {
    // A delay from the first change not yet written, not a pause in typing: a crash while the
    // user types on loses at most that much. Each write takes every change made up to it.
    if (m_autosaveScheduled)
        return;
    m_autosaveScheduled = true;
    Delay(autosaveDelay, this, [this, generation = m_autosaveGeneration] {
        // Cleared before anything else, so that a change made from here on starts a new delay. The
        // generation differs once the document has been closed, and then nothing is written.
        m_autosaveScheduled = false;
        if (generation != m_autosaveGeneration)
            return;
        autosaveNow();
    });
}

void Document::autosaveNow() {
    // Writes come one at a time: while the last is still under way the next one waits for it,
    // and takes every change made meanwhile.
    if (m_savesInFlight > 0 || m_draftWritesInFlight > 0) {
        // However many requests arrive during a write, they become one flag and so one further
        // autosave, started by writeDidFinish().
        m_autosaveAfterWrite = true;
        return;
    }
    // A file that is not to be written now (autosave off, or waiting) keeps the text in a draft.
    if (m_fileURL.isEmpty() || !mayAutosaveInPlace())
        autosaveDraft();
    else
        autosaveWithCompletion({});
}

void Document::writeDidFinish() {
    // The flag is taken only after both counts are found to be zero. Taken earlier, a request
    // would be lost when one write ends while another is still under way.
    if (m_savesInFlight == 0 && m_draftWritesInFlight == 0 && std::exchange(m_autosaveAfterWrite, false) &&
        !m_closed)
        autosaveNow();
}

// Writes what a sudden end would lose and returns only after the save queue has run dry. The order
// of choice is the file itself, then a draft, then keepUnsavedContents() for a document that has a
// file. While a read is under way the text is incomplete, so nothing is written.
void Document::writeUnsavedChanges() {
    if (m_closed || m_reading || !isDocumentEdited())
        return;
    if (!m_fileURL.isEmpty() && mayAutosaveInPlace()) {
        // mayAutosaveInPlace() has already looked for a change by another program, so saveToURL()
        // is not expected to stop for its question, which could not be answered while this call
        // waits.
        saveToURL(m_fileURL, m_fileType, SaveOperation::autosaveInPlace, {});
    } else if (!autosaveDraft() && !m_fileURL.isEmpty()) {
        PlatformError error;
        if (!keepUnsavedContents(&error))
            qWarning("Error: %s", qPrintable(error.localizedDescription()));
    }
    m_saveQueue->waitUntilAllOperationsAreFinished();
}

// Takes the contents now, on the caller's thread; the function returned only hands out its own
// copy and can run on the save queue. An empty function means failure, with `error` telling why.
// An override may also put off the costly part until the function runs.
Document::DraftData Document::draftData(PlatformError *error) {
    std::optional<QByteArray> data = dataOfType(m_fileType, error);
    if (!data)
        return {};
    return [data = std::move(*data)]() -> std::optional<QByteArray> { return data; };
}

Document::ReadJob Document::readJobForDraft(const QString &path, const QString &type) const {
    return readJobForURL(QUrl::fromLocalFile(path), type);
}

QUrl Document::autosavedContentsFileURL() const {
    return m_draft ? QUrl::fromLocalFile(m_draft->path()) : QUrl();
}

// Raises the counter directly and not through updateChangeCount(), so the document becomes edited
// without scheduling an autosave of text that the draft already holds.
void Document::setDraft(std::shared_ptr<DraftFile> draft) {
    m_draft = std::move(draft);
    // Nothing of it is saved anywhere else.
    ++m_changeCount;
    changeCountDidChange();
    DocumentController::invalidateRestorableState();
}

// True means that a write was queued, not that it succeeded: a failure on the queue is only
// logged. A document back at its saved state, for instance after undoing everything, drops its
// draft here.
bool Document::autosaveDraft() {
    if (m_closed)
        return false;
    if (!isDocumentEdited()) {
        discardDraft();
        return false;
    }
    PlatformError error;
    DraftData data = draftData(&error);
    if (!data) {
        qWarning("Error: %s", qPrintable(error.localizedDescription()));
        return false;
    }
    // The draft file is made at the first need and then reused, so later autosaves replace the
    // contents of the same file.
    if (!m_draft) {
        FileResult<std::shared_ptr<DraftFile>> made = DraftFile::make();
        if (!made) {
            qWarning("Error: %s", qPrintable(made.error().message()));
            return false;
        }
        m_draft = std::move(made).value();
        DocumentController::invalidateRestorableStateNow();
    }
    ++m_draftWritesInFlight;
    // The operation shares ownership of the draft, so the DraftFile object outlives the write even
    // if discardDraft() lets go of it meanwhile.
    m_saveQueue->addOperation(
        [draft = m_draft, data = std::move(data)](const Operation &) {
            std::optional<FileError> failed;
            try {
                // No bytes means there is nothing to write and is not treated as a failure.
                if (const std::optional<QByteArray> bytes = data())
                    failed = draft->write(*bytes);
            } catch (...) {
                failed = FileError(draft->path(), reasonOf(std::current_exception()));
            }
            if (failed)
                qWarning("Error: %s", qPrintable(failed->message()));
        },
        [self = QPointer<Document>(this)] {
            if (!self)
                return;
            // Lowered before writeDidFinish(), which starts a waiting autosave only when no write
            // is counted any more.
            --self->m_draftWritesInFlight;
            self->writeDidFinish();
        });
    return true;
}

void Document::discardDraft() {
    if (!m_draft)
        return;
    m_draft->discard();
    m_draft.reset();
    DocumentController::invalidateRestorableState();
}

std::vector<WindowController *> Document::windowControllers() const {
    std::vector<WindowController *> result;
    for (const auto &controller : m_windowControllers)
        result.push_back(controller.get());
    return result;
}

void Document::addWindowController(std::unique_ptr<WindowController> controller) {
    // The plain pointer is taken before the move empties `controller`. The controller is in the
    // list before it learns of its document, so a call back into the document finds it there.
    WindowController *added = controller.get();
    m_windowControllers.push_back(std::move(controller));
    added->setDocument(this);
}

// Takes the controller off the list before detaching it, so code that runs on detaching no longer
// meets it. An unknown controller is ignored.
void Document::removeWindowController(WindowController *controller) {
    for (auto it = m_windowControllers.begin(); it != m_windowControllers.end(); ++it) {
        if (it->get() != controller)
            continue;
        std::unique_ptr<WindowController> removed = std::move(*it);
        m_windowControllers.erase(it);
        removed->setDocument(nullptr);
        // It may be in the middle of a call from its window.
        removed.release()->deleteLater();
        return;
    }
}

void Document::makeWindowControllers() {
    addWindowController(std::make_unique<WindowController>());
}

void Document::showWindows() {
    for (const auto &controller : m_windowControllers)
        controller->showWindow(this);
}

// The first controller with a loaded window, or null when there is none; panels and alerts are
// then begun with a null window.
Window *Document::windowForSheet() const {
    for (const auto &controller : m_windowControllers)
        if (controller->isWindowLoaded())
            return controller->window();
    return nullptr;
}

// Returning true lets read jobs run in the background. The job from readJobForURL() must then keep
// its hands off the document and leave all changes to the apply it returns.
bool Document::canConcurrentlyReadDocumentsOfType(const QString &) const {
    return false;
}

Document::ReadJob Document::readJobForURL(const QUrl &url, const QString &type) const {
    // Captures copies and not the document, so the job can go on after the document is destroyed.
    // The data reaches the document only in the apply, through readFromData().
    return [path = url.toLocalFile(), name = QFileInfo(url.path()).fileName(),
            type](const ReadStep &) -> ReadApply {
        FileResult<QByteArray> read = FileReader::readAll(path);
        if (!read)
            return readFailure(fileError(PlatformError::fileRead,
                                         LString("The document “%@” could not be opened."), name,
                                         read.error().reason()));
        return [data = std::move(read).value(), type](Document &document, PlatformError *error) {
            return document.readFromData(data, type, error);
        };
    };
}

// Wraps an error as an apply that always fails, so failed and successful reads take the same path.
// `failure` may be null, as it is for the steps of a read.
Document::ReadApply Document::readFailure(const PlatformError &error) {
    return [error](Document &, PlatformError *failure) {
        if (failure)
            *failure = error;
        return false;
    };
}

void Document::runReadJob(ReadJob job, const QString &path, bool concurrently,
                          std::function<void(const ReadApply &, const FileVersion &)> then,
                          const ReadStep &step) {
    // A job that throws (most often for want of memory) fails like any other read: whoever waits
    // for the read hears of it.
    const auto run = [job = std::move(job), path, step] {
        // Taken before the contents are read: if another program writes during the read, the
        // version noted is the older one and the change can still be noticed.
        FileVersion version = FileWatcher::versionOf(path);
        try {
            return std::pair(job(step), std::move(version));
        } catch (...) {
            return std::pair(readFailure(openError(path, reasonOf(std::current_exception()))),
                             std::move(version));
        }
    };
    // Here `then` has been called by the time this function returns; in the concurrent case it is
    // called later on the main thread, when the document may be gone, so callers that allow it
    // capture a QPointer.
    if (!concurrently) {
        const auto [apply, version] = run();
        then(apply, version);
        return;
    }
    Background(
        [run, then = std::move(then)] { Main([read = run(), then] { then(read.first, read.second); }); });
}

void Document::noteReadVersion(const FileVersion &version) {
    m_watcher->noteVersion(version);
    updateFileReadOnly();
}

// An exception from an apply becomes an ordinary open error, so it never reaches the event loop or
// the code that waits for the read.
bool Document::applyRead(const ReadApply &apply, const QString &path, PlatformError *error) {
    try {
        return apply(*this, error);
    } catch (...) {
        if (error)
            *error = openError(path, reasonOf(std::current_exception()));
        return false;
    }
}

bool Document::readFromURL(const QUrl &url, const QString &type, PlatformError *error) {
    bool read = false;
    // Not concurrent, so the callback has run before the return and may safely refer to the local
    // `read`. The version is left unrecorded and the change count untouched here.
    runReadJob(readJobForURL(url, type), url.toLocalFile(), false,
               [this, &read, url, error](const ReadApply &apply, const FileVersion &) {
                   read = applyRead(apply, url.toLocalFile(), error);
               });
    return read;
}

bool Document::readsInSteps(const QUrl &, const QString &) const {
    return false;
}

void Document::readInSteps(const QUrl &url, const QString &type, Completion completion) {
    m_reading = true;
    m_readProgress = 0;
    m_readAbandoned = std::make_shared<std::atomic<bool>>(false);
    QPointer<Document> self(this);
    const QString path = url.toLocalFile();
    // Steps are posted in order from the job's thread, the job's own apply after them; each waits
    // in the queue of applies, which puts one in place per turn.
    ReadStep step = [self, abandoned = m_readAbandoned, path](ReadApply apply) {
        // False tells the job to stop, because the document was closed or destroyed. The flag is
        // atomic since the main thread sets it while the job's thread may be reading it.
        if (*abandoned)
            return false;
        Main([self, apply = std::move(apply), path] {
            if (self)
                self->queueReadApply([self, apply, path] { self->applyRead(apply, path, nullptr); });
        });
        return true;
    };
    // Kept in a member so that close() can report a cancellation when the read is cut short.
    // Whoever uses it first takes it out, so it is called once.
    m_readCompletion = std::move(completion);
    const auto finished = [self, path](const ReadApply &apply, const FileVersion &version) {
        // Goes through Main and the queue even when the job ran on this thread; applied directly,
        // the final part would overtake the steps still waiting.
        Main([self, path, apply, version] {
            if (!self)
                return;
            self->queueReadApply([self, path, apply, version] {
                PlatformError error;
                const bool ok = self->applyRead(apply, path, &error);
                if (ok)
                    self->noteReadVersion(version);
                // Taken out before finishReading(), because an action that waited for the read may
                // close the document, and close() would then report it as cancelled. It is called
                // after, so a save started in it is no longer put off.
                const Completion completion = std::exchange(self->m_readCompletion, {});
                self->finishReading();
                if (completion)
                    completion(ok ? std::nullopt : std::optional(error));
            });
        });
    };
    // A short read shows no progress: only one that lasts is worth the indication.
    Delay(readProgressDelay, this, [this] {
        if (m_reading)
            showReadProgress();
    });
    runReadJob(readJobForURL(url, type), path, canConcurrentlyReadDocumentsOfType(type), finished,
               std::move(step));
}

void Document::queueReadApply(std::function<void()> apply) {
    if (m_closed)
        return;
    m_readApplies.push_back(std::move(apply));
    // Only the apply that finds the queue empty starts a turn; applyQueuedRead() starts the
    // following ones. With three queued at once, the second and third add no timer of their own.
    if (m_readApplies.size() == 1)
        Delay(0, this, [this] { applyQueuedRead(); });
}

void Document::applyQueuedRead() {
    if (m_readApplies.empty() || m_closed)
        return;
    // Input and drawing come between two batches, however many the reading thread is ahead.
    const std::function<void()> apply = std::move(m_readApplies.front());
    m_readApplies.pop_front();
    if (!m_readApplies.empty())
        Delay(0, this, [this] { applyQueuedRead(); });
    // Comes last, with the function already off the queue and the next turn arranged, since it may
    // close the document and so clear the queue.
    apply();
}

void Document::setReadProgress(double fraction) {
    m_readProgress = fraction;
    if (m_showsReadProgress)
        showReadProgress();
}

void Document::showReadProgress() {
    // Serves for showing and for removing: with m_reading already false, the windows get no value
    // and the indication goes away. finishReading() relies on this.
    m_showsReadProgress = m_reading;
    for (const auto &controller : m_windowControllers)
        if (controller->isWindowLoaded())
            controller->window()->setProgress(m_reading ? std::optional(m_readProgress) : std::nullopt);
}

void Document::finishReading() {
    m_reading = false;
    if (m_showsReadProgress)
        showReadProgress();
    // The list is swapped out first, so an action that has to wait again goes into a new list and
    // does not disturb the loop.
    for (const auto &action : std::exchange(m_afterReading, {}))
        action(true);
    Q_EMIT readingDidFinish();
}

// True means the action was put off and the caller must return at once. After the read it runs the
// whole call again, so a save takes the change count and contents of that moment. If the document
// is closed first, the completion hears of a cancellation instead.
bool Document::waitsForReading(const Completion &completion, std::function<void()> action) {
    if (!m_reading)
        return false;
    m_afterReading.push_back([completion, action = std::move(action)](bool run) {
        if (run)
            action();
        else if (completion)
            completion(PlatformError::cancelled());
    });
    return true;
}

// The base class reads no type and refuses with unsupportedType, as dataOfType() does for writing;
// a subclass overrides them for the types it supports.
bool Document::readFromData(const QByteArray &, const QString &type, PlatformError *error) {
    if (error)
        *error = {PlatformError::platformDomain, PlatformError::unsupportedType,
                  LFString(LString("Documents of type %@ cannot be read."), type)};
    return false;
}

std::optional<QByteArray> Document::dataOfType(const QString &type, PlatformError *error) {
    if (error)
        *error = {PlatformError::platformDomain, PlatformError::unsupportedType,
                  LFString(LString("Documents of type %@ cannot be written."), type)};
    return std::nullopt;
}

std::optional<QVariantMap> Document::fileAttributesToWriteToURL(const QUrl &, const QString &, SaveOperation,
                                                                const QUrl &, PlatformError *) {
    return QVariantMap();
}

Document::Writer Document::writerForSave(const QString &path, const QString &type, SaveOperation,
                                         const QVariantMap &, PlatformError *error) {
    // The document is asked for its data here, and the writer holds only the path and the bytes,
    // so it can run on the save queue while editing goes on. An empty writer reports failure.
    std::optional<QByteArray> data = dataOfType(type, error);
    if (!data)
        return {};
    return [path, data = std::move(*data)]() -> std::optional<WriteFailure> {
        if (std::optional<FileError> failed = SafeSaver::save(path, data))
            return WriteFailure(std::move(*failed));
        return std::nullopt;
    };
}

bool Document::autosavesInPlace() const {
    return false;
}

std::optional<QString> Document::fileNameExtensionForType(const QString &type, SaveOperation) const {
    if (const DocumentType *known = DocumentController::shared().documentType(type))
        if (!known->extensions.isEmpty())
            return known->extensions.first();
    return std::nullopt;
}

bool Document::prepareSavePanel(SavePanel &) {
    return true;
}

void Document::saveToURL(const QUrl &url, const QString &type, SaveOperation operation,
                         Completion completion) {
    // The text is not all in yet: a save now would write part of the file.
    if (waitsForReading(completion, [this, url, type, operation, completion] {
            saveToURL(url, type, operation, completion);
        }))
        return;
    // The writer holds the contents as of now: edits made from here on stay unsaved.
    const qint64 token = m_changeCount;
    PlatformError attributesError;
    const QVariantMap attributes =
        fileAttributesToWriteToURL(url, type, operation, m_fileURL, &attributesError).value_or(QVariantMap());
    PlatformError error;
    Writer writer = writerForSave(url.toLocalFile(), type, operation, attributes, &error);
    if (!writer) {
        if (completion)
            completion(error);
        return;
    }
    // Saving over a file another program changed since we read it would lose its changes.
    const bool overwritesOutsideChange =
        operation != SaveOperation::saveTo && url == m_fileURL && m_watcher->knownDate().isValid() &&
        QFileInfo::exists(url.toLocalFile()) && (m_rereadingOutsideChange || m_watcher->hasChangedOnDisk());
    // There is no question for a copy (saveTo), for another file, or for a file that no longer
    // exists, which is simply written anew. A re-read still under way counts as an outside change,
    // because its contents have not reached the document yet.
    if (!overwritesOutsideChange) {
        writeData(url, type, operation, token, std::move(writer), std::move(completion));
        return;
    }
    QPointer<Document> self(this);
    // The writer and the token both date from before the question, so edits made while it is open
    // stay unsaved whatever the answer.
    ask(LFString(LString("The file for “%@” has been changed by another application."), displayName()),
        LString("Saving will replace the changes made by the other application."),
        {LString("Save Anyway"), LString("Cancel")},
        [self, url, type, operation, token, writer = std::move(writer), completion](int answer) mutable {
            if (!self)
                return;
            if (answer == 0)
                self->writeData(url, type, operation, token, std::move(writer), std::move(completion));
            else if (completion)
                completion(PlatformError::cancelled());
        });
}

void Document::writeData(const QUrl &url, const QString &type, SaveOperation operation, qint64 token,
                         Writer writer, Completion completion) {
    auto result = std::make_shared<std::optional<WriteFailure>>();
    // The file as the write left it: a change another program makes after it is still reported.
    auto written = std::make_shared<FileVersion>();
    // An autosave writes only over the version the text came from. The attributes may not tell
    // (a write in the same second where times are whole seconds): the contents are looked at
    // just before the write, off the main thread.
    std::optional<FileVersion> known;
    // Other saves are not compared on the queue: saveToURL() has put the question to the user
    // already, and the answer may have been to replace the file.
    if (operation == SaveOperation::autosaveInPlace && url == m_fileURL)
        known = m_watcher->knownVersion();
    auto changedOutside = std::make_shared<bool>(false);
    // Raised before the write is queued, so that the watcher's reports about our own write are
    // passed over by fileChangedOnDisk() and fileDeletedOnDisk().
    ++m_savesInFlight;
    QPointer<Document> self(this);
    m_saveQueue->addOperation(
        [writer = std::move(writer), result, written, known, changedOutside,
         path = url.toLocalFile()](const Operation &) {
            if (known && !FileWatcher::versionOf(path).isSameVersion(*known)) {
                *changedOutside = true;
                return;
            }
            try {
                *result = writer();
            } catch (...) {
                *result = FileError(path, reasonOf(std::current_exception()));
            }
            *written = FileWatcher::versionOf(path);
        },
        [self, url, type, operation, token, result, written, changedOutside, completion,
         name = displayName()] {
            // The name was captured when the write was queued, since the document can no longer be
            // asked for it.
            if (!self) {
                // The write ran to its end before the document went; its outcome still counts.
                if (completion)
                    completion(*result ? std::optional(saveError(**result, name)) : std::nullopt);
                return;
            }
            // Lowered before the handling below, because fileChangedOnDisk() does nothing while a
            // save is counted.
            --self->m_savesInFlight;
            // After the completion, which may close the document or start another save.
            const auto next = qScopeGuard([self] {
                if (self)
                    self->writeDidFinish();
            });
            // Looked at before the result: the writer never ran, so the result is empty and would
            // pass for a success.
            if (*changedOutside) {
                // Nothing was written: the other program's change is asked about, as one the
                // watcher reports.
                self->m_watcher->noteChangedContents();
                if (completion)
                    completion(PlatformError::cancelled());
                if (self)
                    self->fileChangedOnDisk();
                return;
            }
            // The saved count is left alone, so the document stays edited after a failed write.
            // Only an autosave pauses autosaving, as an explicit save reports its error through
            // the completion.
            if (*result) {
                // Not silently: the window shows that edits are no longer written.
                if (operation == SaveOperation::autosaveInPlace)
                    self->setAutosavePaused(true);
                if (completion)
                    completion(saveError(**result, self->displayName()));
                return;
            }
            // A saveTo only writes a copy: the document keeps its own URL, type, draft and unsaved
            // state.
            if (operation != SaveOperation::saveTo) {
                // The file now holds what was saved: a re-read still under way would put older text back.
                ++self->m_readGeneration;
                // The overtaken re-read returns at its generation check and would never clear this
                // flag, which holds back autosaves in place.
                self->m_rereadingOutsideChange = false;
                if (url != self->m_fileURL) {
                    self->setFileURL(url);
                    DocumentController::shared().noteNewRecentDocumentURL(url);
                }
                // After setFileURL(), so that the version is noted for the file now being watched.
                self->m_watcher->noteVersion(*written);
                self->setFileType(type);
                // The text is in a file now.
                self->discardDraft();
                self->setAutosavePaused(false);
                // Edits made while the bytes were written stay unsaved.
                if (token == self->m_changeCount)
                    self->updateChangeCount(operation == SaveOperation::autosaveInPlace ? changeAutosaved
                                                                                        : changeCleared);
                else {
                    // If the writer took count 7 and typing has reached 9, the saved count becomes
                    // 7 and the document remains edited by the two later changes.
                    self->m_savedChangeCount = token;
                    self->changeCountDidChange();
                }
            }
            if (completion)
                completion(std::nullopt);
            // A change made while the bytes were written was not reported then.
            if (self && self->m_watcher->hasChangedOnDisk() &&
                QFileInfo::exists(self->m_fileURL.toLocalFile()))
                self->fileChangedOnDisk();
        });
}

void Document::saveDocumentWithCompletion(Completion completion) {
    if (m_fileURL.isEmpty()) {
        runSavePanel(SaveOperation::saveAs, std::move(completion));
        return;
    }
    // Checked afresh, so a file whose permissions were changed since the last look is neither
    // refused nor attempted on old knowledge.
    updateFileReadOnly();
    if (m_fileReadOnly) {
        QPointer<Document> self(this);
        ask(LFString(LString("The document “%@” is read-only."), displayName()),
            LString("You don’t have permission to change its file. Choose Save As… to keep your changes in "
                    "another file."),
            {LString("Save As…"), LString("Cancel")}, [self, completion = std::move(completion)](int answer) {
                if (self && answer == 0)
                    self->runSavePanel(SaveOperation::saveAs, completion);
                else if (completion)
                    completion(PlatformError::cancelled());
            });
        return;
    }
    saveToURL(m_fileURL, m_fileType, SaveOperation::save, std::move(completion));
}

// Decides between file and draft for autosaves, and whether canClose() may save without asking. A
// missing file is not brought back by an autosave, and a file changed by another program is left
// alone until the user has answered or a re-read is done.
bool Document::mayAutosaveInPlace() const {
    return autosavesInPlace() && !m_fileURL.isEmpty() && !m_fileMissing && !m_fileReadOnly &&
           !m_rereadingOutsideChange && !m_askingAboutDisk && !m_watcher->hasChangedOnDisk();
}

void Document::autosaveWithCompletion(Completion completion) {
    if (!isDocumentEdited() || !mayAutosaveInPlace()) {
        // No error here means only that nothing failed; nothing was written either.
        if (completion)
            completion(std::nullopt);
        return;
    }
    saveToURL(m_fileURL, m_fileType, SaveOperation::autosaveInPlace, std::move(completion));
}

void Document::runSavePanel(SaveOperation operation, Completion completion) {
    auto *panel = new SavePanel;
    QString name = m_fileURL.isEmpty() ? displayName() : QFileInfo(m_fileURL.path()).fileName();
    // Only a document without a file needs an extension added, “Untitled 2” with “txt” giving
    // “Untitled 2.txt”; an existing file name is offered as it stands.
    if (m_fileURL.isEmpty())
        if (const auto extension = fileNameExtensionForType(m_fileType, operation);
            extension && !extension->isEmpty())
            name += QLatin1Char('.') + *extension;
    panel->setNameFieldStringValue(name);
    if (m_fileURL.isLocalFile())
        panel->setDirectoryURL(QUrl::fromLocalFile(QFileInfo(m_fileURL.toLocalFile()).absolutePath()));
    // A subclass can adjust the panel or call the save off. The panel has not been shown by then,
    // so it is deleted here, and the completion sees a cancellation.
    if (!prepareSavePanel(*panel)) {
        delete panel;
        if (completion)
            completion(PlatformError::cancelled());
        return;
    }
    QPointer<Document> self(this);
    panel->beginSheetModalForWindow(windowForSheet(), [self, panel, operation, completion](bool ok) {
        if (!self)
            return;
        if (!ok) {
            if (completion)
                completion(PlatformError::cancelled());
            return;
        }
        self->saveToURL(panel->url(), self->m_fileType, operation, completion);
    });
}

// Shows the error before passing it on. If the document is gone nothing is shown, but `then` still
// hears the outcome.
Document::Completion Document::presentingErrors(Completion then) {
    return
        [self = QPointer<Document>(this), then = std::move(then)](const std::optional<PlatformError> &error) {
            if (self && error)
                self->presentError(*error);
            if (then)
                then(error);
        };
}

std::unique_ptr<PrintOperation> Document::printOperationWithSettings(const QVariantMap &, PlatformError *) {
    return nullptr;
}

void Document::printDocument(QObject *) {
    PlatformError error;
    std::unique_ptr<PrintOperation> operation = printOperationWithSettings({}, &error);
    if (!operation) {
        // No operation together with an empty description ends quietly; that is how a subclass
        // says there is nothing to print without calling it an error.
        if (!error.localizedDescription().isEmpty())
            presentError(error);
        return;
    }
    PrintOperation::runOperationModalForWindow(std::move(operation), windowForSheet(), {});
}

void Document::saveDocument(QObject *) {
    saveDocumentWithCompletion(presentingErrors());
}

void Document::saveDocumentAs(QObject *) {
    runSavePanel(SaveOperation::saveAs, presentingErrors());
}

void Document::saveDocumentTo(QObject *) {
    runSavePanel(SaveOperation::saveTo, presentingErrors());
}

void Document::revertDocumentToSaved(QObject *) {
    if (!m_fileURL.isEmpty())
        revertToContentsOfURL(m_fileURL, m_fileType, presentingErrors());
}

void Document::revertToContentsOfURL(const QUrl &url, const QString &type, Completion completion) {
    reread(url, type, false, std::move(completion));
}

void Document::reread(const QUrl &url, const QString &type, bool forChangeOnDisk, Completion completion) {
    if (waitsForReading(completion, [this, url, type, forChangeOnDisk, completion] {
            reread(url, type, forChangeOnDisk, completion);
        }))
        return;
    // A newer re-read, or a finished save that is not a saveTo, raises the number and so overrules
    // this one. If reads 4 and 5 are both under way, the result of 4 is dropped whichever arrives
    // first.
    const quint64 generation = ++m_readGeneration;
    const qint64 changeCount = m_changeCount;
    m_rereadingOutsideChange = forChangeOnDisk;
    QPointer<Document> self(this);
    runReadJob(readJobForURL(url, type), url.toLocalFile(), canConcurrentlyReadDocumentsOfType(type),
               [self, url, generation, changeCount, forChangeOnDisk,
                completion = std::move(completion)](const ReadApply &apply, const FileVersion &version) {
                   if (!self || self->m_closed || generation != self->m_readGeneration)
                       return;
                   self->m_rereadingOutsideChange = false;
                   // A reload nobody asked for must not replace edits made while it was reading:
                   // the state has moved on, so the user is asked instead. A revert the user chose
                   // goes ahead regardless.
                   if (forChangeOnDisk && (self->m_changeCount != changeCount || self->m_savesInFlight > 0)) {
                       if (self->isDocumentEdited())
                           self->fileChangedOnDisk();
                       return;
                   }
                   PlatformError error;
                   // On failure the undo history, the draft and the change count are all left as
                   // they were, so unsaved work still counts as unsaved.
                   if (!self->applyRead(apply, url.toLocalFile(), &error)) {
                       if (completion)
                           completion(error);
                       return;
                   }
                   // The text is in place before the state counts as saved.
                   self->m_undoManager->removeAllActions();
                   self->discardDraft();
                   self->noteReadVersion(version);
                   self->updateChangeCount(changeCleared);
                   if (completion)
                       completion(std::nullopt);
               });
}

// Calls back with true when the document may close, possibly long after this returns. A document
// that may autosave in place is saved without a question; others ask, and the answer to a failed
// save is left to closingAfterSave().
void Document::canClose(std::function<void(bool)> completion) {
    if (!isDocumentEdited()) {
        completion(true);
        return;
    }
    if (mayAutosaveInPlace()) {
        saveToURL(m_fileURL, m_fileType, SaveOperation::save, closingAfterSave(completion));
        return;
    }
    if (Window *window = windowForSheet())
        window->makeKeyAndOrderFront(nullptr);
    QPointer<Document> self(this);
    ask(LFString(LString("Do you want to save the changes made to the document “%@”?"), displayName()),
        LString("Your changes will be lost if you don’t save them."),
        {LString("Save"), LString("Cancel"), LString("Don’t Save")}, [self, completion](int answer) {
            if (!self) {
                completion(true); // nothing is left to save
                return;
            }
            // Answers count the buttons from 0: Save, Cancel, Don’t Save. Only 2 lets the document
            // close unsaved; a dismissed sheet gives -1 and keeps it open like Cancel.
            if (answer == 0)
                self->saveDocumentWithCompletion(self->closingAfterSave(completion));
            else
                completion(answer == 2);
        });
}

// Turns the outcome of a save into the answer for closing: saved means yes, cancelled means no.
// Any other error goes to reviewFailedSave(), whose Save As… comes back here, so the caller waits
// until the user has settled it.
Document::Completion Document::closingAfterSave(std::function<void(bool)> completion) {
    QPointer<Document> self(this);
    return [self, completion = std::move(completion)](const std::optional<PlatformError> &error) {
        if (!error || !self)
            completion(!error || !self);
        else if (error->isUserCancelled())
            completion(false);
        else
            self->reviewFailedSave(*error, completion);
    };
}

void Document::reviewFailedSave(const PlatformError &error, std::function<void(bool)> completion) {
    if (Window *window = windowForSheet())
        window->makeKeyAndOrderFront(nullptr);
    // The recovery suggestion is preferred as the reason, since the message above it already says
    // that saving failed.
    const QString reason = error.localizedRecoverySuggestion().isEmpty()
                               ? error.localizedDescription()
                               : error.localizedRecoverySuggestion();
    QPointer<Document> self(this);
    ask(LFString(LString("The document “%@” could not be saved."), displayName()),
        reason + QStringLiteral("\n\n") +
            LString("Choose Save As… to save it under another name or in another encoding, or Don’t Save to "
                    "close it; its text is then kept with the earlier versions."),
        {LString("Save As…"), LString("Cancel"), LString("Don’t Save")}, [self, completion](int answer) {
            if (!self) {
                completion(true);
                return;
            }
            if (answer == 0) {
                self->runSavePanel(SaveOperation::saveAs, self->closingAfterSave(completion));
            } else if (answer == 2) {
                PlatformError kept;
                // Closing is agreed to only after the text is reported as kept; otherwise a second
                // question follows, where button 0 is Cancel and only button 1 closes.
                if (self->keepUnsavedContents(&kept)) {
                    completion(true);
                    return;
                }
                // Closing now would lose the text it was just promised to keep: only knowingly.
                self->ask(kept.localizedDescription(), kept.localizedRecoverySuggestion(),
                          {LString("Cancel"), LString("Don’t Save")},
                          [completion](int again) { completion(again == 1); });
            } else {
                completion(false);
            }
        });
}

// An override returns false with the error filled in when it cannot keep the text:
// reviewFailedSave() then asks once more and writeUnsavedChanges() logs the error.
bool Document::keepUnsavedContents(PlatformError *) {
    return true;
}

void Document::shouldCloseWindowController(WindowController *controller,
                                           std::function<void(bool)> completion) {
    QPointer<WindowController> closing(controller);
    // With two windows open, closing one loses nothing, so there is no question. Closing the last
    // one closes the document, and that has to pass canClose() first.
    if (m_windowControllers.size() > 1) {
        if (closing) {
            closing->close();
            removeWindowController(closing);
        }
        if (completion)
            completion(true);
        return;
    }
    QPointer<Document> self(this);
    canClose([self, completion](bool shouldClose) {
        if (self && shouldClose)
            self->close();
        if (completion)
            completion(shouldClose);
    });
}

void Document::close() {
    if (m_closed)
        return;
    // Set before anything is called, so that a window or a completion calling close() again
    // returns at once.
    m_closed = true;
    // Makes an autosave delay that is still running find a different number and write nothing.
    ++m_autosaveGeneration;
    // A read still under way stops; the file was only ever read.
    if (m_readAbandoned)
        *m_readAbandoned = true;
    m_reading = false;
    m_readApplies.clear();
    // With m_reading already false, the waiting actions are told not to run, and their completions
    // report a cancellation.
    for (const auto &action : std::exchange(m_afterReading, {}))
        action(false);
    if (const Completion completion = std::exchange(m_readCompletion, {}))
        completion(PlatformError::cancelled());
    discardDraft();
    m_watcher->watch(QString());
    // Each round removes the controller it closed, so the loop ends when the list is empty.
    while (!m_windowControllers.empty()) {
        WindowController *controller = m_windowControllers.back().get();
        controller->close();
        removeWindowController(controller);
    }
    // Left to the very end, when nothing here touches the document any more.
    DocumentController::shared().removeDocument(this);
}

void Document::presentError(const PlatformError &error, std::function<void()> done) {
    Alert::presentError(error, windowForSheet(), std::move(done));
}

void Document::ask(const QString &message, const QString &informative, const QStringList &buttons,
                   std::function<void(int)> answer) {
    auto *alert = new Alert;
    alert->setMessageText(message);
    alert->setInformativeText(informative);
    for (const QString &button : buttons)
        alert->addButtonWithTitle(button);
    alert->beginSheetModalForWindow(windowForSheet(), [answer = std::move(answer)](int response) {
        // Makes the first button 0, the second 1 and so on, and a sheet that ended without a
        // choice -1, which callers treat as neither saving nor discarding.
        answer(response == Alert::abortResponse ? -1 : response - Alert::firstButtonReturn);
    });
}

void Document::fileChangedOnDisk() {
    // A change during an open question is only remembered, so that questions do not pile up; the
    // answer handler takes it up.
    if (m_askingAboutDisk)
        m_changedWhileAsking = true;
    if (m_savesInFlight > 0 || m_closed || m_askingAboutDisk)
        return;
    // Has to come before the check below: a missing file counts as an edit, so an otherwise
    // unedited document would ask instead of simply reloading when its file reappears.
    m_fileMissing = false;
    if (!isDocumentEdited()) {
        reread(m_fileURL, m_fileType, true, presentingErrors());
        return;
    }
    // Also keeps autosaves out of the file while the user is deciding, through
    // mayAutosaveInPlace().
    m_askingAboutDisk = true;
    QPointer<Document> self(this);
    ask(LFString(LString("The file for “%@” has been changed by another application."), displayName()),
        LString("Do you want to keep your changes or revert to the version on disk?"),
        {LString("Keep Changes"), LString("Revert")}, [self](int answer) {
            if (!self)
                return;
            self->m_askingAboutDisk = false;
            // Reverting reads the file as it is now, including the later change, so only an answer
            // that keeps the edits leads to a new question.
            const bool changedAgain = std::exchange(self->m_changedWhileAsking, false);
            if (answer == 1)
                self->revertToContentsOfURL(self->m_fileURL, self->m_fileType, self->presentingErrors());
            else if (changedAgain)
                self->fileChangedOnDisk();
        });
}

void Document::fileDeletedOnDisk() {
    // Reports that arrive during our own saves are passed over, as for changes.
    if (m_savesInFlight > 0 || m_closed)
        return;
    // The text now exists only here: the document counts as edited so closing and quitting ask.
    m_fileMissing = true;
    changeCountDidChange();
}

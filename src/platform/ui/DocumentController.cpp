/*
 * Keeps the list of open documents, opens files and drafts into it, and writes and restores the
 * session of windows. An open request waits in m_opening while its file is read, at once or in
 * steps, until a finishing method answers the waiting completions. Changes to documents, window
 * order or window frames raise a generation counter and schedule a session write; restoring holds
 * these writes back until files and drafts are open again. Reads end in callbacks, which hold
 * QPointers because the controller or the document may be gone by then.
 */
#include "platform/ui/DocumentController.h"

#include "platform/core/Dispatch.h"
#include "platform/core/Localized.h"
#include "platform/core/OperationQueue.h"
#include "platform/core/PropertyList.h"
#include "platform/files/DraftFile.h"
#include "platform/files/FileReader.h"
#include "platform/files/SafeSaver.h"
#include "platform/files/StateFolder.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Document.h"
#include "platform/ui/RecentDocuments.h"
#include "platform/ui/StateCoder.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowController.h"
#include "platform/ui/WindowList.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <memory>

namespace {
// Set by the first controller constructed, not by shared(), and cleared by that controller's
// destructor. The free-standing checks on it below must therefore allow for null.
DocumentController *sharedController = nullptr;

// Restored state comes from a file: bounded, and each entry checked before use.
constexpr int maximumRestoredWindows = 200;

// Uses nothing of the controller, so it can run inside a queue operation as well as directly from
// writeSession. A failure is logged and goes no further; when the folder cannot be made, the file
// is not touched at all.
void writeSessionFile(const QString &path, const QByteArray &session) {
    if (const FileResult<QString> folder = StateFolder::make(); !folder) {
        qWarning("Error: %s", qPrintable(folder.error().message()));
        return;
    }
    if (const auto error = SafeSaver::replaceInOwnFolder(path, session))
        qWarning("Error: %s", qPrintable(error->message()));
}

// Restored windows come on screen as their documents finish reading, in no set order. This puts
// them (`listed` back to front) in the order the session lists them, in the places on screen they
// hold, so that windows opened meanwhile from elsewhere keep theirs; the frontmost window becomes
// key. Raising is what moves windows on screen, so every window from the deepest of them up is
// raised again, back to front.
void orderAsListed(const std::vector<QPointer<Window>> &listed) {
    // Front first, the opposite of `listed`. Example: with A, X, B, C on screen and A, B, C
    // listed, `restored` becomes C, B, A. Those fill the three places held by A, B and C, giving
    // C, X, B, A, and X stays second.
    std::vector<Window *> order = WindowList::shared().orderedWindows();
    const auto onScreen = [&order](Window *window) {
        return std::find(order.begin(), order.end(), window) != order.end();
    };
    // Windows that closed, never opened or are off screen are left out, and one listed twice
    // counts once. The refill below relies on this: it takes one entry for each place it finds, so
    // `next` cannot run past the end.
    std::vector<Window *> restored; // front first
    for (auto window = listed.rbegin(); window != listed.rend(); ++window)
        if (*window && onScreen(*window) &&
            std::find(restored.begin(), restored.end(), window->data()) == restored.end())
            restored.push_back(*window);
    if (restored.empty())
        return;
    auto next = restored.begin();
    for (Window *&place : order)
        if (std::find(restored.begin(), restored.end(), place) != restored.end())
            place = *next++;
    // The last of `restored` now holds the deepest place that any restored window has. Windows
    // behind it need no raising, as their order does not change.
    const auto deepest = std::find(order.begin(), order.end(), restored.back());
    // A reverse iterator refers to the element before its base, so the base is one past the
    // deepest window to have that window raised first. In C, X, B, A the calls go A, B, X, C.
    for (auto window = std::make_reverse_iterator(deepest + 1); window != order.rend(); ++window)
        (*window)->orderFront();
    // Searched front first, so a window in front that cannot become key is passed over for the
    // next one that can.
    const auto key =
        std::find_if(order.begin(), order.end(), [](Window *window) { return window->canBecomeKeyWindow(); });
    if (key != order.end())
        (*key)->makeKeyWindowOverShownWindows();
}
} // namespace

// Only the first controller watches the windows. A further one returns early, and
// scheduleSessionWrite ignores it too, so two controllers never write the same session file in
// turn.
DocumentController::DocumentController()
    : m_sessionQueue(std::make_unique<OperationQueue>(QStringLiteral("Session queue"), 1)) {
    if (sharedController)
        return;
    sharedController = this;
    WindowList &windows = WindowList::shared();
    connect(&windows, &WindowList::orderChanged, this, [this] { scheduleSessionWrite(); });
    connect(&windows, &WindowList::windowAdded, this, [this](Window *window) {
        connect(window, &Window::frameDidChange, this, [this] { scheduleSessionWrite(); });
    });
}

DocumentController::~DocumentController() {
    if (sharedController == this)
        sharedController = nullptr;
}

// The constructor stores the new object in sharedController, which is why the result of `new` is
// not assigned here.
DocumentController &DocumentController::shared() {
    if (!sharedController)
        new DocumentController; // lives to the end of the process
    return *sharedController;
}

// The order of registration matters: the first type is the default, and when two types claim the
// same extension the earlier one wins.
void DocumentController::registerDocumentType(DocumentType type) {
    m_types.push_back(std::move(type));
}

// Points into m_types rather than at a copy, so use the result at once and do not keep it. Null
// means that no type has this name.
const DocumentType *DocumentController::documentType(const QString &name) const {
    for (const DocumentType &type : m_types)
        if (type.name == name)
            return &type;
    return nullptr;
}

QString DocumentController::defaultType() const {
    return m_types.empty() ? QString() : m_types.front().name;
}

// Judges by the name alone, without reading the file. Only the part after the last dot counts, in
// either case: "notes.tar.GZ" is looked up as "gz". A suffix that no type claims falls back to the
// default type, so the result is empty only when the default type is.
QString DocumentController::typeForContentsOfURL(const QUrl &url) const {
    const QString suffix = QFileInfo(url.path()).suffix();
    for (const DocumentType &type : m_types)
        if (type.extensions.contains(suffix, Qt::CaseInsensitive))
            return type.name;
    return defaultType();
}

std::vector<Document *> DocumentController::documents() const {
    return m_documents;
}

Document *DocumentController::currentDocument() const {
    return documentForWindow(WindowList::shared().mainWindow());
}

// Both sides are normalised, so /a/./b/../c.txt finds the document opened as /a/c.txt. Links are
// not resolved. Untitled documents have an empty URL and are skipped, or an empty `url` would
// match one.
Document *DocumentController::documentForURL(const QUrl &url) const {
    const QUrl wanted = url.adjusted(QUrl::NormalizePathSegments);
    for (Document *document : m_documents)
        if (!document->fileURL().isEmpty() &&
            document->fileURL().adjusted(QUrl::NormalizePathSegments) == wanted)
            return document;
    return nullptr;
}

// Gives only documents in m_documents, so one that was already removed but whose window still
// exists counts as none. A result also proves that the window has a controller, which
// encodeSession relies on.
Document *DocumentController::documentForWindow(const Window *window) const {
    if (!window || !window->windowController())
        return nullptr;
    Document *document = window->windowController()->document();
    return std::find(m_documents.begin(), m_documents.end(), document) != m_documents.end() ? document
                                                                                            : nullptr;
}

// Session entries pass through here as well as the user's choices. A relative path would depend on
// the working directory, and a null character would end the path early in system calls that take C
// strings.
bool DocumentController::isOpenableFileURL(const QUrl &url) {
    if (!url.isValid() || !url.isLocalFile())
        return false;
    const QString path = url.toLocalFile();
    return QFileInfo(path).isAbsolute() && !path.contains(QChar(0));
}

// A URL is in one of three states: being read, where the completion joins the queue; open, where
// it is answered at once; or new, where a read starts. The completion can run before this returns.
// Its flag is true when the document was already open or another request had started the opening.
void DocumentController::openDocumentWithContentsOfURL(const QUrl &url, bool display,
                                                       OpenCompletion completion) {
    // A document still being read waits with the rest.
    auto waiting = m_opening.find(url);
    if (waiting != m_opening.end()) {
        waiting->push_back(std::move(completion));
        return;
    }
    // Comes after the check of m_opening on purpose. A document read in steps is in m_documents
    // before its text is complete, and would be found here and handed out half read.
    if (Document *open = documentForURL(url)) {
        if (display)
            open->showWindows();
        if (completion)
            completion(open, true, std::nullopt);
        return;
    }
    // Queued even when the completion is empty, because the entry itself marks the URL as being
    // opened. From here on each path must end in finishOpening or finishOpeningInSteps, which
    // remove it; otherwise later requests for the URL would wait for ever.
    m_opening[url].push_back(std::move(completion));

    const QString type = typeForContentsOfURL(url);
    const DocumentType *known = documentType(type);
    std::unique_ptr<Document> document = known && known->makeDocument ? known->makeDocument() : nullptr;
    if (!document || !isOpenableFileURL(url)) {
        finishOpening(url, nullptr, display,
                      PlatformError(PlatformError::platformDomain, PlatformError::unsupportedType,
                                    LFString(LString("The document “%@” could not be opened."),
                                             QFileInfo(url.path()).fileName())));
        return;
    }
    document->setFileType(type);
    if (document->readsInSteps(url, type)) {
        openInSteps(url, std::move(document), display);
        return;
    }
    Document::ReadJob job = document->readJobForURL(url, type);
    const bool concurrently = document->canConcurrentlyReadDocumentsOfType(type);
    // Held by the controller until the read is applied; nobody else sees it meanwhile, and the
    // worker never touches it.
    document->setParent(this);
    QPointer<DocumentController> self(this);
    // The raw pointer now belongs to the parent set above. The QPointer turns null if the
    // controller, and the document with it, is destroyed before the read comes back.
    QPointer<Document> reading(document.release());
    Document::runReadJob(
        std::move(job), url.toLocalFile(), concurrently,
        [self, url, display, reading](const Document::ReadApply &apply, const FileVersion &version) {
            if (!self || !reading)
                return;
            // Takes ownership back from the parent, so that a document whose read cannot be
            // applied is destroyed when this callback ends.
            std::unique_ptr<Document> read(reading.data());
            PlatformError error;
            const bool ok = read->applyRead(apply, url.toLocalFile(), &error);
            self->finishOpening(url, ok ? std::move(read) : nullptr, display,
                                ok ? std::nullopt : std::optional(error));
            // A change made while the file was read shows when the document saves.
            if (ok && reading)
                reading->noteReadVersion(version);
        });
}

// Unlike a file read at once, the document joins m_documents before its text is there. The URL
// stays in m_opening until finishOpeningInSteps, so further requests for it keep waiting.
void DocumentController::openInSteps(const QUrl &url, std::unique_ptr<Document> document, bool display) {
    // Shown at once; the completions wait for the whole text, which they may rely on. The read
    // begins first so that its windows know from the start; its steps arrive in later turns.
    Document *opened = document.release();
    opened->setFileURL(url);
    addDocument(opened);
    QPointer<DocumentController> self(this);
    QPointer<Document> reading(opened);
    opened->readInSteps(url, opened->fileType(),
                        [self, url, reading](const std::optional<PlatformError> &error) {
                            if (self)
                                self->finishOpeningInSteps(url, reading, error);
                        });
    if (display) {
        opened->makeWindowControllers();
        opened->showWindows();
    }
}

// Ends three ways. On success the completions get the document; on failure the document, already
// shown, is closed and they get the error; on cancelling they get neither document nor error.
// `document` may be null if it was destroyed during the read.
void DocumentController::finishOpeningInSteps(const QUrl &url, Document *document,
                                              const std::optional<PlatformError> &error) {
    // Taken out before any completion runs, so that one which asks for the same URL again is not
    // added to a list that is already being answered.
    std::vector<OpenCompletion> completions = m_opening.take(url);
    // Closed by its user while it was read: nothing failed, and nothing is open.
    const std::optional<PlatformError> failure = error && !error->isUserCancelled() ? error : std::nullopt;
    if (failure && document)
        document->close();
    QPointer<Document> opened(error ? nullptr : document);
    // Noted once open, as a file read at once is: the list is written and synced, which must not
    // hold up the window and its first text.
    if (opened)
        noteNewRecentDocumentURL(url);
    // The first completion belongs to the request that started the read and gets false; later ones
    // joined it and get true. The QPointer is tested each time, as an earlier completion may have
    // closed the document.
    for (size_t i = 0; i < completions.size(); ++i)
        if (completions[i])
            completions[i](opened, i > 0 && opened, failure);
}

// Opens the files independently and reports their failures together at the end, so one bad file
// does not stop the others. With no URLs, `done` runs at once and no alert appears.
void DocumentController::openDocumentsWithContentsOfURLs(const QList<QUrl> &urls,
                                                         std::function<void()> done) {
    // Shared by the completions, which outlive this call. `remaining` starts at 1 for the loop
    // itself: files that finish at once cannot bring it to zero before the rest are started. Two
    // files raise it to 3, and the call after the loop or the last file takes it to 0.
    struct Batch {
        int remaining = 1;
        std::vector<PlatformError> errors;
        std::function<void()> done;
    };
    auto batch = std::make_shared<Batch>();
    batch->done = std::move(done);
    const auto finished = [batch] {
        if (--batch->remaining > 0)
            return;
        presentOpenErrors(batch->errors);
        if (batch->done)
            batch->done();
    };
    for (const QUrl &url : urls) {
        ++batch->remaining;
        openDocumentWithContentsOfURL(
            url, true, [batch, finished](Document *, bool, const std::optional<PlatformError> &error) {
                if (error)
                    batch->errors.push_back(*error);
                finished();
            });
    }
    finished();
}

// One failure keeps its own alert. Several share one, so three failures give a count of 3 and
// three lines, not three alerts in a row.
void DocumentController::presentOpenErrors(const std::vector<PlatformError> &errors) {
    if (errors.empty())
        return;
    if (errors.size() == 1) {
        Alert::presentError(errors.front(), nullptr);
        return;
    }
    QStringList lines;
    for (const PlatformError &error : errors)
        lines.append(error.localizedRecoverySuggestion().isEmpty()
                         ? error.localizedDescription()
                         : error.localizedDescription() + QLatin1Char(' ') +
                               error.localizedRecoverySuggestion());
    auto *alert = new Alert;
    alert->setMessageText(
        LFString(LString("%@ documents could not be opened."), LInt(qint64(errors.size()))));
    alert->setInformativeText(lines.join(QLatin1Char('\n')));
    alert->beginSheetModalForWindow(nullptr, [](int) {});
}

// Ends a read that was done at once, and also a request that failed before reading. A null
// document means failure and passes `error` on. The URL is set before addDocument, so listeners to
// documentsChanged already see it.
void DocumentController::finishOpening(const QUrl &url, std::unique_ptr<Document> document, bool display,
                                       const std::optional<PlatformError> &error) {
    std::vector<OpenCompletion> completions = m_opening.take(url);
    Document *opened = nullptr;
    if (document) {
        opened = document.release();
        opened->setFileURL(url);
        addDocument(opened);
        noteNewRecentDocumentURL(url);
        if (display) {
            opened->makeWindowControllers();
            opened->showWindows();
        }
    }
    // Tracked because completions run one after another and any of them may close the document;
    // those after it then get null instead of a dangling pointer.
    QPointer<Document> alive(opened);
    for (size_t i = 0; i < completions.size(); ++i)
        if (completions[i])
            completions[i](alive, i > 0 && alive, alive ? std::nullopt : error);
}

// Gives the lowest free number, so gaps are filled: with untitled documents 1 and 3 open, the next
// is 2. A document that gains a file URL frees its number. Documents not yet in m_documents are
// not counted.
int DocumentController::nextUntitledNumber() const {
    int number = 1;
    for (;;) {
        const bool used = std::any_of(m_documents.begin(), m_documents.end(), [number](Document *document) {
            return document->fileURL().isEmpty() && document->untitledNumber() == number;
        });
        if (!used)
            return number;
        ++number;
    }
}

// The result has no parent and is not in m_documents yet, so the caller must take it over with
// addDocument or setParent. `error` may be null and is written only on failure.
Document *DocumentController::makeUntitledDocumentOfType(const QString &type, PlatformError *error) {
    const DocumentType *known = documentType(type);
    std::unique_ptr<Document> document = known && known->makeDocument ? known->makeDocument() : nullptr;
    if (!document) {
        if (error)
            *error = {PlatformError::platformDomain, PlatformError::unsupportedType,
                      LString("No document could be created.")};
        return nullptr;
    }
    document->setFileType(type);
    document->setUntitledNumber(nextUntitledNumber());
    return document.release();
}

Document *DocumentController::openUntitledDocumentAndDisplay(bool display, PlatformError *error) {
    Document *document = makeUntitledDocumentOfType(defaultType(), error);
    if (!document)
        return nullptr;
    addDocument(document);
    if (display) {
        document->makeWindowControllers();
        document->showWindows();
    }
    return document;
}

// The controller becomes the owner through the Qt parent. Null and repeated calls do nothing, so a
// document is listed once and the signal is sent once for it.
void DocumentController::addDocument(Document *document) {
    if (!document || std::find(m_documents.begin(), m_documents.end(), document) != m_documents.end())
        return;
    document->setParent(this);
    m_documents.push_back(document);
    Q_EMIT documentsChanged();
    scheduleSessionWrite();
}

// Deletion waits for the event loop, so that code further up the call stack that still uses the
// document, perhaps its own method, can finish. The document leaves the list first and is no
// longer found in the meantime.
void DocumentController::removeDocument(Document *document) {
    const auto found = std::find(m_documents.begin(), m_documents.end(), document);
    if (found == m_documents.end())
        return;
    m_documents.erase(found);
    Q_EMIT documentsChanged();
    scheduleSessionWrite();
    document->deleteLater();
}

void DocumentController::newDocument(QObject *) {
    PlatformError error;
    if (!openUntitledDocumentAndDisplay(true, &error)) {
        Alert::presentError(error, nullptr);
    }
}

// Does not block: open() returns at once and the chosen files arrive through filesSelected. The
// dialog deletes itself on closing, and the QPointer covers a controller that is gone by then.
void DocumentController::openDocument(QObject *) {
    // Over the window the user works in, whatever hidden windows exist.
    Window *over = WindowList::shared().mainWindow();
    auto *dialog = new QFileDialog(over ? over->widget() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QPointer<DocumentController> self(this);
    connect(dialog, &QFileDialog::filesSelected, this, [self](const QStringList &files) {
        QList<QUrl> urls;
        for (const QString &file : files)
            urls.append(QUrl::fromLocalFile(file));
        if (self)
            self->openDocumentsWithContentsOfURLs(urls);
    });
    dialog->open();
}

void DocumentController::clearRecentDocuments(QObject *) {
    recentDocuments().clear();
}

// Asks about the edited documents one after another and reports true only if each may close. With
// nothing edited it reports true at once. `completion` is called without a check, so it must not
// be empty.
void DocumentController::reviewUnsavedDocuments(std::function<void(bool)> completion) {
    auto review = std::make_shared<Review>();
    for (Document *document : m_documents)
        if (document->isDocumentEdited())
            review->edited.emplace_back(document);
    review->completion = std::move(completion);
    reviewFrom(review, 0);
}

// Each answer starts the next question, and the first refusal ends the review with false. Example:
// with A, B and C edited and B closed while A is being asked about, index 1 is skipped and C
// follows at index 2.
void DocumentController::reviewFrom(const std::shared_ptr<Review> &review, size_t index) {
    // Documents closed meanwhile need no answer.
    while (index < review->edited.size() && !review->edited[index])
        ++index;
    if (index == review->edited.size()) {
        review->completion(true);
        return;
    }
    review->edited[index]->canClose([review, index](bool mayClose) {
        if (mayClose)
            reviewFrom(review, index + 1);
        else
            review->completion(false);
    });
}

void DocumentController::closeAllDocuments() {
    // A copy, because closing a document can lead to removeDocument, which erases from m_documents
    // and would upset a loop running over it.
    const std::vector<Document *> open = m_documents;
    for (Document *document : open)
        document->close();
}

void DocumentController::writeAllUnsavedChanges() {
    const std::vector<Document *> open = m_documents;
    for (Document *document : open)
        document->writeUnsavedChanges();
}

// Covers edited documents that autosave in place and have a file; the others are passed over.
// `done` runs after the last attempt whether or not the saves succeeded, since their errors are
// not passed on. The count starts at 1 so that saves finishing inside the loop cannot end it
// early.
void DocumentController::autosaveAllDocuments(std::function<void()> done) {
    auto remaining = std::make_shared<int>(1);
    auto finished = [remaining, done] {
        if (--*remaining == 0 && done)
            done();
    };
    for (Document *document : m_documents)
        if (document->autosavesInPlace() && document->isDocumentEdited() && !document->fileURL().isEmpty()) {
            ++*remaining;
            document->autosaveWithCompletion(
                [finished](const std::optional<PlatformError> &) { finished(); });
        }
    finished();
}

// Created on first use, so the file path is not needed until something asks for the list.
RecentDocuments &DocumentController::recentDocuments() const {
    if (!m_recent)
        m_recent = std::make_unique<RecentDocuments>(RecentDocuments::standardFilePath());
    return *m_recent;
}

// The MIME type comes from the file's document type, or is plain text when that type names none.
void DocumentController::noteNewRecentDocumentURL(const QUrl &url) {
    const DocumentType *type = documentType(typeForContentsOfURL(url));
    recentDocuments().add(url, type && !type->mimeTypes.isEmpty() ? type->mimeTypes.first()
                                                                  : QStringLiteral("text/plain"));
}

QList<QUrl> DocumentController::recentDocumentURLs() const {
    return recentDocuments().urls();
}

QString DocumentController::sessionFilePath() {
    return StateFolder::path(QStringLiteral("Session.json"));
}

// Lists windows back to front, the order that restoreSession and orderAsListed expect. An entry
// holds either a restoration identifier, for a window without a document, or a document's file
// URL, draft name or both, with its frame and state. An untitled document without a draft is left
// out, as there is nothing to reopen it from.
QByteArray DocumentController::encodeSession() const {
    QJsonArray windows;
    std::vector<Window *> order = WindowList::shared().orderedWindows();
    // Open documents whose windows are off screen (minimised, or hidden behind a merged window)
    // are listed too, behind those on screen.
    for (Window *window : WindowList::shared().windows())
        if (!window->isClosing() && documentForWindow(window) &&
            std::find(order.begin(), order.end(), window) == order.end())
            order.push_back(window);
    // Example: with A before B on screen and H hidden, the list is A, B, H and is written as H, B,
    // A.
    std::reverse(order.begin(), order.end());
    for (Window *window : order) {
        Document *document = documentForWindow(window);
        const WindowController *controller = window->windowController();
        if (!document && controller && !controller->restorationIdentifier().isEmpty()) {
            windows.append(QJsonObject{{QStringLiteral("restore"), controller->restorationIdentifier()}});
            continue;
        }
        const QUrl draft = document ? document->autosavedContentsFileURL() : QUrl();
        if (!document || (document->fileURL().isEmpty() && draft.isEmpty()))
            continue;
        StateCoder coder;
        window->windowController()->encodeRestorableState(coder);
        QJsonObject entry;
        if (!document->fileURL().isEmpty())
            entry.insert(QStringLiteral("url"), document->fileURL().toString(QUrl::FullyEncoded));
        // A file's document has one while its edits are not in the file.
        if (!draft.isEmpty())
            entry.insert(QStringLiteral("draft"), QFileInfo(draft.toLocalFile()).fileName());
        entry.insert(QStringLiteral("frame"), window->frameString());
        entry.insert(QStringLiteral("state"), PropertyList::toJson(coder.values()));
        windows.append(entry);
    }
    QJsonObject root;
    root.insert(QStringLiteral("windows"), windows);
    return QJsonDocument(root).toJson();
}

// Writes before it returns, unlike scheduleSessionWrite. Raising the generation cancels writes
// still waiting for their delay, and waiting for the queue keeps one already handed over from
// landing later and replacing this session with an older one.
void DocumentController::writeSession(const QByteArray &session) {
    ++m_sessionGeneration;
    m_sessionQueue->waitUntilAllOperationsAreFinished();
    writeSessionFile(sessionFilePath(), session);
}

// Does nothing while there is no controller, rather than creating one as shared() would.
void DocumentController::invalidateRestorableState() {
    if (sharedController)
        sharedController->scheduleSessionWrite();
}

// A delay of 0 still goes through Delay and the queue, so the file need not be written when this
// returns; writeSession is the one that waits.
void DocumentController::invalidateRestorableStateNow() {
    if (sharedController)
        sharedController->scheduleSessionWrite(0);
}

// Gathers bursts of changes into one write. Each call takes a new generation, and a delayed call
// writes only if its own is still the latest: of calls numbered 5, 6 and 7 in quick succession,
// only 7 writes. Calls during a restore schedule nothing, as the end of the restore schedules a
// write itself.
void DocumentController::scheduleSessionWrite(double delay) {
    if (sharedController != this)
        return;
    const quint64 generation = ++m_sessionGeneration;
    if (m_restoringSession > 0)
        return;
    Delay(delay, this, [this, generation] {
        if (generation != m_sessionGeneration || m_restoringSession > 0)
            return;
        // The captures are evaluated here, before the operation is queued. The operation gets
        // finished bytes and a path, and does not touch windows or documents.
        m_sessionQueue->addOperation([session = encodeSession(), path = sessionFilePath()](
                                         const Operation &) { writeSessionFile(path, session); });
    });
}

// Works in three stages: open what the session lists, then drafts that no document holds, then put
// the windows in order. The drafts must wait for the first stage, or one that a listed document is
// about to take up would open a second time.
void DocumentController::restoreSession(std::function<void()> done) {
    // An unreadable file or broken JSON gives an empty list, so the restore goes on and still
    // brings back the drafts.
    const FileResult<QByteArray> read = FileReader::readAll(sessionFilePath());
    const QJsonArray windows =
        read ? QJsonDocument::fromJson(read.value()).object().value(QStringLiteral("windows")).toArray()
             : QJsonArray();
    // Held until the drafts are open too. A write in between would replace the full session with
    // the few windows open so far. It is a count, so that overlapping restores release it only
    // when the last one ends.
    ++m_restoringSession;
    QPointer<DocumentController> self(this);
    // Starts at 1 for the loop below, so entries that finish at once cannot end the stage early.
    // Skipped entries do not raise it.
    auto remaining = std::make_shared<int>(1);
    // Each entry's window once it is open, in the session's order.
    auto listed = std::make_shared<std::vector<QPointer<Window>>>();
    auto finished = [self, remaining, listed, done] {
        if (--*remaining > 0)
            return;
        if (!self) {
            if (done)
                done();
            return;
        }
        // Drafts the session did not name (it is written a moment after they are) come back too.
        self->reopenDrafts([self, listed, done] {
            orderAsListed(*listed);
            if (self && --self->m_restoringSession == 0)
                self->scheduleSessionWrite();
            if (done)
                done();
        });
    };
    int count = 0;
    for (const QJsonValue &value : windows) {
        // Counts entries, including those that are skipped later: the 201st ends the loop.
        if (++count > maximumRestoredWindows) {
            qWarning("Session: more than %d windows, the rest is skipped", maximumRestoredWindows);
            break;
        }
        const QJsonObject entry = value.toObject();
        if (const QJsonValue identifier = entry.value(QStringLiteral("restore")); identifier.isString()) {
            if (m_windowRestorer)
                m_windowRestorer(identifier.toString());
            // Looks through the windows afterwards, since the restorer returns none. A window it
            // brings up later than this call is not in `listed` and keeps whatever place it has.
            for (Window *window : WindowList::shared().windows())
                if (window->windowController() &&
                    window->windowController()->restorationIdentifier() == identifier.toString())
                    listed->push_back(window);
            continue;
        }
        const QRect frame = Window::frameFromString(entry.value(QStringLiteral("frame")).toString());
        const QVariant state = PropertyList::fromJson(entry.value(QStringLiteral("state")));
        // The slot is reserved now and filled when the document opens, so the order of finishing
        // does not matter. It is kept as an index because the vector may move its elements as it
        // grows. If the open fails, the slot stays null and orderAsListed skips it.
        const std::size_t place = listed->size();
        listed->emplace_back();
        const OpenCompletion placeWindow = [frame, state, finished, listed,
                                            place](Document *document, bool,
                                                   const std::optional<PlatformError> &) {
            const auto controllers =
                document ? document->windowControllers() : std::vector<WindowController *>();
            if (!controllers.empty()) {
                WindowController *controller = controllers.front();
                (*listed)[place] = controller->window();
                if (!frame.isNull())
                    controller->window()->setFrame(frame);
                controller->restoreState(StateCoder(state.toMap()));
            }
            finished();
        };
        std::shared_ptr<DraftFile> draft;
        if (const QJsonValue name = entry.value(QStringLiteral("draft")); name.isString()) {
            draft = DraftFile::named(name.toString());
            // A draft that an open document already holds is not taken up twice. An entry with a
            // URL then opens its file alone, and one without a URL is skipped.
            if (draft && std::any_of(m_documents.begin(), m_documents.end(), [&](Document *document) {
                    return document->autosavedContentsFileURL() == QUrl::fromLocalFile(draft->path());
                }))
                draft.reset();
        }
        const QUrl url(entry.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
        // Tests for the key, not for a valid URL. An entry with a malformed URL must not pass for
        // an untitled document; it fails the check of the file further down.
        if (!entry.contains(QStringLiteral("url"))) {
            if (!draft)
                continue;
            ++*remaining;
            reopenDraft(draft, placeWindow);
            continue;
        }
        // A file whose draft is gone opens as it is; a draft whose file is gone comes back with
        // the other drafts, untitled.
        if (!isOpenableFileURL(url) || !QFileInfo(url.toLocalFile()).isFile())
            continue;
        ++*remaining;
        openDocumentWithContentsOfURL(
            url, true,
            [this, draft, placeWindow](Document *document, bool shown,
                                       const std::optional<PlatformError> &error) {
                // A file still being read in steps leaves its draft to come back untitled.
                if (!document || !draft || document->isDocumentEdited() || document->isReading()) {
                    placeWindow(document, shown, error);
                    return;
                }
                takeUpDraft(document, draft,
                            [placeWindow, document, shown, error] { placeWindow(document, shown, error); });
            });
    }
    finished();
}

// Opens the drafts that no document in m_documents holds, so it is to be called once the documents
// that may take up a draft have done so. `done` runs even when some drafts cannot be read.
void DocumentController::reopenDrafts(std::function<void()> done) {
    QSet<QUrl> held;
    for (Document *document : m_documents)
        held.insert(document->autosavedContentsFileURL());
    auto remaining = std::make_shared<int>(1);
    auto finished = [remaining, done = std::move(done)] {
        if (--*remaining == 0 && done)
            done();
    };
    for (const std::shared_ptr<DraftFile> &draft : DraftFile::all()) {
        if (held.contains(QUrl::fromLocalFile(draft->path())))
            continue;
        ++*remaining;
        reopenDraft(draft,
                    [finished](Document *, bool, const std::optional<PlatformError> &) { finished(); });
    }
    finished();
}

// Reads the draft over a document already opened from its file, which keeps its URL. `done` is
// called whatever the outcome and must not be empty.
void DocumentController::takeUpDraft(Document *document, const std::shared_ptr<DraftFile> &draft,
                                     std::function<void()> done) {
    QPointer<Document> reading(document);
    Document::runReadJob(
        document->readJobForDraft(draft->path(), document->fileType()), draft->path(),
        document->canConcurrentlyReadDocumentsOfType(document->fileType()),
        [reading, draft, done = std::move(done)](const Document::ReadApply &apply, const FileVersion &) {
            PlatformError error;
            // Left where it is when it does not read: it may be all there is of the edits.
            if (reading && !reading->isClosed() && !reading->isDocumentEdited()) {
                if (reading->applyRead(apply, draft->path(), &error))
                    reading->setDraft(draft);
                else
                    qWarning("Error: %s", qPrintable(error.localizedDescription()));
            }
            done();
        });
}

// Brings a draft back as an untitled document of the default type, shown at once. The document
// joins m_documents only when its text has been applied, so a failed draft never appears in the
// list. `completion` is called directly and must not be empty.
void DocumentController::reopenDraft(const std::shared_ptr<DraftFile> &draft, OpenCompletion completion) {
    PlatformError error;
    Document *made = makeUntitledDocumentOfType(defaultType(), &error);
    if (!made) {
        completion(nullptr, false, error);
        return;
    }
    const QString type = made->fileType();
    Document::ReadJob job = made->readJobForDraft(draft->path(), type);
    const bool concurrently = made->canConcurrentlyReadDocumentsOfType(type);
    // Held by the controller until the read is applied, as an opened document is.
    made->setParent(this);
    QPointer<DocumentController> self(this);
    QPointer<Document> reading(made);
    Document::runReadJob(std::move(job), draft->path(), concurrently,
                         [self, draft, reading, completion = std::move(completion)](
                             const Document::ReadApply &apply, const FileVersion &) {
                             if (!self || !reading) {
                                 completion(nullptr, false, std::nullopt);
                                 return;
                             }
                             std::unique_ptr<Document> read(reading.data());
                             PlatformError error;
                             if (!read->applyRead(apply, draft->path(), &error)) {
                                 // Left where it is: it may be all there is of the text.
                                 qWarning("Error: %s", qPrintable(error.localizedDescription()));
                                 completion(nullptr, false, error);
                                 return;
                             }
                             // Numbered once it is among the documents, so that drafts read together differ.
                             read->setUntitledNumber(self->nextUntitledNumber());
                             read->setDraft(draft);
                             Document *opened = read.release();
                             self->addDocument(opened);
                             opened->makeWindowControllers();
                             opened->showWindows();
                             completion(opened, false, std::nullopt);
                         });
}

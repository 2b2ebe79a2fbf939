#pragma once

#include "platform/ui/DocumentType.h"
#include "platform/ui/PlatformError.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Document;
class DraftFile;
class OperationQueue;
class RecentDocuments;
class Window;

// The application's documents: making, opening (reading off the main thread when the document
// allows it), untitled names, the current document, recent documents, reviewing unsaved
// documents and saving and replaying the open document windows across launches. The first
// controller made in the process is the shared one; it lives to the end of the process.
class DocumentController : public QObject {
    Q_OBJECT

public:
    using OpenCompletion = std::function<void(Document *document, bool wasAlreadyOpen,
                                              const std::optional<PlatformError> &error)>;

    DocumentController();
    ~DocumentController() override;

    // The first controller made; made here when there is none yet.
    static DocumentController &shared();

    // The first type registered is the default one (untitled documents, unknown extensions).
    void registerDocumentType(DocumentType type);
    const DocumentType *documentType(const QString &name) const;
    QString defaultType() const;
    QString typeForContentsOfURL(const QUrl &url) const;

    // Open documents, in the order they were added.
    std::vector<Document *> documents() const;
    // The document of the main window: the last document window made main, which stays main
    // while a panel or another application is active.
    Document *currentDocument() const;
    Document *documentForURL(const QUrl &url) const;
    Document *documentForWindow(const Window *window) const;

    // A local file URL with an absolute path holding no NUL (the file system would cut the path
    // there and open another file). Only such URLs are opened.
    static bool isOpenableFileURL(const QUrl &url);
    virtual void openDocumentWithContentsOfURL(const QUrl &url, bool display, OpenCompletion completion);
    // Opens and shows each, then tells of every one that failed in one alert (the error itself
    // when only one did); `done` runs once all were tried. Files chosen in the open panel, named
    // on the command line or sent by another program all come this way.
    void openDocumentsWithContentsOfURLs(const QList<QUrl> &urls, std::function<void()> done = {});
    // The one alert for the documents that could not be opened.
    static void presentOpenErrors(const std::vector<PlatformError> &errors);
    // The new document, or none with `error` set.
    virtual Document *openUntitledDocumentAndDisplay(bool display, PlatformError *error);
    Document *makeUntitledDocumentOfType(const QString &type, PlatformError *error);
    // The controller takes ownership.
    virtual void addDocument(Document *document);
    // Releases the document (later in this turn's clean-up).
    virtual void removeDocument(Document *document);

    Q_INVOKABLE void newDocument(QObject *sender);
    Q_INVOKABLE void openDocument(QObject *sender);
    Q_INVOKABLE void clearRecentDocuments(QObject *sender);

    // Asks about every edited document in turn (bringing its window forward); false as soon as
    // one is cancelled. Documents that autosave in place are written instead.
    void reviewUnsavedDocuments(std::function<void(bool)> completion);
    void closeAllDocuments();
    // Each document's writeUnsavedChanges, as the process is to end without questions.
    void writeAllUnsavedChanges();
    // Autosaves every document that asks for it (on deactivation and on quit).
    void autosaveAllDocuments(std::function<void()> done = {});

    RecentDocuments &recentDocuments() const;
    void noteNewRecentDocumentURL(const QUrl &url);
    QList<QUrl> recentDocumentURLs() const;

    // The document windows on screen, back to front, with their frames and window controllers'
    // states (a document without a file by its draft), and the identifiers of the other
    // restorable windows on screen, in Session.json of the state folder. It is written again a
    // moment after windows or documents change, so that a crash loses little of it.
    static QString sessionFilePath();
    QByteArray encodeSession() const;
    // Writes `session` now, after the writes still queued; a pending write is dropped.
    void writeSession(const QByteArray &session);
    void saveSession() { writeSession(encodeSession()); }
    // The windows or documents changed: the shared controller (when there is one; it alone keeps
    // the session) encodes the session sessionWriteDelay seconds after the last change and
    // writes it on its queue.
    static void invalidateRestorableState();
    // A document took a new draft: the session naming it is written on the next turn, so that a
    // crash a moment later finds the draft's document.
    static void invalidateRestorableStateNow();
    static constexpr double sessionWriteDelay = 1.0;
    // Reopens the saved windows, then the drafts no saved window named; `done` runs once every
    // one has been tried.
    void restoreSession(std::function<void()> done);
    // Every draft a run left that no open document holds comes back as a document without a
    // file on screen, holding the draft's text and counted as edited; `done` runs once every one
    // has been tried.
    void reopenDrafts(std::function<void()> done);
    // Brings back a window of no document by its restoration identifier (a saved identifier is
    // outside data: the restorer decides what it stands for). None: such windows stay closed.
    using WindowRestorer = std::function<void(const QString &identifier)>;
    void setWindowRestorer(WindowRestorer restorer) { m_windowRestorer = std::move(restorer); }

Q_SIGNALS:
    void documentsChanged();

private:
    WindowRestorer m_windowRestorer;
    struct Review {
        std::vector<QPointer<Document>> edited;
        std::function<void(bool)> completion;
    };
    // One answer at a time; a cancel ends the review.
    static void reviewFrom(const std::shared_ptr<Review> &review, size_t index);
    void scheduleSessionWrite(double delay = sessionWriteDelay);
    int nextUntitledNumber() const;
    // Adds and shows a document whose read goes in steps before reading it.
    void openInSteps(const QUrl &url, std::unique_ptr<Document> document, bool display);
    // `document` none: it went before its read ended.
    void finishOpeningInSteps(const QUrl &url, Document *document, const std::optional<PlatformError> &error);
    void reopenDraft(const std::shared_ptr<DraftFile> &draft, OpenCompletion completion);
    // Puts the text of a file's draft, which a crashed run left, into the file's document just
    // opened: it counts as edited and keeps the draft. Left alone when the document changed or
    // closed meanwhile. `done` runs on the main thread either way.
    void takeUpDraft(Document *document, const std::shared_ptr<DraftFile> &draft, std::function<void()> done);
    void finishOpening(const QUrl &url, std::unique_ptr<Document> document, bool display,
                       const std::optional<PlatformError> &error);

    std::vector<DocumentType> m_types;
    std::vector<Document *> m_documents; // owned through the QObject tree
    QHash<QUrl, std::vector<OpenCompletion>> m_opening;
    mutable std::unique_ptr<RecentDocuments> m_recent;
    std::unique_ptr<OperationQueue> m_sessionQueue;
    quint64 m_sessionGeneration = 0;
    // While the session is being restored it is not written: it would miss what is still coming.
    int m_restoringSession = 0;
};

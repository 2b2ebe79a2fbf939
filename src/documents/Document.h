#pragma once

#include "app/AppDocument.h"
#include "app/DocumentChange.h"
#include "documents/DocumentPane.h"
#include "documents/TextFileReader.h"
#include "platform/core/Range.h"
#include "platform/core/WeakObjectSet.h"
#include "platform/encoding/ByteOrderMark.h"
#include "platform/encoding/Encoding.h"
#include "platform/files/FileAttributes.h"
#include "platform/text/TextBuffer.h"
#include "platform/ui/Document.h"
#include "platform/ui/DocumentType.h"
#include "platform/ui/ViewController.h"
#include "vintrel/SyntaxType.h"

#include <QCache>
#include <QDateTime>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BasicTextView;
class ExtraWindowControllerRole;
struct PrintInfo;
class QMimeData;
class ScrollView;
class Syntax;
class TextStorage;
class WindowController;

namespace Documents {

// One open text document: its encoding, its text storage (shared by every view of it), its syntax
// type and colouring object, weak links to the views of its window, and the state the sidebar, the
// tab strip and window restoration read. Reading decodes the file on the reading thread with the
// text file reader; saving writes through the text file saver (earlier contents kept in the
// version store, safe save, encoding attribute). Main thread, apart from its read jobs.
class Document : public ::Document, public AppDocument {
    Q_OBJECT

public:
    // The document type the application registers, and how to make one.
    static inline const QString typeName = QStringLiteral("public.plain-text");
    static DocumentType documentType();

    Document();
    ~Document() override;

    Encoding encoding() const noexcept { return m_encoding; }
    void setEncoding(Encoding encoding) noexcept { m_encoding = encoding; }

    // Window state waiting for restoreRange.
    std::optional<Range> restoredRange() const { return m_restoredRange; }
    void setRestoredRange(std::optional<Range> range) { m_restoredRange = range; }
    std::optional<QPointF> restoredScrollPoint() const { return m_restoredScrollPoint; }
    void setRestoredScrollPoint(std::optional<QPointF> point) { m_restoredScrollPoint = point; }

    // The colouring object and delegate of the pane's text view; made by createSyntaxType.
    Syntax *syntax() const { return m_syntax.get(); }
    std::optional<QString> manuallySetSyntaxName() const { return m_manuallySetSyntaxName; }
    void setManuallySetSyntaxName(std::optional<QString> name) { m_manuallySetSyntaxName = std::move(name); }
    // None until the first detection with a pane.
    std::optional<SyntaxType> syntaxType() const { return m_syntaxType; }

    // Owned, never replaced.
    TextStorage *textStorage() const { return m_textStorage.get(); }

    // The file's modification date as last read, or the moment of the first call.
    QDateTime sortDate() override;
    QString toolTip() const override { return m_toolTip; }
    // A value that differs from the stored one is reported to the document controller.
    void setToolTip(const QString &toolTip);
    bool hasSavedOnce() const noexcept { return m_hasSavedOnce; }
    void setHasSavedOnce(bool saved) noexcept { m_hasSavedOnce = saved; }
    // Text read while no editor pane existed, waiting for loadInitialText.
    const std::optional<TextBuffer> &initialText() const { return m_initialText; }
    // 32 × 32; every assignment is reported to the document controller, changed or not.
    QImage icon() const { return m_icon; }
    void setIcon(const QImage &icon);
    // What the file system said of the file at the last refresh; none before one succeeded.
    std::optional<FileAttributes> fileAttributes() const { return m_fileAttributes; }

    // The views of the document's window, each held weakly (their implementations are QObjects).
    DocumentTabStrip *tabViewController() const override;
    void setTabViewController(DocumentTabStrip *strip);
    DocumentSidebar *documentsViewController() const override;
    // Also hands this document to the sidebar.
    void setDocumentsViewController(DocumentSidebar *sidebar);
    DocumentPane *textViewController() const;
    // Attaches the pane to this document; on the next turn its text view becomes the window's first
    // responder.
    void setTextViewController(DocumentPane *pane);
    ViewController *quickLookViewController() const { return m_quickLookViewController; }
    void setQuickLookViewController(ViewController *controller) { m_quickLookViewController = controller; }
    ViewController *previewViewController() const { return m_previewViewController; }
    void setPreviewViewController(ViewController *controller) { m_previewViewController = controller; }

    // The extra windows, owned, in the order they were opened.
    const std::vector<std::unique_ptr<ExtraWindowControllerRole>> &extraWindowControllers() const {
        return m_extraWindowControllers;
    }
    void addExtraWindowController(std::unique_ptr<ExtraWindowControllerRole> controller);
    // Takes it out of the list and deletes it later: it may be in a call from its own window.
    void removeExtraWindowController(ExtraWindowControllerRole *controller);
    // A syntax object of the document's type for the extra window's pane, which then colours it,
    // follows the document's storage and reports its edits to the window.
    void makeExtraWindowSyntax(ExtraWindowControllerRole &controller);

    bool hasCheckedForExtensionLessSyntax() const noexcept { return m_hasCheckedForExtensionLessSyntax; }

    // The first window controller when it is a document window's, else none.
    WindowController *windowController() const;
    // The pane's text view as the application core sees it; the pane itself gives the view.
    EditorTextView *textView() const override;
    // A contiguous copy of the pane's text ("" without one): not for a keystroke's path.
    QString text() const;
    // The zero range without a pane.
    Range selectedRange() const;
    // The manual choice, else the type's raw value, else "Tervane".
    QString syntaxName() const;

    // Puts initialText into the pane's text view, then restoreRange and createSyntaxType.
    void loadInitialText();
    // Applies restoredRange (when it fits the text) and restoredScrollPoint (when not the origin).
    void restoreRange();
    // Detects the type; when it changed, makes the syntax objects of the pane and extra windows.
    void createSyntaxType();
    // The type for the document's file URL, text, manual choice and the syntax list.
    SyntaxType detectSyntaxType() const;
    // Process-wide: extension to the raw value found for it in the syntax list.
    static QCache<QString, QString> &syntaxTypeCache();
    static constexpr int syntaxTypeCacheLimit = 20;

    // The image "DocumentIcon" at 32 × 32, made once.
    static const QImage &defaultIcon();
    // The file's folder for display with its name (the iCloud folder as reference), or the display
    // name of an untitled document. Any thread: it looks at the file system.
    static QString toolTipString(const QUrl &fileURL, const QString &displayName,
                                 const QString &ubiquitousPath);
    // Refresh fileAttributes, sortDate and toolTip, and the icon, in the background.
    void updateFileAttributes();
    void updateIcon();

    // Actions from the menus, the toolbar and the sidebar. Each does nothing when the pane, view or
    // file it needs is missing; revealing and opening elsewhere beep instead.
    // The panels toggle: open one when it is closed, close it when it is open.
    Q_INVOKABLE void showInfo(QObject *sender) override;
    Q_INVOKABLE void showHex();
    Q_INVOKABLE void showGoToLine();
    // One more extra window at every call.
    Q_INVOKABLE void showExtra() override;
    // Brings the window forward when there is one, else opens it.
    Q_INVOKABLE void showQuickLook(QObject *sender) override;
    Q_INVOKABLE void showPreview(QObject *sender) override;
    // When the document cannot be previewed (the web engine cannot run in this process, or the
    // text is too long for a page), says why in an alert and returns true.
    bool refusePreview();
    // Opens the file with the application the desktop associates with it.
    Q_INVOKABLE void previewExternal(QObject *sender) override;
    Q_INVOKABLE void revealInFinder(QObject *sender) override;
    // Pops up the sharing services for the document's items below `sender`, a widget.
    Q_INVOKABLE void share(QObject *sender);
    // As typed, in place of the view's selection: one undo step.
    void insertText(const QString &text);
    // Inserts the plain text of `pasteboard` as insertText does (beeps when it has none), then a
    // line break when `newLine`, whether or not there was text.
    void insertTextFromPasteboard(const QMimeData *pasteboard, bool newLine);

    // The application's shared print info (or the one set), with the margins of the settings
    // applied at every read: "MarginsMin" on each side, 12 points more at the bottom for the
    // header, not centred, paginated automatically.
    const std::shared_ptr<PrintInfo> &printInfo();
    void setPrintInfo(std::shared_ptr<PrintInfo> printInfo) { m_overriddenPrintInfo = std::move(printInfo); }
    // The print panel with its preview and the accessory "Print", over a printed view of this
    // document's text as wide as the page's text area less one left margin. Ignores the settings
    // and reports no error; none only while no printed view can be made.
    std::unique_ptr<PrintOperation> printOperationWithSettings(const QVariantMap &settings,
                                                               PlatformError *error) override;

    void makeWindowControllers() override;
    void updateChangeCount(ChangeType change) override;
    // A plain-text document looks at its text once more on its first edit, to find a syntax
    // its name did not give.
    void detectSyntaxOnFirstEdit();
    bool hasWholeFirstLine() const;
    void setFileURL(const QUrl &url) override;
    void close() override;

    bool canConcurrentlyReadDocumentsOfType(const QString &type) const override;
    // Files larger than this show their window and first page before the rest is decoded.
    static constexpr qint64 readInStepsFromSize = qint64(4) << 20;
    bool readsInSteps(const QUrl &url, const QString &type) const override;
    // The job decodes the file with the reading settings of the moment it was made; the apply puts
    // the text in place. A file that cannot be read is an error naming it and the reason; no text
    // is handed over.
    ReadJob readJobForURL(const QUrl &url, const QString &type) const override;
    // A draft is read as UTF-8, whatever the reading settings say.
    ReadJob readJobForDraft(const QString &path, const QString &type) const override;

    bool autosavesInPlace() const override;
    // A snapshot of the text (O(1)), encoded as UTF-8 on the save queue.
    DraftData draftData(PlatformError *error) override;
    // The bytes a save writes, encoded on the calling thread.
    std::optional<QByteArray> dataOfType(const QString &type, PlatformError *error) override;
    void saveToURL(const QUrl &url, const QString &type, SaveOperation operation,
                   Completion completion) override;
    std::optional<QVariantMap> fileAttributesToWriteToURL(const QUrl &url, const QString &type,
                                                          SaveOperation operation,
                                                          const QUrl &originalContentsURL,
                                                          PlatformError *error) override;
    // Takes a snapshot of the text (O(1)) with the encoding and the saving settings; the writer
    // encodes it and writes through the text file saver on the save queue. An encoding failure
    // there is the cannot-convert error, and the file is left as it was. An autosave fails when
    // the file's earlier version cannot be kept; any other save goes ahead without it, and the
    // first such save of the document tells the user before it completes.
    Writer writerForSave(const QString &path, const QString &type, SaveOperation operation,
                         const QVariantMap &attributes, PlatformError *error) override;
    std::optional<QString> fileNameExtensionForType(const QString &type,
                                                    SaveOperation operation) const override;
    // With a save that failed for the encoding, the panel offers the encodings, UTF-8 chosen.
    bool prepareSavePanel(SavePanel &panel) override;
    // The text, as UTF-8, in the version store under the file's path (or the display name).
    bool keepUnsavedContents(PlatformError *error) override;

private:
    // Reads the file at `path` with the reading settings, and its encoding attribute when asked.
    static ReadJob readJob(const QString &path, const TextFileReader::Request &settings,
                           bool readsEncodingAttribute);
    BasicTextView *paneTextView() const;
    ScrollView *paneScrollView() const;
    // The hand-over of a read, on the main thread.
    void applyReadText(Encoding encoding, const TextBuffer &text, ByteOrderMark::Form form);
    // A read in steps: appends a batch of the file's text (or replaces all with it when `restart`:
    // the encoding it was decoded in failed later in the file), the view kept from editing.
    void appendReadText(const TextBuffer &text, bool restart, double fraction);
    // Its end: the encoding and form of the whole text; the view becomes editable.
    void finishReadText(Encoding encoding, ByteOrderMark::Form form);
    // The reaction to a changed file URL, on the main thread.
    void fileURLDidChange();
    // The file's form when the document is still in the encoding it was read in; none for a new
    // document or one converted since, which the settings decide for.
    std::optional<ByteOrderMark::Form> fileForm() const;
    // The window's edited mark shows the change count.
    void showEditedMark();
    // Closes the pane's panel when it is open, else performs its segue.
    void togglePanel(ViewController *(DocumentPane::*panel)() const, DocumentPane::SegueIdentifier segue,
                     QObject *sender);
    // Brings the window of `controller` forward when there is one, else performs the pane's segue.
    void showWindowOf(ViewController *controller, DocumentPane::SegueIdentifier segue);
    void reportChange(DocumentChange change);
    // The alert that a save went ahead although the file's earlier version could not be kept.
    void tellVersionNotKept(const FileError &reason, std::function<void()> done);

    Encoding m_encoding;
    std::optional<Range> m_restoredRange;
    std::optional<QPointF> m_restoredScrollPoint;
    std::unique_ptr<Syntax> m_syntax;
    std::optional<QString> m_manuallySetSyntaxName;
    std::optional<SyntaxType> m_syntaxType;
    std::unique_ptr<TextStorage> m_textStorage;
    std::optional<QDateTime> m_sortDate;
    QString m_toolTip;
    bool m_hasSavedOnce = false;
    // Set by a save that failed because the text does not fit the encoding, until the next save.
    bool m_offersEncodingOnSave = false;
    // Made by saveToURL for the writer writerForSave makes within it: where that writer leaves
    // why the file's earlier version could not be kept.
    std::shared_ptr<std::optional<FileError>> m_nextSaveVersionNotKept;
    bool m_toldVersionNotKept = false;
    std::optional<TextBuffer> m_initialText;
    // The mark and byte order of the file as read in m_fileFormEncoding: saving in that encoding
    // keeps them, so an unedited save gives back the file's bytes.
    ByteOrderMark::Form m_fileForm;
    Encoding m_fileFormEncoding = Encodings::none;
    QImage m_icon;
    std::optional<FileAttributes> m_fileAttributes;
    QPointer<QObject> m_tabViewController;
    QPointer<QObject> m_documentsViewController;
    QPointer<QObject> m_textViewController;
    QPointer<ViewController> m_quickLookViewController;
    QPointer<ViewController> m_previewViewController;
    std::vector<std::unique_ptr<ExtraWindowControllerRole>> m_extraWindowControllers;
    // Extra windows already connected to the text storage's edits.
    WeakObjectSet m_observingExtraWindows;
    bool m_hasCheckedForExtensionLessSyntax = false;
    // The first-edit check ran on a first line without its terminator yet.
    bool m_awaitsWholeFirstLine = false;
    std::shared_ptr<PrintInfo> m_overriddenPrintInfo;
};

} // namespace Documents

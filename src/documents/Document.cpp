/*
 * Reads a file into the pane's text view, keeps its syntax type, icon and file attributes current,
 * and saves, drafts, prints and previews the text. A read job collects the text and hands back an
 * apply, which fills the view or, before a pane exists, m_initialText, which loadInitialText moves
 * into the view later. Saving runs the other way: saveToURL leaves a holder that writerForSave
 * picks up together with a snapshot of the text, and the writer encodes that snapshot without
 * touching the document. Look-ups in the file system run in Background and return through Main.
 * The pane, its view and the window may be missing at any time.
 */
#include "documents/Document.h"

#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppDocumentController.h"
#include "app/AppPrefs.h"
#include "app/DocumentSidebar.h"
#include "app/DocumentTabStrip.h"
#include "app/DocumentWindowRole.h"
#include "app/EditorTextView.h"
#include "app/MainStoryboard.h"
#include "documents/DocumentPane.h"
#include "documents/EncodingSetting.h"
#include "documents/ExtraWindowControllerRole.h"
#include "documents/FileAttributesToWrite.h"
#include "documents/PrintTextViewRole.h"
#include "documents/SaveErrors.h"
#include "documents/SaveNaming.h"
#include "documents/SyntaxDetection.h"
#include "documents/TextFileEncoder.h"
#include "documents/TextFileReader.h"
#include "documents/TextFileSaver.h"
#include "documents/TextReadSteps.h"
#include "documents/TextStorage.h"
#include "documents/VersionStore.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/ConstEncoding.h"
#include "pavisk/Defaults.h"
#include "pavisk/File.h"
#include "pavisk/FolderPath.h"
#include "pavisk/Notification.h"
#include "pavisk/StringEncoding.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Localized.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UndoManager.h"
#include "platform/files/ExtendedAttributes.h"
#include "platform/files/SafeSaver.h"
#include "platform/text/ScrollView.h"
#include "platform/text/TextBuffer.h"
#include "platform/text/TextEditingGuard.h"
#include "platform/text/TextStorageBase.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Application.h"
#include "platform/ui/HTMLEngine.h"
#include "platform/ui/HTMLView.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/PrintOperation.h"
#include "platform/ui/PrintPanel.h"
#include "platform/ui/SavePanel.h"
#include "platform/ui/SharingService.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowController.h"
#include "platform/ui/Workspace.h"
#include "vintrel/Syntax.h"
#include "vintrel/SyntaxHelper.h"

#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QMimeDatabase>
#include <algorithm>
#include <cerrno>
#include <utility>

// Outside any namespace, as the resource system requires.
static void initAppResources() {
    Q_INIT_RESOURCE(AppResources);
}

namespace Documents {

namespace {

constexpr int iconSize = 32;
// The page header's line, kept free above the bottom margin.
constexpr double printHeaderHeight = 12;

// The application's beep; none before the application exists.
void beep() {
    if (Application *application = Application::instance())
        application->beep();
}

// The desktop's workspace; none before the application exists.
Workspace *sharedWorkspace() {
    Application *application = Application::instance();
    return application ? &application->workspace() : nullptr;
}

// Scales to a fixed square, ignoring the aspect ratio, and settles on one pixel format. updateIcon
// compares images with ==, which for QImage also takes size and format into account, so both the
// default icon and the theme's icon have to pass through here. A null image stays null, which
// callers use to see that there is no icon.
QImage iconImage(const QImage &image) {
    return image.isNull() ? image
                          : image.scaled(iconSize, iconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The desktop's icon for the kind of file at `path`, none when its theme has none. The kind is
// looked up off the main thread; the theme only on it.
QString iconNameForFile(const QString &path) {
    // mimeTypeForFile may open the file to look at its contents, so the call can wait on a slow
    // disk.
    return QMimeDatabase().mimeTypeForFile(path).iconName();
}

// What a save encodes, taken on the main thread: later edits do not reach it, and any thread may
// encode it.
struct SavedText {
    TextSnapshot text;
    Encoding encoding;
    TextFileEncoder::Settings settings;

    std::optional<QByteArray> encode(PlatformError *error) const {
        return TextFileEncoder::encode(text, encoding, settings, error);
    }

    // Saves the text to `path`, encoded block by block straight into the new file: no copy of the
    // whole file's bytes is made. A text that does not fit its encoding fails with the
    // cannot-convert error, before the file is touched or a version kept.
    std::optional<::Document::WriteFailure> save(const QString &path,
                                                 std::optional<FileError> *versionNotKept) const {
        PlatformError encodingError;
        bool cannotEncode = false;
        // Runs inside the file saver. It returns 0 on success and an errno value otherwise; any
        // non-zero answer makes the saver give up on the new file.
        const SafeSaver::Contents contents = [&](const SafeSaver::ByteSink &sink) {
            int writeError = 0;
            // Remembers the sink's error code, because the encoder only learns from the false
            // answer that it has to stop.
            const auto write = [&](const QByteArray &block) {
                writeError = sink(block.constData(), block.size());
                return writeError == 0;
            };
            if (TextFileEncoder::encode(text, encoding, settings, write, &encodingError))
                return 0;
            // The encoder fails for two reasons, told apart by writeError. If the sink refused a
            // block, say with ENOSPC, writeError holds that code and is passed on. If writeError
            // is still 0, the text itself did not fit the encoding, and ECANCELED merely serves to
            // stop the saver.
            cannotEncode = writeError == 0;
            return cannotEncode ? ECANCELED : writeError;
        };
        // Runs the contents callback above before it returns, so cannotEncode and encodingError
        // are settled by the next lines. The lambda holds references to these locals and must not
        // outlive this call.
        std::optional<FileError> failed =
            TextFileSaver::save(path, contents, encoding, &VersionStore::shared(), versionNotKept);
        // Checked before the saver's own failure: after an encoding error the saver reports only
        // the ECANCELED it was given, which would hide the real reason from the user and from
        // saveToURL, which looks for the cannot-convert error.
        if (cannotEncode)
            return ::Document::WriteFailure(std::move(encodingError));
        if (failed)
            return ::Document::WriteFailure(std::move(*failed));
        return std::nullopt;
    }
};

// The text of the pane's view as it is now, in O(1); none, with the cannot-save error, without a
// view or its text. Main thread. Typing after a save starts a new undo step at once: a key already
// waiting must not join the step the save counts as saved.
std::optional<SavedText> savedText(BasicTextView *view, Encoding encoding,
                                   std::optional<ByteOrderMark::Form> fileForm, PlatformError *error) {
    const TextStorageBase *storage = view ? view->textStorage() : nullptr;
    if (!storage) {
        if (error)
            *error = SaveErrors::cannotSaveDocument().nsError();
        return std::nullopt;
    }
    // The preferences are read here, with the snapshot, so that a change of settings while the
    // writer is running cannot mix two sets of settings in one file.
    TextFileEncoder::Settings settings;
    settings.convertLineEndings = Defaults().boolForKey(Prefs::convertLineEndings);
    settings.lineEndings = Defaults().integerForKey(Prefs::lineEndings);
    settings.utf8WithBOM = Defaults().boolForKey(Prefs::utf8WithBOM);
    settings.fileForm = fileForm;
    if (view->undoManager())
        view->undoManager()->breakUndoCoalescing();
    return SavedText{storage->string().snapshot(), encoding, settings};
}

} // namespace

// The last member is the factory through which an empty document of this type is made.
DocumentType Document::documentType() {
    return {typeName, {}, {QStringLiteral("text/plain")}, [] { return std::make_unique<Document>(); }};
}

Document::Document()
    : m_encoding(EncodingSetting::initial(Defaults().boolForKey(Prefs::alwaysUseTextEncoding),
                                          Defaults().integerForKey(Prefs::encodingsPopUp)))
    , m_textStorage(std::make_unique<TextStorage>())
    , m_icon(defaultIcon()) {
    m_textStorage->setLineFoldingEnabled(false);
    // Typing is one undo step however long, so the edits themselves carry the first-edit check on
    // while the first line is still being typed.
    connect(m_textStorage.get(), &TextStorageBase::didProcessEditing, this, [this] {
        // Attribute changes such as colours also come through this signal; only changed characters
        // can change what the first line says. The flag keeps the check away from ordinary edits
        // once the first line is settled.
        if (m_awaitsWholeFirstLine && (m_textStorage->editedMask() & TextStorageBase::EditedCharacters))
            Main(this, [this] { detectSyntaxOnFirstEdit(); });
    });
}

Document::~Document() {
    // The syntax was created on the view and observes the text storage, so it goes first, whatever
    // the order in which the members are declared.
    m_syntax.reset();
}

// Stores the time at the first call, so a document without a file keeps one place in a list sorted
// by date; answering the current time anew would move it at every sort. updateFileAttributes
// replaces it with the file's modification date once that is known.
QDateTime Document::sortDate() {
    if (!m_sortDate)
        m_sortDate = QDateTime::currentDateTime();
    return *m_sortDate;
}

void Document::reportChange(DocumentChange change) {
    documentController().documentChanged(this, change);
}

// An unchanged tip is not reported, which spares the listeners work, since updateFileAttributes
// sets the tip after every save.
void Document::setToolTip(const QString &toolTip) {
    if (toolTip == m_toolTip)
        return;
    m_toolTip = toolTip;
    reportChange(DocumentChange::toolTip);
}

void Document::setIcon(const QImage &icon) {
    m_icon = icon;
    reportChange(DocumentChange::icon);
}

// The strip is held as the QObject behind its interface and cast back at each call. A strip that
// is not a QObject is therefore stored as null by the setter and never comes back from here. The
// sidebar and the text pane below are kept in the same way.
DocumentTabStrip *Document::tabViewController() const {
    return dynamic_cast<DocumentTabStrip *>(m_tabViewController.data());
}

void Document::setTabViewController(DocumentTabStrip *strip) {
    m_tabViewController = dynamic_cast<QObject *>(strip);
}

DocumentSidebar *Document::documentsViewController() const {
    return dynamic_cast<DocumentSidebar *>(m_documentsViewController.data());
}

void Document::setDocumentsViewController(DocumentSidebar *sidebar) {
    m_documentsViewController = dynamic_cast<QObject *>(sidebar);
    if (sidebar)
        sidebar->setDocument(this);
}

DocumentPane *Document::textViewController() const {
    return dynamic_cast<DocumentPane *>(m_textViewController.data());
}

void Document::setTextViewController(DocumentPane *pane) {
    m_textViewController = dynamic_cast<QObject *>(pane);
    if (pane)
        pane->setDocument(this);
    // Nothing is edited before the whole text is in.
    if (BasicTextView *view = paneTextView(); view && isReading())
        view->setEditable(false);
    // Postponed, because the pane may be set before its window is in place. Controller, window and
    // view are looked up again when this runs, as each may have come or gone in the meantime.
    Delay(0, this, [this] {
        WindowController *controller = windowController();
        Window *window = controller ? controller->window() : nullptr;
        if (BasicTextView *view = paneTextView(); view && window)
            window->makeFirstResponder(view);
    });
}

void Document::addExtraWindowController(std::unique_ptr<ExtraWindowControllerRole> controller) {
    m_extraWindowControllers.push_back(std::move(controller));
}

// Takes the controller out of the list before it is destroyed, so nothing that runs during its
// destruction finds it there. An unknown controller is ignored.
void Document::removeExtraWindowController(ExtraWindowControllerRole *controller) {
    const auto found = std::find_if(m_extraWindowControllers.begin(), m_extraWindowControllers.end(),
                                    [controller](const auto &each) { return each.get() == controller; });
    if (found == m_extraWindowControllers.end())
        return;
    std::unique_ptr<ExtraWindowControllerRole> removed = std::move(*found);
    m_extraWindowControllers.erase(found);
    // A QObject is given up to deleteLater, which destroys it only when control is back in the
    // event loop; a controller may thus have itself removed from within its own code. One that is
    // not a QObject is destroyed at the end of this method by the unique_ptr.
    if (auto *object = dynamic_cast<QObject *>(removed.get())) {
        removed.release();
        object->deleteLater();
    }
}

WindowController *Document::windowController() const {
    return DocumentWindowRole::controllerOf(this);
}

// The way to the view for nearly everything here that reads or changes the text. Null without a
// pane or when the pane has no view, so callers have to check.
BasicTextView *Document::paneTextView() const {
    DocumentPane *pane = textViewController();
    return pane ? pane->textView() : nullptr;
}

ScrollView *Document::paneScrollView() const {
    DocumentPane *pane = textViewController();
    return pane ? pane->scrollView() : nullptr;
}

EditorTextView *Document::textView() const {
    return dynamic_cast<EditorTextView *>(paneTextView());
}

// Answers from the pane's view alone: text still waiting in m_initialText is not included, and the
// answer is then empty.
QString Document::text() const {
    BasicTextView *view = paneTextView();
    return view ? view->string() : QString();
}

Range Document::selectedRange() const {
    BasicTextView *view = paneTextView();
    return view ? view->selectedRange() : Range::zero();
}

// A name the user chose wins over the detected type; the fixed name stands in only until a type
// has been detected.
QString Document::syntaxName() const {
    if (m_manuallySetSyntaxName)
        return *m_manuallySetSyntaxName;
    if (m_syntaxType)
        return m_syntaxType->rawValue();
    return QStringLiteral("Tervane");
}

void Document::makeWindowControllers() {
    std::unique_ptr<WindowController> controller =
        storyboard().instantiate<WindowController>(Const::Storyboard::document);
    // Also checked for its role, not only for null: windowController finds the document's
    // controller through DocumentWindowRole.
    if (!controller || !dynamic_cast<DocumentWindowRole *>(controller.get())) {
        qWarning("Error: %s", "the storyboard has no document window controller");
        return;
    }
    addWindowController(std::move(controller));
    if (!fileURL().isEmpty())
        updateFileAttributes();
}

// The second half of a read that finished before there was a pane. The order matters: restoreRange
// checks the range against the length of the text, and createSyntaxType may read the first line,
// so both need the text in the view.
void Document::loadInitialText() {
    if (!m_initialText)
        return;
    if (BasicTextView *view = paneTextView())
        view->setString(m_initialText->snapshot());
    restoreRange();
    createSyntaxType();
    // Without a pane the text keeps waiting for one.
    if (paneTextView())
        m_initialText.reset();
}

// Puts back the saved selection and scroll position, each once. Without a view or its text the
// range stays stored for a later call; with a view but no stored range the caret goes to the
// start. The scroll comes last, so that it has the final word over scrollRangeToVisible.
void Document::restoreRange() {
    BasicTextView *view = paneTextView();
    const TextStorageBase *shown = view ? view->textStorage() : nullptr;
    if (m_restoredRange && shown) {
        const Range range = *m_restoredRange;
        // With a text of 100 characters, location 100 and length 0 pass, which is a caret at the
        // very end. Location 10 with the largest qint64 as length fails, because it is compared
        // with 100 - 10 = 90, while 10 + length would have overflowed.
        const qint64 length = shown->string().length();
        // Compared without forming location + length, which restored state could overflow.
        if (range.location >= 0 && range.length >= 0 && range.location <= length &&
            range.length <= length - range.location) {
            view->setSelectedRange(range);
            view->scrollRangeToVisible(range);
        }
        // Dropped even if it did not fit: the file may have become shorter since the state was
        // saved, and the range must not be applied to some later text.
        m_restoredRange.reset();
    } else if (view) {
        view->setSelectedRange(Range::zero());
    }
    if (ScrollView *scrollView = paneScrollView();
        m_restoredScrollPoint && scrollView && *m_restoredScrollPoint != QPointF(0, 0)) {
        scrollView->scrollToPoint(*m_restoredScrollPoint);
        // The origin counts as nothing to restore in the condition above, so a later call does not
        // scroll the user back again.
        m_restoredScrollPoint = QPointF(0, 0);
    }
}

namespace {
// How much of the first line syntax detection reads.
constexpr qint64 firstLineLimit = 1024;
} // namespace

// One cache for all documents, made at the first call. QCache does no locking of its own, so it
// must be used from one thread at a time.
QCache<QString, QString> &Document::syntaxTypeCache() {
    static QCache<QString, QString> cache(syntaxTypeCacheLimit);
    return cache;
}

// Collects what detection may look at: the URL, a type set by hand, whether there is text and,
// only if the file name has no extension, the start of the first line. Changes nothing in the
// document; createSyntaxType acts on the answer.
SyntaxType Document::detectSyntaxType() const {
    SyntaxDetection::Input input;
    input.fileURL = fileURL();
    input.manuallySetSyntaxName = m_manuallySetSyntaxName;
    BasicTextView *view = paneTextView();
    if (const TextStorageBase *shown = view ? view->textStorage() : nullptr) {
        const TextBuffer &text = shown->string();
        input.hasText = !text.isEmpty();
        if (input.hasText && SyntaxDetection::pathExtension(input.fileURL).isEmpty()) {
            // Detection reads only the start of the line; a one-line text of any size costs no more.
            const Range line = text.lineRangeForRange(Range::zero());
            // A first line of 5,000,000 characters gives 1024 characters here, one of 20 gives all
            // 20.
            input.firstLine = text.substring(Range(0, std::min<qint64>(line.length, firstLineLimit)));
        }
    }
    return SyntaxDetection::detect(input, app().syntaxArray, syntaxTypeCache());
}

// Detects the type again and rebuilds the syntax only if the type has changed, so it can be called
// after each rename, load or edit at little cost. It needs a view and does nothing without one;
// loadInitialText calls it again once there is one.
void Document::createSyntaxType() {
    BasicTextView *view = paneTextView();
    if (!view)
        return;
    const SyntaxType detected = detectSyntaxType();
    if (m_syntaxType && *m_syntaxType == detected)
        return;
    // Set before the syntax objects are made, because makeExtraWindowSyntax reads the type from
    // the document it shows, which may be this one.
    m_syntaxType = detected;
    m_syntax = SyntaxHelper::createClass(detected, view);
    if (m_syntax) {
        view->setDelegate(m_syntax.get());
        // The pane registers the syntax it finds on attachment; one made later follows the
        // storage's edits only when registered here.
        m_syntax->registerTextStorageObservers(m_textStorage.get());
        m_syntax->recolorPage(true);
    }
    for (const std::unique_ptr<ExtraWindowControllerRole> &controller : m_extraWindowControllers)
        makeExtraWindowSyntax(*controller);
}

// Gives an extra window's view a syntax of its own for the document it shows, which comes from the
// controller and need not be this document. While that document is still being read, the view is
// locked; finishReadText unlocks it.
void Document::makeExtraWindowSyntax(ExtraWindowControllerRole &controller) {
    Document *shown = controller.extraDocument();
    DocumentPane *pane = controller.textViewController();
    BasicTextView *view = pane ? pane->textView() : nullptr;
    if (view && shown && shown->isReading())
        view->setEditable(false);
    if (!shown || !shown->syntaxType() || !view)
        return;
    controller.setSyntax(SyntaxHelper::createClass(*shown->syntaxType(), view));
    Syntax *syntax = controller.syntax();
    if (!syntax)
        return;
    syntax->recolorPage(true);
    syntax->registerTextStorageObservers(shown->textStorage());
    auto *observer = dynamic_cast<QObject *>(&controller);
    // This method runs again whenever the type changes. Remembering the controller keeps it at one
    // connection; a second one would count every edit twice.
    if (m_observingExtraWindows.insert(observer)) {
        ExtraWindowControllerRole *role = &controller;
        // The controller is the context object of the connection, so Qt cuts it when the
        // controller is destroyed and the captured role is not used after that. The storage is the
        // sender, so it exists whenever the lambda runs.
        TextStorage *storage = shown->textStorage();
        // Only edits of the characters count: folds and colours are views of the text.
        connect(storage, &TextStorageBase::didProcessEditing, observer, [role, storage] {
            if (storage->editedMask() & TextStorageBase::EditedCharacters)
                role->updateChangeCount();
        });
    }
    view->setDelegate(syntax);
}

// Only a new change can be the first edit; undoing, redoing and clearing the count leave the
// detection alone.
void Document::updateChangeCount(ChangeType change) {
    ::Document::updateChangeCount(change);
    if (change == changeDone)
        detectSyntaxOnFirstEdit();
}

// A first line typed key by key ("#", "#!", … "#!/bin/sh") says what it is only once it is whole, so
// the check counts as made when it found a type or the first line has its terminator.
void Document::detectSyntaxOnFirstEdit() {
    // Only a text taken for plain so far is looked at again, so a type already found is not
    // overturned by typing. createSyntaxType leaves m_syntaxType set, so it can be read again
    // right after the call.
    if (!m_hasCheckedForExtensionLessSyntax && m_syntaxType && *m_syntaxType == SyntaxType::plain) {
        createSyntaxType();
        m_hasCheckedForExtensionLessSyntax = *m_syntaxType != SyntaxType::plain || hasWholeFirstLine();
        m_awaitsWholeFirstLine = !m_hasCheckedForExtensionLessSyntax;
    }
}

// For "#!/bin/sh" without a line break both ends are 9 and the answer is false; with "\n" after it
// the contents still end at 9 but the line at 10, so it is true. Without a view there is nothing
// to wait for, and true ends the waiting.
bool Document::hasWholeFirstLine() const {
    BasicTextView *view = paneTextView();
    const TextStorageBase *shown = view ? view->textStorage() : nullptr;
    if (!shown)
        return true;
    qint64 start = 0, end = 0, contentsEnd = 0;
    shown->string().getLineStart(&start, &end, &contentsEnd, Range::zero());
    return end > contentsEnd;
}

// Compares the URL as the base class has stored it, not the argument, so setting the same URL
// again has no effects. The follow-up goes through Main, since it touches the window and the view.
void Document::setFileURL(const QUrl &url) {
    const QUrl old = fileURL();
    ::Document::setFileURL(url);
    const QUrl current = fileURL();
    if (old == current)
        return;
    Main(this, [this] { fileURLDidChange(); });
}

// Brings everything that depends on the file's name up to date. Detection uses the name's
// extension, so a rename can change the syntax. The rename is reported last, when the type already
// fits the new name; icon and attributes arrive later from the background.
void Document::fileURLDidChange() {
    updateIcon();
    NotificationCenter::defaultCenter().post(Notification::documentSaved, this);
    updateFileAttributes();
    // A new name changes nothing of what is saved: the mark keeps showing the change count.
    showEditedMark();
    createSyntaxType();
    NotificationCenter::defaultCenter().post(Notification::urlChanged, this);
    reportChange(DocumentChange::rename);
}

void Document::showEditedMark() {
    // A controller whose window is not loaded is left alone instead of being asked for its window.
    if (WindowController *controller = windowController(); controller && controller->isWindowLoaded())
        controller->window()->setDocumentEdited(isDocumentEdited());
}

// Closes the document together with its extra, quick look and preview windows. The syntax goes
// before the base class closes, while the view it was made for has not yet been taken down by that
// close.
void Document::close() {
    m_syntax.reset();
    ::Document::close();
    // Closing a window takes its controller out of the list.
    std::vector<QPointer<QObject>> closing;
    // Guarded pointers are collected first: closing changes m_extraWindowControllers, which would
    // break a loop running over it. If closing one controller destroys another, its pointer turns
    // null and the cast below skips it.
    for (const std::unique_ptr<ExtraWindowControllerRole> &controller : m_extraWindowControllers)
        closing.emplace_back(dynamic_cast<QObject *>(controller.get()));
    for (const QPointer<QObject> &object : closing)
        if (auto *controller = dynamic_cast<ExtraWindowControllerRole *>(object.data()))
            controller->close();
    for (ViewController *viewController : {m_quickLookViewController.data(), m_previewViewController.data()})
        if (Window *window = viewController ? viewController->viewWindow() : nullptr)
            if (WindowController *controller = window->windowController())
                controller->close();
}

const QImage &Document::defaultIcon() {
    // Loaded once and shared by all documents. The resources have to be registered before the
    // first QImage reads from them, hence the call inside the initializer.
    static const QImage icon = [] {
        initAppResources();
        return iconImage(
            QImage(QStringLiteral(":/tervane/") + Const::Image::documentIcon + QStringLiteral(".png")));
    }();
    return icon;
}

QString Document::toolTipString(const QUrl &fileURL, const QString &displayName,
                                const QString &ubiquitousPath) {
    if (!fileURL.isEmpty())
        return FolderPath::localizedFolderPathToDisplay(fileURL, ubiquitousPath, true);
    return displayName;
}

// Reads the file's attributes in the background and stores them, the sort date and the tool tip on
// the main thread. A document without a local file is skipped, and a failed read leaves the
// earlier values as they are.
void Document::updateFileAttributes() {
    const QUrl url = fileURL();
    const QString path = url.toLocalFile();
    if (path.isEmpty())
        return;
    // The document may be closed and destroyed before the background work is done. The guarded
    // pointer is only carried through the background and is looked at on the main thread.
    QPointer<Document> self(this);
    // The tool tip looks at the file system too, so it is made here, from values taken now.
    Background([self, url, path, name = displayName(), ubiquitous = app().ubiquitiosPath] {
        FileResult<FileAttributes> read = FileAttributes::ofPath(path);
        if (!read)
            return;
        QString toolTip = toolTipString(url, name, ubiquitous);
        Main([self, attributes = std::move(read).value(), toolTip = std::move(toolTip)] {
            if (!self)
                return;
            self->m_fileAttributes = attributes;
            // Some file systems give no usable date; the earlier sort date is then kept.
            if (attributes.modificationDate.isValid())
                self->m_sortDate = attributes.modificationDate;
            self->setToolTip(toolTip);
        });
    });
}

// Finds the kind of file in the background, then fetches the icon from the theme on the main
// thread, since QPixmap belongs to the GUI thread.
void Document::updateIcon() {
    const QString path = fileURL().toLocalFile();
    if (path.isEmpty())
        return;
    QPointer<Document> self(this);
    Background([self, path] {
        const QString name = iconNameForFile(path);
        Main([self, name] {
            if (!self)
                return;
            const QImage image = iconImage(QIcon::fromTheme(name).pixmap(iconSize, iconSize).toImage());
            // A theme without this icon gives a null image, and the present icon stays. An image
            // equal to the present one is not set again, so listeners hear only of real changes.
            if (image.isNull() || image == defaultIcon() || image == self->m_icon)
                return;
            self->setIcon(image);
        });
    });
}

// MARK: actions

void Document::togglePanel(ViewController *(DocumentPane::*panel)() const,
                           DocumentPane::SegueIdentifier segue, QObject *sender) {
    DocumentPane *pane = textViewController();
    if (!pane)
        return;
    if (ViewController *open = (pane->*panel)())
        pane->dismissViewController(open);
    else
        pane->performSegueWithIdentifier(segue, sender);
}

void Document::showInfo(QObject *sender) {
    togglePanel(&DocumentPane::infoViewController, DocumentPane::SegueIdentifier::infoSegue, sender);
}

void Document::showHex() {
    togglePanel(&DocumentPane::hexViewController, DocumentPane::SegueIdentifier::hexSegue, this);
}

void Document::showGoToLine() {
    togglePanel(&DocumentPane::goToLineViewController, DocumentPane::SegueIdentifier::goToLineSegue, this);
}

void Document::showExtra() {
    if (DocumentPane *pane = textViewController())
        pane->performSegueWithIdentifier(DocumentPane::SegueIdentifier::extraSegue, this);
}

// Brings an existing window to the front, or has the pane open one. A controller that has no
// window yet is left alone, so that no second one is opened.
void Document::showWindowOf(ViewController *controller, DocumentPane::SegueIdentifier segue) {
    if (controller) {
        if (Window *window = controller->viewWindow())
            window->makeKeyAndOrderFront(nullptr);
    } else if (DocumentPane *pane = textViewController()) {
        pane->performSegueWithIdentifier(segue, this);
    }
}

void Document::showQuickLook(QObject *) {
    showWindowOf(m_quickLookViewController, DocumentPane::SegueIdentifier::quickLookSegue);
}

void Document::showPreview(QObject *) {
    // The refusal is checked only when a new preview would be made; a preview already open comes
    // to the front even if the text has since grown past the limit.
    if (!m_previewViewController && refusePreview())
        return;
    showWindowOf(m_previewViewController, DocumentPane::SegueIdentifier::previewSegue);
}

// Checked before any web view exists: the engine would end the program instead.
bool Document::refusePreview() {
    // The engine is asked first, and its reason wins over the size. A text of exactly
    // maximumLength is still allowed.
    std::optional<QString> refusal = HTMLEngine::unavailableReason();
    const BasicTextView *view = paneTextView();
    if (!refusal && view && view->textStorage()->length() > HTMLView::maximumLength)
        refusal = LString("The document is too large to preview as a web page.");
    if (!refusal)
        return false;
    auto *alert = new Alert;
    alert->setMessageText(LFString(LString("“%@” cannot be previewed."), displayName()));
    alert->setInformativeText(*refusal);
    alert->addButtonWithTitle(LString("OK"));
    alert->beginSheetModalForWindow(windowForSheet(), [](int) {});
    return true;
}

void Document::previewExternal(QObject *) {
    const QString path = fileURL().toLocalFile();
    // Without a local file there is no application to look up, and the empty answer leads to the
    // beep below.
    const std::optional<QString> application =
        path.isEmpty() ? std::nullopt : File::defaultAppName(fileURL());
    Workspace *workspace = sharedWorkspace();
    if (!application || !workspace ||
        !workspace->openURLWithApplication(QUrl::fromLocalFile(path), *application))
        beep();
}

void Document::revealInFinder(QObject *) {
    const QString path = fileURL().toLocalFile();
    Workspace *workspace = sharedWorkspace();
    // A file manager that is missing, or will not show the folder, is named in an alert.
    if (path.isEmpty() || !workspace ||
        !workspace->selectFile(path, QString(),
                               Workspace::alertingFailure(QFileInfo(path).absolutePath(), windowForSheet())))
        beep();
}

// The picker is a menu of the services that take the items, dropping from the view's lower edge.
void Document::share(QObject *sender) {
    auto *view = qobject_cast<QWidget *>(sender);
    if (!view)
        return;
    const QVariantList items = App::sharingItems(this);
    auto *picker = new QMenu(view);
    // The menu deletes itself when it closes. It is also the context of the connections below,
    // which go with it.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    for (SharingService *service : SharingService::servicesForItems(items))
        connect(picker->addAction(service->image(), service->title()), &QAction::triggered, picker,
                [service, items] {
                    if (!service->performWithItems(items))
                        beep(); // e.g. a mail program that cannot take a text this long
                });
    picker->popup(view->mapToGlobal(view->rect().bottomLeft()));
}

void Document::insertText(const QString &text) {
    if (BasicTextView *view = paneTextView())
        view->insertText(text, view->selectedRange());
}

// Replaces the selection with the pasteboard's text. The line break asked for by newLine is
// inserted even if there was no text and the beep sounded.
void Document::insertTextFromPasteboard(const QMimeData *pasteboard, bool newLine) {
    BasicTextView *view = paneTextView();
    if (!view)
        return;
    if (pasteboard && pasteboard->hasText())
        view->insertText(pasteboard->text(), view->selectedRange());
    else
        beep();
    if (newLine)
        view->insertNewline(this);
}

// MARK: printing

const std::shared_ptr<PrintInfo> &Document::printInfo() {
    // The setting is kept in single precision.
    const double margin = double(float(Defaults().doubleForKey(Prefs::Print::marginsMin)));
    // The same object is kept and handed out again, but its margins are set anew at each call, so
    // changed print preferences take effect with the next print.
    if (!m_overriddenPrintInfo)
        m_overriddenPrintInfo = PrintInfo::shared();
    PrintInfo &info = *m_overriddenPrintInfo;
    // With margins of 20 and the header switched on, the bottom margin becomes 32; the other three
    // stay at 20.
    info.bottomMargin = Defaults().boolForKey(Prefs::Print::header) ? margin + printHeaderHeight : margin;
    info.leftMargin = margin;
    info.rightMargin = margin;
    info.topMargin = margin;
    info.horizontallyCentered = false;
    info.verticallyCentered = false;
    info.horizontalPagination = PrintInfo::Pagination::automatic;
    info.verticalPagination = PrintInfo::Pagination::automatic;
    return m_overriddenPrintInfo;
}

// Builds the print view, the operation and its panel. The settings argument is not used:
// everything comes from printInfo and the print preferences. Null means that no print view could
// be made.
std::unique_ptr<PrintOperation> Document::printOperationWithSettings(const QVariantMap &, PlatformError *) {
    const std::shared_ptr<PrintInfo> info = printInfo();
    std::unique_ptr<PrintTextViewRole> view =
        PrintTextViewRole::make(PrintTextViewRole::frameForPrintInfo(*info), this);
    if (!view)
        return nullptr;
    // The operation takes over the view, so the plain pointer is kept beforehand to connect the
    // accessory to it. It is valid only as long as the operation keeps the view.
    PrintTextViewRole *printed = view.get();
    auto operation = std::make_unique<PrintOperation>(std::move(view), info);
    operation->setShowsPrintPanel(true);
    PrintPanel *panel = operation->printPanel();
    panel->setOptions(PrintPanel::showsPreview | PrintPanel::showsPaperSize | PrintPanel::showsOrientation);
    std::unique_ptr<ViewController> accessory =
        storyboard().instantiate<ViewController>(Const::Storyboard::print);
    // Looked up before the accessory is moved into the panel, since the unique_ptr is empty
    // afterwards. An accessory without this role is shown but not connected to the view.
    auto *role = dynamic_cast<PrintAccessoryRole *>(accessory.get());
    panel->addAccessoryController(std::move(accessory));
    if (role)
        role->setPrintTextView(printed);
    return operation;
}

// Reading may run off the main thread because a read job works on the values it captured and
// leaves all changes to its apply.
bool Document::canConcurrentlyReadDocumentsOfType(const QString &) const {
    return true;
}

bool Document::readsInSteps(const QUrl &url, const QString &) const {
    // QFileInfo gives size 0 for a file that does not exist, so a missing file takes the ordinary
    // read and fails there.
    return QFileInfo(url.toLocalFile()).size() > readInStepsFromSize;
}

::Document::ReadJob Document::readJobForURL(const QUrl &url, const QString &) const {
    // The preferences are read while the job is being made, so the job itself never has to ask for
    // them.
    TextFileReader::Request request;
    request.alwaysUseTextEncoding = Defaults().boolForKey(Prefs::alwaysUseTextEncoding);
    request.encodingsPopUp = Defaults().integerForKey(Prefs::encodingsPopUp);
    return readJob(url.toLocalFile(), request, true);
}

::Document::ReadJob Document::readJobForDraft(const QString &path, const QString &) const {
    // A draft is UTF-8 (see draftData), whatever the reading settings say.
    ReadJob job = readJob(path, TextFileReader::Request(), false);
    if (fileURL().isEmpty())
        return job;
    // The draft of a file's edits: the file keeps the encoding and form it was read in.
    return [job = std::move(job)](const ReadStep &step) -> ReadApply {
        // The wrapped apply stores the draft's UTF-8 as the document's encoding, so the three
        // values are put aside and set again afterwards. For a file read in UTF-16, the draft's
        // text comes in while the next save still writes UTF-16. They are restored even if the
        // apply fails.
        return [apply = job(step)](::Document &document, PlatformError *error) {
            auto &text = static_cast<Document &>(document);
            const Encoding encoding = text.m_encoding;
            const ByteOrderMark::Form form = text.m_fileForm;
            const Encoding formEncoding = text.m_fileFormEncoding;
            const bool read = apply(document, error);
            text.m_encoding = encoding;
            text.m_fileForm = form;
            text.m_fileFormEncoding = formEncoding;
            return read;
        };
    };
}

::Document::ReadJob Document::readJob(const QString &path, const TextFileReader::Request &settings,
                                      bool readsEncodingAttribute) {
    // The job captures only values, no document. It reads the file and returns an apply that makes
    // the changes; the document is passed to that apply as an argument.
    return [path, settings, readsEncodingAttribute](const ReadStep &step) -> ReadApply {
        TextFileReader::Request request = settings;
        if (readsEncodingAttribute) {
            const ExtendedAttributes::Answer<QByteArray> attribute =
                ExtendedAttributes::get(path, Const::textEncodingAttributeName);
            // A missing or unreadable attribute is no error; the reader then decides without it.
            if (attribute.status == ExtendedAttributes::Status::done)
                request.encodingAttribute = attribute.value;
        }
        // Applies are only ever given the document that made the job.
        std::optional<TextReadSteps> steps;
        // Without a step callback the file is read in one go and the last apply below sets the
        // whole text. With one, parts are delivered during the read and the apply only adds what
        // is left.
        if (step)
            steps.emplace(step,
                          [](::Document &document, const TextBuffer &text, bool restart, double fraction) {
                              static_cast<Document &>(document).appendReadText(text, restart, fraction);
                          });
        FileResult<TextFileReader::Result> read =
            TextFileReader::read(path, request, steps ? &*steps : nullptr);
        if (!read)
            return readFailure(
                {PlatformError::platformDomain, PlatformError::fileRead,
                 LFString(LString("The document “%@” could not be opened."), QFileInfo(path).fileName()),
                 read.error().reason()});
        // The rest is taken after the reader is done. Its fraction of 1 marks the read as
        // complete, and finishReadText then sets the encoding, which is known for certain only
        // once the whole file has been read.
        if (steps)
            return [result = std::move(read).value(), rest = steps->takeRest(),
                    restart = steps->restartsWithRest()](::Document &document, PlatformError *) {
                auto &text = static_cast<Document &>(document);
                text.appendReadText(rest, restart, 1);
                text.finishReadText(result.encoding, result.form);
                return true;
            };
        return [result = std::move(read).value()](::Document &document, PlatformError *) {
            static_cast<Document &>(document).applyReadText(result.encoding, result.text, result.form);
            return true;
        };
    };
}

// Adds one part of a text that is read in steps. With parts "ab", "cd" and a rest "e", the first
// fills the empty view, the second is appended and the rest makes it "abcde". With restart, the
// part replaces everything that came before it.
void Document::appendReadText(const TextBuffer &text, bool restart, double fraction) {
    setReadProgress(fraction);
    BasicTextView *view = paneTextView();
    if (!view) {
        // No pane yet: the parts gather here in the same way, replaced on restart and appended
        // otherwise, until loadInitialText takes them.
        if (restart || !m_initialText)
            m_initialText = text;
        else
            m_initialText->replaceWithSnapshot(Range(m_initialText->length(), 0), text.snapshot());
        return;
    }
    TextStorageBase *storage = view->textStorage();
    if (restart || storage->length() == 0) {
        view->setString(text.snapshot());
        // The first part holds the first line, or its start, so the type can be found now and the
        // later parts are coloured as they arrive.
        createSyntaxType();
        // Coloured again once control is back in the event loop. The syntax is checked at that
        // time, since closing the document in between removes it.
        Delay(0, this, [this] {
            if (m_syntax)
                m_syntax->recolorPage(false);
        });
        return;
    }
    if (text.length() == 0)
        return;
    // At the end, outside undo and the change count: the file's text, not an edit.
    TextEditingGuard editing(*storage);
    storage->replaceCharactersWithSnapshot(Range(storage->length(), 0), text.snapshot());
}

// Ends a read in steps: stores the encoding and lifts the lock that setTextViewController and
// makeExtraWindowSyntax put on the views. The extra windows come first, because the method returns
// early if the document has no view of its own.
void Document::finishReadText(Encoding encoding, ByteOrderMark::Form form) {
    m_encoding = encoding;
    m_fileForm = form;
    // Records which encoding the form belongs to; fileForm compares it with the present encoding.
    m_fileFormEncoding = encoding;
    for (const std::unique_ptr<ExtraWindowControllerRole> &controller : m_extraWindowControllers)
        if (DocumentPane *pane = controller->textViewController(); pane && pane->textView())
            pane->textView()->setEditable(true);
    BasicTextView *view = paneTextView();
    if (!view)
        return;
    view->setEditable(true);
    // Where the user put the caret while the text came in stays, unless a restored one waits.
    if (m_restoredRange || m_restoredScrollPoint)
        restoreRange();
}

// Takes over a file that was read in one go. Encoding and form are stored before the check for a
// view, as they are needed even if the text has to wait in m_initialText.
void Document::applyReadText(Encoding encoding, const TextBuffer &text, ByteOrderMark::Form form) {
    m_encoding = encoding;
    m_fileForm = form;
    m_fileFormEncoding = encoding;
    BasicTextView *view = paneTextView();
    if (!view) {
        m_initialText = text;
        return;
    }
    // Text first, then selection, then syntax: the range is checked against the new text and
    // detection may read its first line.
    view->setString(text.snapshot());
    restoreRange();
    createSyntaxType();
    Delay(0, this, [this] {
        if (m_syntax)
            m_syntax->recolorPage(false);
    });
}

// The byte order mark form found in the file counts only as long as the encoding is the one it was
// read in. If the user picks another encoding in the save panel, the answer is none and the form
// is not carried over.
std::optional<ByteOrderMark::Form> Document::fileForm() const {
    if (m_encoding != m_fileFormEncoding)
        return std::nullopt;
    return m_fileForm;
}

bool Document::autosavesInPlace() const {
    return Defaults().boolForKey(Prefs::autoSave);
}

::Document::DraftData Document::draftData(PlatformError *error) {
    // Prefers the text in the view; before a pane exists the draft is made from m_initialText.
    // With neither, the error is set and no data function is returned.
    const TextStorageBase *storage = paneTextView() ? paneTextView()->textStorage() : nullptr;
    if (!storage && !m_initialText) {
        if (error)
            *error = SaveErrors::cannotSaveDocument().nsError();
        return {};
    }
    // Typing on coalesces into no new change: a new undo step makes the next key schedule the
    // next draft, as after a save.
    if (paneTextView() && paneTextView()->undoManager())
        paneTextView()->undoManager()->breakUndoCoalescing();
    // UTF-8 holds any text; the document's own encoding and line endings matter once it is saved.
    return [text = storage ? storage->string().snapshot() : m_initialText->snapshot()] {
        PlatformError encodingError;
        std::optional<QByteArray> data =
            TextFileEncoder::encode(text, Encodings::utf8, TextFileEncoder::Settings(), &encodingError);
        if (!data)
            qWarning("Error: %s", qPrintable(encodingError.localizedDescription()));
        return data;
    };
}

std::optional<QByteArray> Document::dataOfType(const QString &, PlatformError *error) {
    const std::optional<SavedText> saved = savedText(paneTextView(), m_encoding, fileForm(), error);
    return saved ? saved->encode(error) : std::nullopt;
}

// Saves through the base class and puts its own work between the result and the caller's
// completion: it remembers an encoding failure, refreshes attributes and edited mark, and tells of
// an earlier version that was not kept. The completion runs once on each path.
void Document::saveToURL(const QUrl &url, const QString &type, SaveOperation operation,
                         Completion completion) {
    m_hasSavedOnce = true;
    // Shared by the writer, which may fill it, and the completion below, which reads it. It passes
    // through m_nextSaveVersionNotKept because writerForSave has no parameter for it.
    const auto notKept = std::make_shared<std::optional<FileError>>();
    m_nextSaveVersionNotKept = notKept;
    QPointer<Document> self(this);
    ::Document::saveToURL(
        url, type, operation,
        [self, notKept, completion = std::move(completion)](const std::optional<PlatformError> &error) {
            // Set after every save: true if the text did not fit its encoding, so that the next
            // save panel offers a choice, and false again after success or any other error.
            if (self)
                self->m_offersEncodingOnSave =
                    error && *error == SaveErrors::cannotConvertToEncoding().nsError();
            if (error) {
                qWarning("Error: %s", qPrintable(error->localizedDescription()));
                if (completion)
                    completion(error);
                return;
            }
            if (self) {
                NotificationCenter::defaultCenter().post(Notification::documentSaved, self);
                self->updateFileAttributes();
                // A saved copy leaves the document as edited as it was.
                self->showEditedMark();
                // Told before a close goes on, while the window is still there.
                if (*notKept && !self->m_toldVersionNotKept) {
                    // The completion now waits for the alert's button, hence the return. A
                    // document that has told of this once does not tell again, and its later saves
                    // complete directly.
                    self->tellVersionNotKept(**notKept, [completion] {
                        if (completion)
                            completion(std::nullopt);
                    });
                    return;
                }
            }
            if (completion)
                completion(std::nullopt);
        });
    // writerForSave has normally taken the holder during the call above. If no writer was asked
    // for, clearing it here keeps a later save from filling this save's holder.
    m_nextSaveVersionNotKept.reset();
}

void Document::tellVersionNotKept(const FileError &reason, std::function<void()> done) {
    // Set before the alert is shown, so that another save finishing while it is open does not
    // bring up a second one.
    m_toldVersionNotKept = true;
    auto *alert = new Alert;
    alert->setMessageText(LFString(LString("The earlier version of “%@” could not be kept."), displayName()));
    alert->setInformativeText(reason.reason());
    alert->addButtonWithTitle(LString("OK"));
    alert->beginSheetModalForWindow(windowForSheet(), [done = std::move(done)](int) { done(); });
}

// A failing base query leaves the codes alone and reports nothing.
std::optional<QVariantMap> Document::fileAttributesToWriteToURL(const QUrl &url, const QString &type,
                                                                SaveOperation operation,
                                                                const QUrl &originalContentsURL,
                                                                PlatformError *) {
    PlatformError baseError;
    return FileAttributesToWrite::make(
        ::Document::fileAttributesToWriteToURL(url, type, operation, originalContentsURL, &baseError));
}

// Takes the snapshot now and returns a function that does the slow encoding and writing. The
// function owns all it needs, so typing can go on while it runs. With no text to save, the error
// is set and the writer is empty.
Document::Writer Document::writerForSave(const QString &path, const QString &, SaveOperation operation,
                                         const QVariantMap &, PlatformError *error) {
    std::optional<SavedText> saved = savedText(paneTextView(), m_encoding, fileForm(), error);
    if (!saved)
        return {};
    // An autosave never writes without the copy: it waits until the copy can be made.
    std::shared_ptr<std::optional<FileError>> versionNotKept =
        std::exchange(m_nextSaveVersionNotKept, nullptr);
    // With a holder, a copy that fails is noted there and the save goes on; a null one allows no
    // such exception. The fresh holder below is for saves that did not come through saveToURL,
    // where nobody reads it.
    if (operation == SaveOperation::autosaveInPlace)
        versionNotKept.reset();
    else if (!versionNotKept)
        versionNotKept = std::make_shared<std::optional<FileError>>();
    return [path, saved = std::move(*saved), versionNotKept]() -> std::optional<WriteFailure> {
        return saved.save(path, versionNotKept.get());
    };
}

// Starts from the base class's extension for the type and lets the naming rules adjust it by the
// preferences and the file's present name.
std::optional<QString> Document::fileNameExtensionForType(const QString &type,
                                                          SaveOperation operation) const {
    SaveNaming::Settings settings;
    settings.alwaysUseFileNameExtension = Defaults().boolForKey(Prefs::alwaysUseFileNameExtension);
    settings.fileNameExtension = Defaults().objectForKey(Prefs::fileNameExtension);
    return SaveNaming::fileNameExtension(::Document::fileNameExtensionForType(type, operation), fileURL(),
                                         settings);
}

bool Document::prepareSavePanel(SavePanel &panel) {
    std::optional<QString> extension;
    // Without a type there is nothing to derive an extension from, and the panel gets none.
    if (!fileType().isEmpty())
        extension = fileNameExtensionForType(fileType(), SaveOperation::saveAs);
    SaveNaming::preparePanel(panel, fileURL(), displayName(), extension,
                             Defaults().boolForKey(Prefs::alwaysUseFileNameExtension));
    if (m_offersEncodingOnSave) {
        // The text did not fit its encoding: the panel lets the user pick one that holds it.
        const QList<StringEncoding> &encodings = Misc::allStringEncodings();
        QStringList names;
        // The index of UTF-8 in the list, offered as the first choice; -1 if the list has no
        // UTF-8. It is taken before the name is appended, so for the third entry names.size() is
        // 2, which is its index.
        int utf8 = -1;
        for (const StringEncoding &each : encodings) {
            if (each.encoding == Encodings::utf8)
                utf8 = int(names.size());
            names.append(each.name);
        }
        QPointer<Document> self(this);
        // The lambda keeps its own copy of the list, so the index always refers to the names
        // shown. The choice goes straight into m_encoding, which the next snapshot for a save
        // uses; an index outside the list, such as -1 for no choice, changes nothing.
        panel.setChoices(LString("Encoding:"), names, utf8, [self, encodings](int index) {
            if (self && index >= 0 && index < encodings.size())
                self->m_encoding = encodings[index].encoding;
        });
    }
    return true;
}

// Stores the present text with the version store instead of in the file. A document without a
// local file is kept under its display name. False, with the error filled in, tells the caller
// that the text was not kept.
bool Document::keepUnsavedContents(PlatformError *error) {
    // Kept as UTF-8, which holds any text: the document's own encoding may be what failed.
    const QString path = fileURL().isLocalFile() ? fileURL().toLocalFile() : displayName();
    if (const std::optional<FileError> failed = VersionStore::shared().keepContents(path, text().toUtf8())) {
        if (error)
            *error = {PlatformError::platformDomain, PlatformError::fileWrite,
                      LFString(LString("The text of “%@” could not be kept."), displayName()),
                      failed->reason()};
        return false;
    }
    return true;
}

} // namespace Documents

/*
 * Carries out the Text menu's commands on whichever document is current when a command arrives;
 * the controller keeps no document of its own. The helpers at the top walk from that document to
 * its pane, view, syntax or window and answer null or empty where a link is missing, which turns
 * the command into a no-op. The two encoding commands work in stages: the handler first proves
 * that the text can be converted, then an apply step registers its own inverse for undo and
 * changes the document. Plain text commands go straight to the view through onTextView. Submenu
 * items carry their choice in the tag or title, which the handlers read back.
 */
#include "documents/TextMenuController.h"

#include "app/App.h"
#include "app/AppPrefs.h"
#include "app/CurrentDocument.h"
#include "documents/Document.h"
#include "documents/DocumentPane.h"
#include "documents/SaveErrors.h"
#include "documents/TextFileEncoder.h"
#include "documents/TextStorage.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/Defaults.h"
#include "pavisk/Prefs.h"
#include "pavisk/PrefsForms.h"
#include "pavisk/StringEncoding.h"
#include "pavisk/StringTransform.h"
#include "pavisk/TextCommands.h"
#include "platform/core/Localized.h"
#include "platform/core/UndoManager.h"
#include "platform/encoding/StrictDecoder.h"
#include "platform/files/FileReader.h"
#include "platform/ui/Alert.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowController.h"
#include "vintrel/Syntax.h"
#include "vintrel/SyntaxProperties.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <functional>

using TextDocument = Documents::Document;

namespace {

const QString changeEncodingName = QStringLiteral("Change Encoding");

// A current document of another class answers null, just as no document does, so callers need only
// one check.
TextDocument *currentDocument() {
    return dynamic_cast<TextDocument *>(currentAppDocument());
}

DocumentPane *paneOf(const TextDocument *document) {
    return document ? document->textViewController() : nullptr;
}

BasicTextView *textViewOf(const TextDocument *document) {
    DocumentPane *pane = paneOf(document);
    return pane ? pane->textView() : nullptr;
}

// "TabWidth" spaces; empty for a width of 0 or less.
QString tabWidthSpaces() {
    // Clamping happens in 64 bits, before the narrowing to int, so a huge stored number cannot
    // wrap or ask for a huge string: 5000 gives 1000 spaces, -3 gives none.
    return QString(int(std::clamp<qint64>(Defaults().integerForKey(Prefs::tabWidth), 0, 1000)),
                   QLatin1Char(' '));
}

// No document, no syntax and a syntax without comments all come out as the empty string;
// validateMenuItem and commentOrUncomment both read that as "cannot comment".
QString commentStringOf(const TextDocument *document) {
    const Syntax *syntax = document ? document->syntax() : nullptr;
    return syntax ? syntax->commentString() : QString();
}

Window *windowOf(TextDocument *document) {
    WindowController *controller = document ? document->windowController() : nullptr;
    return controller ? controller->window() : nullptr;
}

void showError(const PlatformError &error, TextDocument *document) {
    Window *window = windowOf(document);
    // The alert is a sheet and needs a window to hang on, so this is settled before one is
    // created.
    if (!window)
        return;
    auto *alert = new Alert;
    alert->setMessageText(error.localizedDescription());
    alert->addButtonWithTitle(LString(QStringLiteral("OK")));
    alert->beginSheetModalForWindow(window, [](int) {});
}

// An encoding that is not in the list is shown by its number, so an error message still has
// something to name.
QString encodingName(Encoding encoding) {
    for (const StringEncoding &entry : Misc::allStringEncodings())
        if (entry.encoding == encoding)
            return entry.name;
    return QString::number(encoding);
}

// The file's text in `encoding`, decoded strictly into a rope as it is read; otherwise the error,
// which names the encoding and why: the first byte that does not decode, or the file's own error.
std::optional<TextBuffer> readStrictly(const QUrl &url, Encoding encoding, PlatformError *error) {
    const QString path = url.toLocalFile();
    // Both fills `error` and supplies the empty result, so each failing path is a single return.
    // `error` is written without a check and must not be null.
    const auto failed = [&](const QString &reason) {
        QString description = LFString(LString(QStringLiteral("The document “%@” could not be read as %@.")),
                                       QFileInfo(path).fileName(), encodingName(encoding));
        if (!reason.isEmpty())
            description += QLatin1Char(' ') + reason;
        *error = PlatformError(PlatformError::platformDomain, PlatformError::fileRead, description);
        return std::nullopt;
    };
    TextBuffer text;
    // The decoder appends to `text` through this reference while the file is being read, so the
    // bytes never have to be held in one piece next to the decoded text.
    StrictDecoder decoder(encoding, 1 << 16, [&](QStringView piece) { text.append(piece); });
    // Keeps the decoder's verdict outside the block callback, so that after the read a file error
    // and bytes that do not decode can be told apart.
    bool valid = true;
    const FileResult<qint64> read = FileReader::readInBlocks(
        path, FileReader::maximumReadSize, 1 << 20,
        [&](const char *data, qsizetype size) { return valid = decoder.feed(data, size); });
    if (!read)
        return failed(read.error().reason());
    // finish() runs only after every block was accepted. Text that passed block by block can still
    // fail here, as when the file stops in the middle of a multi-byte character.
    if (valid && decoder.finish())
        return text;
    // A negative offset means there is no position to report, so the message goes out without a
    // reason.
    if (decoder.failureOffset() < 0)
        return failed({});
    return failed(LFString(LString(QStringLiteral("The byte at offset %@ is not valid in that encoding.")),
                           QLocale().toString(decoder.failureOffset())));
}

} // namespace

void TextMenuController::registerIn(Storyboard &storyboard) {
    storyboard.registerController(QStringLiteral("TextMenuController"),
                                  [] { return std::make_unique<TextMenuController>(); });
}

// MARK: submenus

void TextMenuController::menuNeedsUpdate(Menu *) {
    // The argument is not looked at: whichever menu opens first builds all three. The flag is set
    // even when a submenu pointer is null, so the submenus must be assigned before the first
    // opening; one assigned later stays unfilled.
    if (m_hasBuiltMenus)
        return;
    if (m_syntaxMenu) {
        // Several hundred syntaxes: the plain type on top, the rest by the library's sections.
        std::vector<GroupedItem> syntaxes;
        // The number goes into the tag, but syntaxMenuChanged and the check mark both go by the
        // title, so the title has to remain the syntax's exact name.
        for (const SyntaxInfo &info : app().syntaxArray)
            syntaxes.push_back({info.type.section(), info.type.rawValue(), info.number});
        fillGroupedMenu(m_syntaxMenu, syntaxes, QStringLiteral("syntaxMenuChanged:"));
    }
    std::vector<GroupedItem> encodings;
    for (const StringEncoding &entry : Misc::allStringEncodings())
        encodings.push_back({entry.group, entry.name, qint64(entry.encoding)});
    // Both menus share one list and differ only in the action. The tag holds the encoding's
    // number, which the handlers turn back with Encoding(item->tag()).
    for (const auto &[menu, action] :
         {std::pair{m_textEncodingMenu.data(), "changeTextEncoding:"},
          std::pair{m_reloadTextWithEncodingMenu.data(), "reloadTextWithEncoding:"}}) {
        if (menu)
            fillGroupedMenu(menu, encodings, QString::fromLatin1(action));
    }
    m_hasBuiltMenus = true;
}

// A group is a run of neighbouring entries, so equal groups must arrive next to each other. Groups
// A, A, B, A would give two items at the top, a submenu B and then a separate submenu A.
void TextMenuController::fillGroupedMenu(Menu *menu, const std::vector<GroupedItem> &items,
                                         const QString &action) {
    menu->removeAllItems();
    // The first group (the Unicode forms, the plain type) stays at the top; each other group gets a
    // submenu, as seventy encodings or several hundred syntaxes in one list are no use.
    Menu *groupMenu = menu;
    for (size_t i = 0; i < items.size(); ++i) {
        const GroupedItem &entry = items[i];
        if (i > 0 && entry.group != items[i - 1].group) {
            // True only before the first submenu exists, so a single separator divides the top
            // items from the submenus.
            if (groupMenu == menu)
                menu->addItem(MenuItem::separatorItem());
            MenuItem *groupItem = menu->addItem(entry.group, {});
            groupItem->setSubmenu(std::make_unique<Menu>(entry.group));
            groupMenu = groupItem->submenu();
        }
        MenuItem *item = groupMenu->addItem(entry.title, action);
        item->setTag(entry.tag);
        item->setTarget(this);
    }
}

// MARK: validation

bool TextMenuController::validateMenuItem(MenuItem *item) {
    // Having no document disables the item whatever its action, even for the text size commands,
    // which change a preference and use no document.
    TextDocument *document = currentDocument();
    if (!item || !document)
        return false;
    const QString action = item->action();
    // Sets the mark both ways, because an item checked for one document has to lose its mark when
    // another becomes current.
    const auto check = [item](bool on) { item->setState(on ? MenuItem::State::on : MenuItem::State::off); };
    if (action == QLatin1String("syntaxMenuChanged:")) {
        check(item->title() == document->syntaxName());
        return true;
    }
    if (action == QLatin1String("changeTextEncoding:")) {
        check(item->tag() == qint64(document->encoding()));
        return true;
    }
    // Reloading swaps the text for the file's, so it is offered only with a file to read, no
    // unsaved edits to lose and hasSavedOnce() false. The conditions on edits and saving are kept
    // here, not in the handler.
    if (action == QLatin1String("reloadTextWithEncoding:"))
        return !document->hasSavedOnce() && !document->fileURL().isEmpty() && !document->isDocumentEdited();
    if (action == QLatin1String("commentOrUncomment:"))
        return !commentStringOf(document).isEmpty();
    if (action == QLatin1String("fold:")) {
        BasicTextView *view = textViewOf(document);
        // Folding needs the syntax object, which every document with a pane has once detected.
        return view && view->selectedRange().length != 0 && document->syntax();
    }
    // Every other action ends here, enabled and unmarked. A command with a condition of its own
    // needs a branch above this line.
    check(false);
    return true;
}

// MARK: syntax and encodings

void TextMenuController::syntaxMenuChanged(QObject *sender) {
    auto *item = qobject_cast<MenuItem *>(sender);
    TextDocument *document = currentDocument();
    if (!item || !document)
        return;
    // The name has to be set before createSyntaxType() runs, and the syntax is fetched only
    // afterwards, so that the recolouring reaches the object in place once the choice has taken
    // effect.
    document->setManuallySetSyntaxName(item->title());
    document->createSyntaxType();
    if (Syntax *syntax = document->syntax())
        syntax->recolorPage(false);
}

void TextMenuController::changeTextEncoding(QObject *sender) {
    auto *item = qobject_cast<MenuItem *>(sender);
    TextDocument *document = currentDocument();
    // Picking the encoding already in use stops here, so it leaves no undo step that changes
    // nothing.
    if (!item || !document || Encoding(item->tag()) == document->encoding())
        return;
    const Encoding encoding = Encoding(item->tag());
    // A text the new encoding cannot hold is refused before anything changes: it could not be
    // saved in it.
    if (BasicTextView *view = textViewOf(document); view && view->textStorage()) {
        PlatformError error;
        // A trial run: the encoded bytes are dropped and only success or failure counts. The text
        // itself is not altered by an encoding change, so this is the only point where it is held
        // against the new encoding.
        if (!TextFileEncoder::encode(view->textStorage()->string().snapshot(), encoding,
                                     TextFileEncoder::Settings(), &error)) {
            showError(error, document);
            return;
        }
    }
    performUndoRedoChangeTextEncoding(document, EncodingUndo(encoding));
}

// The first change, undo and redo all pass through here. Going from UTF-8 to Latin-1 registers
// UTF-8 as the inverse; undoing applies UTF-8 and registers Latin-1, which becomes the redo.
void TextMenuController::performUndoRedoChangeTextEncoding(Documents::Document *document,
                                                           const EncodingUndo &record) {
    UndoManager *undo = document ? document->undoManager() : nullptr;
    if (!undo)
        return;
    undo->setActionName(LString(changeEncodingName));
    // Has to be read before setEncoding() below, or undo would restore the new encoding.
    const EncodingUndo inverse(document->encoding());
    // The document's undo stack can outlive this controller; the step then does nothing. The
    // document is not captured, as the undo manager passes it in as the target.
    QPointer<TextMenuController> self(this);
    undo->registerUndo(document, [self, inverse](TextDocument *target) {
        if (self)
            self->performUndoRedoChangeTextEncoding(target, inverse);
    });
    document->setEncoding(record.encoding());
}

void TextMenuController::reloadTextWithEncoding(QObject *sender) {
    auto *item = qobject_cast<MenuItem *>(sender);
    TextDocument *document = currentDocument();
    if (!item || !document || document->fileURL().isEmpty() || Encoding(item->tag()) == document->encoding())
        return;
    // The text read here is the one shown: the file is read once, strictly, and nothing replaces
    // the document's text when its bytes are not valid in the encoding.
    PlatformError error;
    const std::optional<TextBuffer> text = readStrictly(document->fileURL(), Encoding(item->tag()), &error);
    if (!text) {
        showError(error, document);
        return;
    }
    // The record carries the decoded text, so a redo puts back what was read now without going to
    // the file again.
    performUndoRedoReloadTextWithEncoding(
        document, EncodingUndo(document->fileURL(), Encoding(item->tag()), text->snapshot()));
}

void TextMenuController::performUndoRedoReloadTextWithEncoding(TextDocument *document,
                                                               const EncodingUndo &record) {
    UndoManager *undo = document ? document->undoManager() : nullptr;
    BasicTextView *view = textViewOf(document);
    // All conditions are tested before anything is registered, so a record that cannot be applied
    // leaves the undo stack as it was. A record without text, such as an encoding change makes, is
    // turned away here.
    if (!undo || document->fileURL().isEmpty() || !record.text() || !view || !view->textStorage())
        return;
    undo->setActionName(LString(changeEncodingName));
    // Holds the text on screen as well as its encoding, since undo restores from this snapshot and
    // not from the file. It must be taken before setString() replaces that text.
    const EncodingUndo inverse(document->fileURL(), document->encoding(),
                               view->textStorage()->string().snapshot());
    QPointer<TextMenuController> self(this);
    undo->registerUndo(document, [self, inverse](TextDocument *target) {
        if (self)
            self->performUndoRedoReloadTextWithEncoding(target, inverse);
    });
    // Encoding and text change together within one undo step, and the recolouring comes last
    // because it has to work on the new text.
    document->setEncoding(record.encoding());
    view->setString(*record.text());
    if (Syntax *syntax = document->syntax())
        syntax->recolorPage(true);
    // Only a redo clears this; the first run and an undo leave it alone. validateMenuItem offers
    // reloading only while it is false.
    if (undo->isRedoing())
        document->setHasSavedOnce(false);
}

// MARK: text commands

void TextMenuController::transformations(QObject *sender) {
    auto *item = qobject_cast<MenuItem *>(sender);
    BasicTextView *view = textViewOf(currentDocument());
    // A sender that is no menu item, or a tag that stands for no transformation, gives an empty
    // value and the text stays untouched.
    const std::optional<StringTransform> transform =
        item ? StringTransforms::fromRawValue(int(item->tag())) : std::nullopt;
    if (view && transform)
        Text::transform(*transform, view);
}

namespace {
// Runs a text command on the current document's text view.
void onTextView(const std::function<void(BasicTextView *)> &command) {
    // The command runs before this returns, which is why callers may capture their locals by
    // reference. Without a document, pane or view it is silently dropped.
    if (BasicTextView *view = textViewOf(currentDocument()))
        command(view);
}
} // namespace

void TextMenuController::sortAscending(QObject *) {
    onTextView([](BasicTextView *view) { Text::sort(view); });
}

void TextMenuController::sortDescending(QObject *) {
    onTextView([](BasicTextView *view) { Text::sort(view, true); });
}

void TextMenuController::shiftLeft(QObject *) {
    onTextView([](BasicTextView *view) { Text::shiftLeft(view); });
}

void TextMenuController::shiftRight(QObject *) {
    // With the spaces preference on and a tab width of 4 the indent is four spaces; with it off
    // the indent is one tab, whatever the width.
    const QString indent =
        Defaults().boolForKey(Prefs::Indent::withSpaces) ? tabWidthSpaces() : QStringLiteral("\t");
    onTextView([&](BasicTextView *view) { Text::shiftRight(view, indent); });
}

void TextMenuController::removeNeedlessWhitespace(QObject *) {
    onTextView([](BasicTextView *view) { Text::removeNeedlessWhitespace(view); });
}

// An empty pattern is no pattern: with a tab width of 0 or less entab and detab change nothing.
void TextMenuController::entab(QObject *) {
    const QString spaces = tabWidthSpaces();
    if (!spaces.isEmpty())
        onTextView([&](BasicTextView *view) { Text::spacesToTab(view, spaces); });
}

void TextMenuController::detab(QObject *) {
    const QString spaces = tabWidthSpaces();
    if (!spaces.isEmpty())
        onTextView([&](BasicTextView *view) { Text::tabToSpaces(view, spaces); });
}

void TextMenuController::goToLine(QObject *) {
    TextDocument *document = currentDocument();
    DocumentPane *pane = paneOf(document);
    if (!pane)
        return;
    // Works as a toggle: a panel that is already up is dismissed, and otherwise the segue opens
    // one.
    if (ViewController *panel = pane->goToLineViewController())
        pane->dismissViewController(panel);
    else
        pane->performSegueWithIdentifier(DocumentPane::SegueIdentifier::goToLineSegue, document);
}

void TextMenuController::closeTag(QObject *) {
    onTextView([](BasicTextView *view) { Text::closeTag(view); });
}

void TextMenuController::commentOrUncomment(QObject *) {
    const QString comment = commentStringOf(currentDocument());
    if (!comment.isEmpty())
        onTextView([&](BasicTextView *view) { Text::commentOrUncomment(view, comment); });
}

void TextMenuController::removeLineEndings(QObject *) {
    onTextView([](BasicTextView *view) { Text::removeLineEndingsInSelection(view); });
}

void TextMenuController::interchangeAdjacentCharacters(QObject *) {
    onTextView([this](BasicTextView *view) { view->transpose(this); });
}

void TextMenuController::prepareForXML(QObject *) {
    onTextView([](BasicTextView *view) { Text::prepareForXML(view); });
}

void TextMenuController::unique(QObject *) {
    onTextView([](BasicTextView *view) { Text::unique(view); });
}

void TextMenuController::duplicateLine(QObject *) {
    onTextView([](BasicTextView *view) { Text::duplicateLine(view); });
}

void TextMenuController::moveUp(QObject *) {
    TextDocument *document = currentDocument();
    onTextView([](BasicTextView *view) { Text::moveUp(view); });
    // Recolouring follows the move so that it sees the lines in their new places.
    if (Syntax *syntax = document ? document->syntax() : nullptr)
        syntax->recolorPage(true);
}

void TextMenuController::moveDown(QObject *) {
    TextDocument *document = currentDocument();
    onTextView([](BasicTextView *view) { Text::moveDown(view); });
    if (Syntax *syntax = document ? document->syntax() : nullptr)
        syntax->recolorPage(true);
}

void TextMenuController::newTag(QObject *) {
    onTextView([](BasicTextView *view) { Text::newTag(view); });
}

// The editor's text view carries the folding operations; this layer knows it only as the pane's
// text view, so it calls them by name.
void TextMenuController::fold(QObject *) {
    // The name is looked up at run time, so the view's method must be known to Qt's meta-object
    // system under exactly this name. Renaming it there still compiles, and the call then fails
    // with no more than a warning.
    onTextView([](BasicTextView *view) { QMetaObject::invokeMethod(view, "fold"); });
}

void TextMenuController::unfold(QObject *) {
    onTextView([](BasicTextView *view) { QMetaObject::invokeMethod(view, "unfold"); });
}

void TextMenuController::unfoldAll(QObject *) {
    onTextView([](BasicTextView *view) { QMetaObject::invokeMethod(view, "unfoldAll"); });
}

// MARK: text size

void TextMenuController::makeTextBigger(QObject *) {
    changeTextSize(1.0);
}

void TextMenuController::makeTextSmaller(QObject *) {
    changeTextSize(-1.0);
}

// Sizes are pixel sizes, as the font strings keep them; smaller stops above 5.
void TextMenuController::changeTextSize(double step) {
    // The size is changed in the stored preference and no view is touched here, so the step starts
    // from the stored font and not from what a document shows.
    const QFont font = Prefs::font(Defaults().stringForKey(Prefs::textFont));
    // pixelSize() is -1 for a font set in points, in which case the point size is the starting
    // value.
    const double size = (font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF()) + step;
    // From 6 a step down would give 5 and is refused, so 6 is the smallest whole size reachable.
    // Growing is not limited here, so a font already below that can still be enlarged.
    if (step < 0 && size <= 5.0)
        return;
    // When no font can be made for the family and size, the preference keeps its old value.
    const std::optional<QFont> resized = Prefs::namedFont(font.family(), size);
    if (!resized)
        return;
    Defaults().setObject(Prefs::string(resized), Prefs::textFont);
}

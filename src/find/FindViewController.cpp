/*
 * Drives the find panel: it builds the fields, switches and result table, runs searches and
 * replacements, and serves the table as data source and delegate. A search gathers its input here,
 * runs FindSearch in an operation queue and comes back through Main() to fill m_results, which the
 * table reads by row. A generation number, raised by each new search or replacement, keeps late
 * outcomes out. Scope and switches live in the defaults, are read afresh when needed and are
 * observed to keep the controls in step. Replacing runs directly on the open text views.
 */
#include "find/FindViewController.h"

#include "app/App.h"
#include "app/AppDocumentController.h"
#include "app/AppPrefs.h"
#include "app/FindScope.h"
#include "documents/Document.h"
#include "documents/DocumentPane.h"
#include "find/FindPattern.h"
#include "find/FindResultTableCellView.h"
#include "find/FindSearch.h"
#include "find/FindWindowController.h"
#include "find/ItemOrder.h"
#include "find/ItemReplacement.h"
#include "find/TextMatcher.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/Color.h"
#include "pavisk/Const.h"
#include "pavisk/Defaults.h"
#include "pavisk/FolderPath.h"
#include "pavisk/PrefsForms.h"
#include "platform/core/Dispatch.h"
#include "platform/core/Localized.h"
#include "platform/text/TextStorageBase.h"
#include "platform/ui/Application.h"
#include "platform/ui/SearchField.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "platform/ui/Workspace.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int maximumRecentSearches = 12;

// A stored number that matches no known scope is passed on unchanged; searchItems() then gathers
// nothing for it.
FindScope storedScope() {
    return FindScope(Defaults().integerForKey(Prefs::AdvancedFind::searchScope));
}

void beep() {
    if (Application *application = Application::instance())
        application->beep();
}

// Null for a document without a pane, so callers have to test the result.
BasicTextView *textViewOf(Documents::Document *document) {
    DocumentPane *pane = document->textViewController();
    return pane ? pane->textView() : nullptr;
}

// The platform's modeless folder panel: directories only, no new folders, one choice.
void chooseFolderWithPanel(QWidget *parent, const QUrl &start,
                           std::function<void(std::optional<QUrl>)> done) {
    auto *panel = new QFileDialog(parent);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setFileMode(QFileDialog::Directory);
    panel->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
    // Without a valid start the panel opens wherever Qt puts it.
    if (start.isValid())
        panel->setDirectoryUrl(start);
    // `done` gets the folder, or no value when the panel is dismissed, so the caller hears of both
    // endings.
    QObject::connect(panel, &QFileDialog::finished, panel, [panel, done = std::move(done)](int result) {
        const QList<QUrl> chosen = panel->selectedUrls();
        done(result == QDialog::Accepted && !chosen.isEmpty() ? std::optional<QUrl>(chosen.first())
                                                              : std::nullopt);
    });
    panel->setModal(false);
    // Returns at once; the answer comes later through `done`, when the caller's own function has
    // long returned.
    panel->show();
}

// Ties a check box and a setting together in both directions. No endless loop arises: the box
// writes only a value that differs, and setChecked() emits toggled only when the state changes.
// The first setChecked() comes before the connection, so showing the stored value writes nothing
// back.
void bindCheckBox(QCheckBox *box, const QString &key, QObject *context) {
    box->setChecked(Defaults().boolForKey(key));
    QObject::connect(box, &QCheckBox::toggled, box, [key](bool on) {
        if (Defaults().boolForKey(key) != on)
            Defaults().setBool(on, key);
    });
    // The observer belongs to `context`, which may outlive the box, hence the guarded pointer.
    Defaults().observe(key, context, [box = QPointer<QCheckBox>(box), key] {
        if (box)
            box->setChecked(Defaults().boolForKey(key));
    });
}

} // namespace

FindViewController::FindViewController()
    : m_secureURL(SecureURL::fromKey(Prefs::AdvancedFind::folderBookmark))
    , m_resultAttributes(
          Prefs::namedFont(QStringLiteral("Menlo"), 11)
              .value_or(QFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(), -1)))
    , m_resultBackgroundColor(QColor::fromRgbF(230 / 255.0, 213 / 255.0, 126 / 255.0, 1)) {
    // pixelSize() is -1 for a font that was not sized in pixels, as with the fallback above, which
    // is made with a size of -1. Such a font gets 11 pixels here.
    if (m_resultAttributes.pixelSize() <= 0)
        m_resultAttributes.setPixelSize(11);
    // The view is looked up when the panel is opened, since it is not loaded yet at construction.
    m_folderChooser = [this](const QUrl &start, std::function<void(std::optional<QUrl>)> done) {
        chooseFolderWithPanel(isViewLoaded() ? view() : nullptr, start, std::move(done));
    };
}

FindViewController::~FindViewController() {
    // A running search still refers to this controller: it ends before anything else goes.
    m_operationQueue.reset();
}

// Null while the view is in no window or in one with another kind of controller; callers then skip
// their work on the window's controls.
FindWindowController *FindViewController::windowController() const {
    Window *window = viewWindow();
    return window ? qobject_cast<FindWindowController *>(window->windowController()) : nullptr;
}

// Made on first use. startGeneration() looks at the member directly, so that cancelling does not
// create a queue.
OperationQueue &FindViewController::operationQueue() {
    if (!m_operationQueue)
        m_operationQueue = std::make_unique<OperationQueue>(QStringLiteral("Find queue"));
    return *m_operationQueue;
}

// Builds the widgets and their layout only. Their texts, connections and table source follow in
// viewDidLoad(), which needs these members to be set.
void FindViewController::loadView() {
    auto *root = new QWidget;
    auto *layout = new QVBoxLayout(root);
    auto *fields = new QGridLayout;
    findSearchField = new SearchField(root);
    replaceSearchField = new SearchField(root);
    findButton = new QPushButton(root);
    replaceButton = new QPushButton(root);
    fields->addWidget(findSearchField, 0, 0);
    fields->addWidget(findButton, 0, 1);
    fields->addWidget(replaceSearchField, 1, 0);
    fields->addWidget(replaceButton, 1, 1);
    layout->addLayout(fields);

    auto *switches = new QHBoxLayout;
    ignoreCaseButton = new QCheckBox(root);
    inSelectionButton = new QCheckBox(root);
    regularExpressionButton = new QCheckBox(root);
    helpButton = new QPushButton(QStringLiteral("?"), root);
    // As wide as it is high, so the button with its single character comes out about square.
    helpButton->setFixedWidth(helpButton->sizeHint().height());
    switches->addWidget(ignoreCaseButton);
    switches->addWidget(inSelectionButton);
    switches->addWidget(regularExpressionButton);
    switches->addStretch(1);
    switches->addWidget(helpButton);
    layout->addLayout(switches);

    resultTextField = new QLabel(root);
    resultTextField->setTextFormat(Qt::PlainText);
    layout->addWidget(resultTextField);
    resultTableView = new TableView(root);
    resultTableView->setRowHeight(resultRowHeight);
    resultTableView->setFrameShape(QFrame::StyledPanel);
    // The stretch factor of 1 gives the table the extra height when the window grows.
    layout->addWidget(resultTableView, 1);
    setView(root);
}

void FindViewController::viewDidLoad() {
    ignoreCaseButton->setText(LString(QStringLiteral("Ignore case")));
    inSelectionButton->setText(LString(QStringLiteral("In selection")));
    regularExpressionButton->setText(LString(QStringLiteral("Regular expressions")));
    findButton->setText(LString(QStringLiteral("Find")));
    replaceButton->setText(LString(QStringLiteral("Replace")));
    resultTextField->setAccessibleName(LString(QStringLiteral("Result")));
    findSearchField->setAccessibleName(LString(QStringLiteral("Find")));
    replaceSearchField->setAccessibleName(LString(QStringLiteral("Replace")));
    resultTableView->setAccessibleName(LString(QStringLiteral("Find Results")));
    findSearchField->setPlaceholderText(LString(QStringLiteral("Find")));
    replaceSearchField->setPlaceholderText(LString(QStringLiteral("Replace")));
    updateInterface();
    // The menu's default titles serve as the keys of their own translations, so each is replaced
    // by its localized form.
    for (SearchField *field : {findSearchField.data(), replaceSearchField.data()}) {
        SearchField::MenuTemplate &menu = field->searchMenuTemplate();
        menu.noSavedSearches = LString(menu.noSavedSearches);
        menu.clearRecentSearches = LString(menu.clearRecentSearches);
        menu.recentSearches = LString(menu.recentSearches);
    }
    // The scope is changed through the defaults, also by this controller itself, and each change
    // arrives here to enable or disable the controls.
    Defaults().observe(Prefs::AdvancedFind::searchScope, this, [this] { updateInterface(); });

    // The connections of the interface file: switches bound to their settings, the buttons'
    // actions, the table's data source and delegate.
    bindCheckBox(ignoreCaseButton, Prefs::AdvancedFind::ignoreCase, this);
    bindCheckBox(inSelectionButton, Prefs::AdvancedFind::onlyInSelection, this);
    bindCheckBox(regularExpressionButton, Prefs::AdvancedFind::useRegularExpressions, this);
    connect(findButton, &QPushButton::clicked, this, [this] { find(findButton); });
    connect(findSearchField, &QLineEdit::returnPressed, this, [this] { find(findSearchField); });
    connect(replaceButton, &QPushButton::clicked, this, [this] { replace(replaceButton); });
    connect(helpButton, &QPushButton::clicked, this, [this] { showHelpPanel(helpButton); });
    resultTableView->setDataSource(this);
    resultTableView->setDelegate(this);
    connect(resultTableView, &TableView::selectionDidChange, this, &FindViewController::selectResult);
}

// Makes everything started earlier stale. Cancelling stops a search that still runs; the number
// catches one that has finished and whose result is already waiting for the main thread. If search
// 7 has posted its outcome and a new one raises the number to 8, the waiting block sees 7, not 8,
// and drops it.
void FindViewController::startGeneration() {
    if (m_operationQueue)
        m_operationQueue->cancelAllOperations();
    ++m_generation;
}

void FindViewController::showProgress(bool shown) {
    if (FindWindowController *controller = windowController(); controller && controller->progressIndicator)
        controller->progressIndicator->setVisible(shown);
}

// Takes a snapshot of each text with its selection, so that a search can run elsewhere without
// touching the views. The items come back sorted by name, as FindSearch expects them.
std::vector<SearchItem> FindViewController::searchItems() const {
    std::vector<Documents::Document *> documents;
    switch (storedScope()) {
    case FindScope::currentDocument:
        if (auto *current = qobject_cast<Documents::Document *>(documentController().currentDocument());
            current && textViewOf(current))
            documents.push_back(current);
        break;
    case FindScope::allDocuments:
        // One open document of another class makes the whole list empty, not just shorter.
        for (::Document *document : documentController().documents()) {
            auto *ours = qobject_cast<Documents::Document *>(document);
            if (!ours)
                return {};
            documents.push_back(ours);
        }
        break;
    // The folder scope has no items, as its files are read by the search itself.
    default:
        break;
    }
    std::vector<SearchItem> items;
    QStringList names;
    for (Documents::Document *document : documents) {
        SearchItem item;
        item.url = document->fileURL();
        item.name = document->displayName();
        item.document = document;
        // A document without a view keeps its item but with an empty text, which gives no rows and
        // is skipped by replace().
        if (BasicTextView *view = textViewOf(document); view && view->textStorage()) {
            item.string = view->textStorage()->string().snapshot();
            item.range = view->selectedRange();
            item.textView = view;
        }
        names.push_back(item.name);
        items.push_back(std::move(item));
    }
    std::vector<SearchItem> sorted;
    sorted.reserve(items.size());
    // Each item is moved out of `items`, which works because an index appears once in the sorted
    // order.
    for (qsizetype index : ItemOrder::sortedIndexes(names))
        sorted.push_back(std::move(items[size_t(index)]));
    return sorted;
}

// Cancels first, even for an empty search string, so pressing Find with an empty field also ends
// the running search.
void FindViewController::find(QObject *) {
    startGeneration();
    const QString string = findSearchField->text();
    if (string.isEmpty()) {
        // The search just cancelled would otherwise leave the indicator running.
        showProgress(false);
        beep();
        return;
    }
    // Emptied before the reload, so the table drops the old rows at once and does not show them
    // during the new search.
    m_results.clear();
    resultTableView->reloadData();
    updateRecentSearches(string, findSearchField);
    showProgress(true);
    // Takes away the colour that an invalid expression may have left on the message.
    resultTextField->setStyleSheet(QString());

    FindSearch::Request request;
    request.string = string;
    request.options = FindOptions::fromDefaults();
    request.pattern =
        FindPattern::make(string, request.options.regularExpression, request.options.ignoreCase);
    if (storedScope() == FindScope::folder) {
        if (m_secureURL)
            request.folder = m_secureURL->url().toLocalFile();
    } else {
        // Gathered before the operation is queued, because documents and views belong to the main
        // thread.
        request.items = searchItems();
    }
    // A folder scope without a folder skips the search and keeps the default outcome, finished
    // with no matches, so the user gets the usual message and beep.
    const bool noFolder = storedScope() == FindScope::folder && request.folder.isEmpty();
    const quint64 generation = m_generation;
    // The operation uses `this` without a guard, which holds because the destructor destroys the
    // queue before the other members.
    operationQueue().addOperation([this, generation, noFolder,
                                   request = std::move(request)](const Operation &operation) {
        auto outcome = std::make_shared<FindSearch::Outcome>();
        if (!noFolder)
            *outcome = FindSearch::run(request, [&operation] { return operation.isCancelled(); });
        // No message and no change to the indicator: whoever cancelled has already set it, and a
        // newer search may be using it.
        if (outcome->kind == FindSearch::Outcome::Kind::cancelled)
            return;
        Main(this, [this, generation, outcome, string = request.string] {
            // The table and the message still belong to the newest search, so an older outcome
            // leaves both alone.
            if (generation != m_generation)
                return;
            if (outcome->kind == FindSearch::Outcome::Kind::invalidPattern) {
                showInvalidRegularExpression(string);
                return;
            }
            // Has to be in place before updateResultTextField(), which reloads the table from it.
            m_results = std::move(outcome->results);
            const qint64 count = outcome->matchCount;
            if (count == 0)
                beep();
            updateResultTextField(
                count == 0
                    ? LFString(LString(QStringLiteral("Could not find a match for search-string %@")), string)
                : count == 1
                    ? LFString(LString(QStringLiteral("Found one match for search-string %@")), string)
                    : LFString(LString(QStringLiteral("Found %@ matches for search-string %@")), LInt(count),
                               string));
        });
    });
}

// Replaces in every item of the scope at once, without a queue, so the views cannot change between
// snapshot and replacement. An empty search string returns before startGeneration() and, unlike in
// find(), leaves a running search going.
void FindViewController::replace(QObject *) {
    const QString string = findSearchField->text();
    const QString replacement = replaceSearchField->text();
    if (string.isEmpty()) {
        beep();
        return;
    }
    // A search still running would land its rows and message after this replacement's.
    startGeneration();
    m_results.clear();
    resultTableView->reloadData();
    updateRecentSearches(string, findSearchField);
    updateRecentSearches(replacement, replaceSearchField);
    showProgress(true);
    resultTextField->setStyleSheet(QString());

    qint64 total = 0;
    std::unique_ptr<TextMatcher> matcher;
    for (const SearchItem &item : searchItems()) {
        if (item.string.isEmpty())
            continue;
        const FindOptions options = FindOptions::fromDefaults();
        // The pattern is made for the first item that has text and then reused. An invalid
        // expression therefore stops the method before any text is changed, and goes unreported
        // when all texts are empty, as in FindSearch::run().
        if (!matcher) {
            std::shared_ptr<const FindPattern> pattern =
                FindPattern::make(string, options.regularExpression, options.ignoreCase);
            if (!pattern) {
                showInvalidRegularExpression(string);
                return;
            }
            matcher = std::make_unique<TextMatcher>(std::move(pattern));
        }
        const Range range = options.onlyInSelection ? item.range : Range(0, item.string.length());
        // Computed from the snapshot as one changed stretch with its new text, so each view gets a
        // single replacement however many matches there are.
        const ItemReplacement change = ItemReplacement::make(item.string, range, *matcher, replacement);
        if (change.count > 0 && item.textView) {
            // Read before the replacement, which may move the selection. A caret at 40 goes to 25
            // if the text ends up 25 long.
            const qint64 caret = item.textView->selectedRange().location;
            item.textView->replaceWithUndo(change.text, change.replaced, false);
            // The caret goes back to where the selection began, or to the end of a shorter text.
            item.textView->setSelectedRange(
                Range(std::min(caret, item.textView->textStorage()->length()), 0));
        }
        total += change.count;
    }
    updateResultTextField(
        total == 0 ? LFString(LString(QStringLiteral("Could not find a match for search-string %@")), string)
        : total == 1
            ? LFString(LString(QStringLiteral("Replaced one occurrence of %@ with %@")), string, replacement)
            : LFString(LString(QStringLiteral("Replaced %@ occurrences of %@ with %@")), LInt(total), string,
                       replacement));
}

// Removing the string before putting it in front moves a repeated search to the top and avoids a
// second entry. A full list of 12 grows to 13 with a new string and loses its oldest.
void FindViewController::updateRecentSearches(const QString &string, SearchField *field) {
    QStringList searches = field->recentSearches();
    searches.removeOne(string);
    searches.prepend(string);
    if (searches.size() > maximumRecentSearches)
        searches.removeLast();
    field->setRecentSearches(searches);
}

void FindViewController::updateResultTextField(const QString &text) {
    showProgress(false);
    resultTextField->setText(text);
    resultTableView->reloadData();
}

// Leaves the table alone, as both callers have emptied it by then. The colour stays until the next
// search or replacement clears the style sheet.
void FindViewController::showInvalidRegularExpression(const QString &pattern) {
    showProgress(false);
    resultTextField->setStyleSheet(QStringLiteral("color: %1").arg(Color::tervane.name()));
    resultTextField->setText(
        LFString(LString(QStringLiteral("%@ is not a valid regular expression")), pattern));
}

// Selection and replacement apply to open documents only, so their controls are off for a folder.
void FindViewController::updateInterface() {
    const bool notFolder = storedScope() != FindScope::folder;
    inSelectionButton->setEnabled(notFolder);
    replaceButton->setEnabled(notFolder);
    replaceSearchField->setEnabled(notFolder);
    // Put off to a later turn of the event loop, because the first call comes from viewDidLoad(),
    // when the view may not be in its window yet and the scope menu could not be reached.
    Delay(0, this, [this] { updateFolderItem(); });
}

void FindViewController::updateFolderItem() {
    FindWindowController *controller = windowController();
    QComboBox *popUp = controller ? controller->scopePopUpButton.data() : nullptr;
    // The scope's number is also its position in the menu, so the menu must have an entry there
    // before it can be renamed.
    if (!popUp || popUp->count() <= int(FindScope::folder))
        return;
    if (m_secureURL) {
        popUp->setItemText(int(FindScope::folder), LString(QStringLiteral("Folder")) + QStringLiteral(": ") +
                                                       FolderPath::localizedFolderPathToDisplay(
                                                           m_secureURL->url(), app().ubiquitiosPath));
        return;
    }
    popUp->setItemText(int(FindScope::folder), LString(QStringLiteral("Folder")));
    // The folder scope is stored but there is no folder. The scope is first set back to the
    // current document and then the user is asked, so dismissing the panel leaves a usable scope.
    // It also keeps the observer's next call from asking a second time.
    if (storedScope() == FindScope::folder) {
        Defaults().setInteger(qint64(FindScope::currentDocument), Prefs::AdvancedFind::searchScope);
        choose(nullptr);
    }
}

void FindViewController::choose(QObject *) {
    const QUrl start = m_secureURL ? m_secureURL->url() : QUrl();
    // The panel is modeless, so this controller may be gone when the answer comes.
    m_folderChooser(start, [self = QPointer<FindViewController>(this)](std::optional<QUrl> chosen) {
        if (!self)
            return;
        if (chosen) {
            // Saved and then read back, so the member holds what the next launch will find, and is
            // empty if no bookmark could be stored.
            SecureURL(*chosen).saveBookmark(Prefs::AdvancedFind::folderBookmark);
            self->m_secureURL = SecureURL::fromKey(Prefs::AdvancedFind::folderBookmark);
            self->updateInterface();
        }
        // Also reached when the panel is dismissed: an earlier folder then stays in use, and
        // without one the scope returns to the current document.
        const FindScope scope = self->m_secureURL ? FindScope::folder : FindScope::currentDocument;
        Defaults().setInteger(qint64(scope), Prefs::AdvancedFind::searchScope);
    });
}

void FindViewController::showHelpPanel(QObject *) {
    const QUrl help(Const::site + QStringLiteral("tervane/#regex"));
    if (Application *application = Application::instance())
        application->workspace().openURL(help, Workspace::alertingFailure(help.toString(), viewWindow()));
}

int FindViewController::numberOfRowsInTableView(TableView *) {
    return int(m_results.size());
}

// Builds a new cell from the row on each call and hands it over to the table. A row outside the
// results gets no view.
std::unique_ptr<QWidget> FindViewController::viewForRow(TableView *, int row) {
    if (row < 0 || size_t(row) >= m_results.size())
        return nullptr;
    const FindResult &result = m_results[size_t(row)];
    if (result.type == FindResult::FindType::group)
        return FindResultTableCellView::makeGroup(result);
    return FindResultTableCellView::makeResult(result, m_resultAttributes, m_resultBackgroundColor);
}

// False for a row outside the results too, so heightOfRow() gives such a row the normal height.
bool FindViewController::isGroupRow(int row) const {
    return row >= 0 && size_t(row) < m_results.size() &&
           m_results[size_t(row)].type == FindResult::FindType::group;
}

int FindViewController::heightOfRow(TableView *, int row) {
    return isGroupRow(row) ? groupRowHeight : resultRowHeight;
}

bool FindViewController::shouldSelectRow(TableView *, int row) {
    return !isGroupRow(row);
}

// Runs on every change of the selection, including its loss, when the row is -1. A result with a
// URL is looked up by that URL and opened if need be; one without can only be found among the open
// documents.
void FindViewController::selectResult() {
    const int row = resultTableView ? resultTableView->selectedRow() : -1;
    if (m_results.empty() || row < 0 || size_t(row) >= m_results.size() || isGroupRow(row))
        return;
    // A copy, because opening a document may finish after a new search has replaced m_results.
    const FindResult result = m_results[size_t(row)];
    if (!result.url.isEmpty()) {
        if (auto *open =
                qobject_cast<Documents::Document *>(documentController().documentForURL(result.url))) {
            showMatch(open, result);
            return;
        }
        // While the application quits, a selection change must not open further documents.
        if (app().isTerminating)
            return;
        QPointer<FindViewController> self(this);
        documentController().openDocumentWithContentsOfURL(
            result.url, true,
            [self, result](::Document *document, bool, const std::optional<PlatformError> &) {
                // Null when opening failed or gave a document of another class; nothing is shown
                // then.
                auto *opened = qobject_cast<Documents::Document *>(document);
                if (self && opened)
                    self->showMatch(opened, result);
            });
        return;
    }
    // An untitled document: the one searched when it is still open, else the first of that name.
    if (Documents::Document *searched = result.document) {
        showMatch(searched, result);
        return;
    }
    std::vector<Documents::Document *> documents;
    for (::Document *document : documentController().documents()) {
        auto *ours = qobject_cast<Documents::Document *>(document);
        // As in searchItems(), a document of another class ends the lookup for all of them.
        if (!ours)
            return;
        documents.push_back(ours);
    }
    for (Documents::Document *document : documents) {
        if (document->displayName() == result.name) {
            showMatch(document, result);
            return;
        }
    }
}

// The range dates from the time of the search. If it ends at 95 and the text is now 80 long,
// selecting and scrolling are skipped, but the document's window still comes to the front.
void FindViewController::showMatch(Documents::Document *document, const FindResult &row) {
    if (BasicTextView *view = textViewOf(document);
        view && view->textStorage() && view->textStorage()->length() >= row.range.end()) {
        view->setSelectedRange(row.range);
        view->scrollRangeToVisible(row.range);
        view->showFindIndicatorForRange(row.range);
    }
    const std::vector<WindowController *> controllers = document->windowControllers();
    if (!controllers.empty())
        controllers.front()->window()->makeKeyAndOrderFront(nullptr);
}

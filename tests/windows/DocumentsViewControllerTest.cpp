/*
 * Opens documents in small windows that hold nothing but the documents sidebar, and checks how the
 * sidebar lists, selects, updates and acts on them. Changes reach a sidebar through the document
 * controller or a posted notification and end in either a single row made again or a full reload
 * that also sorts; much of the file tests which of the two happens. Menu, row action and key tests
 * look at the actions a recording document received or at which documents remain open. Results
 * often arrive in later event loop turns, so turns are pumped, or a fake clock advanced, before
 * checking.
 */
#include "windows/DocumentsViewController.h"

#include "app/App.h"
#include "app/AppDelegate.h"
#include "app/AppDocumentController.h"
#include "app/DocumentWindowRole.h"
#include "app/MainStoryboard.h"
#include "documents/Document.h"
#include "pavisk/Color.h"
#include "pavisk/Defaults.h"
#include "pavisk/Notification.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowController.h"
#include "platform/ui/WindowList.h"
#include "support/FakeClock.h"
#include "support/QtPrinters.h"
#include "support/TurnPump.h"
#include "windows/DocumentsTableCellView.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

// A document window holding only a sidebar, which it hands to its document as the real one does.
class SidebarWindowController final : public WindowController, public DocumentWindowRole {
    Q_OBJECT

public:
    // Null when the window's content is not a documents sidebar.
    DocumentsViewController *sidebar() const {
        return qobject_cast<DocumentsViewController *>(contentViewController());
    }
    // The base class takes the document first, then the sidebar is handed to it so that the
    // document's own changes, such as a new icon or tool tip, can reach the rows. A null document,
    // or one of another class, fails the cast and gets no sidebar.
    void setDocument(::Document *document) override {
        WindowController::setDocument(document);
        if (auto *ours = qobject_cast<Documents::Document *>(document))
            ours->setDocumentsViewController(sidebar());
    }

protected:
    void windowDidLoad() override {
        window()->setContentViewController(std::make_unique<DocumentsViewController>());
        // Eight rows take 192 of the 200 points and a ninth would need 216. Tests rely on this:
        // with 12 documents, row 11 starts out of view.
        window()->setFrame(QRect(40, 40, 300, 200)); // eight rows of 24 points fit
    }
};

// Records the document actions that reach it.
class SidebarDocument final : public Documents::Document {
    Q_OBJECT

public:
    // Kept in the order of arrival, so tests can compare sequence as well as content. Menu items
    // and row actions find the methods below by name: "showInfo:" calls showInfo with the sender
    // as argument.
    std::vector<QString> actions;
    Q_INVOKABLE void showInfo(QObject *) { actions.push_back(QStringLiteral("showInfo:")); }
    Q_INVOKABLE void revealInFinder(QObject *) { actions.push_back(QStringLiteral("revealInFinder:")); }
    Q_INVOKABLE void previewExternal(QObject *) { actions.push_back(QStringLiteral("previewExternal:")); }
    Q_INVOKABLE void showQuickLook(QObject *) { actions.push_back(QStringLiteral("showQuickLook:")); }
};

// Registers the recording document and the sidebar window in place of the real ones, so that
// opening a document through the shared controller yields these test classes.
class DocumentsViewControllerTest : public ::testing::Test {
protected:
    DocumentsViewControllerTest() {
        application.setDelegate(&delegate);
        // Files ending in txt get this class as well as untitled documents, so a dropped or opened
        // file is also a recording document.
        controller().registerDocumentType({Documents::Document::typeName, {QStringLiteral("txt")}, {}, [] {
                                               return std::make_unique<SidebarDocument>();
                                           }});
        storyboard().registerController(QStringLiteral("Document"),
                                        [] { return std::make_unique<SidebarWindowController>(); });
    }
    ~DocumentsViewControllerTest() override {
        // Reset first, because sidebars skip full reloads while this flag is set and one test
        // leaves it on.
        app().isTerminating = false;
        closeAll();
        Defaults().removeObjectForKey(QStringLiteral("SortDocuments"));
    }

    static AppDocumentController &controller() { return documentController(); }
    // Also called in the middle of tests that loop over several cases, so it has to leave no
    // document open and no window on screen. The turns let the closing finish before new documents
    // are opened.
    void closeAll() {
        for (::Document *document : controller().documents())
            document->close();
        for (Window *window : WindowList::shared().orderedWindows())
            window->orderOut(nullptr);
        pumpTurns(3);
    }
    // An untitled document in its window, its sidebar filled.
    SidebarDocument *open() {
        PlatformError error;
        auto *document =
            static_cast<SidebarDocument *>(controller().openUntitledDocumentAndDisplay(true, &error));
        pumpTurns(1);
        return document;
    }
    // Needs a document that still has its window: front() on an empty list of controllers is
    // undefined.
    static DocumentsViewController *sidebarOf(::Document *document) {
        auto *window = qobject_cast<SidebarWindowController *>(document->windowControllers().front());
        return window->sidebar();
    }
    static std::vector<QString> rows(const DocumentsViewController *sidebar) {
        std::vector<QString> names;
        // An entry can be null once its document is destroyed and no reload has followed; the
        // placeholder makes such a row show up in a failed comparison.
        for (const auto &document : sidebar->content())
            names.push_back(document ? document->displayName() : QStringLiteral("(gone)"));
        return names;
    }
    // The order the application itself gives, used as the reference for what a freshly reloaded
    // sidebar must show.
    static std::vector<QString> sortedNames() {
        std::vector<QString> names;
        for (::Document *document : app().sortedDocuments())
            names.push_back(document->displayName());
        return names;
    }
    // Compares pointers and not names, so a document is found after a rename too. Gives -1 for one
    // that is not listed.
    static int rowOf(const DocumentsViewController *sidebar, const ::Document *document) {
        const auto &content = sidebar->content();
        const auto found = std::find(content.begin(), content.end(), document);
        return found == content.end() ? -1 : int(found - content.begin());
    }
    // The false asks for a cell that already exists instead of having one made, so a row out of
    // view gives null.
    static DocumentsTableCellView *cell(const DocumentsViewController *sidebar, int row) {
        return qobject_cast<DocumentsTableCellView *>(sidebar->tableView()->viewAtRow(row, false));
    }
    static std::vector<QString> titles(Menu *menu) {
        std::vector<QString> result;
        for (MenuItem *item : menu->items())
            result.push_back(item->isSeparatorItem() ? QStringLiteral("-") : item->title());
        return result;
    }
    static MenuItem *item(Menu *menu, const char *title) {
        return menu->itemWithTitle(QString::fromLatin1(title));
    }
    // Sorted by URL, because the order in which files finish opening is of no concern to the
    // tests. Untitled documents have an empty URL and are left out.
    std::vector<QUrl> openFileURLs() const {
        std::vector<QUrl> urls;
        for (::Document *document : controller().documents())
            if (!document->fileURL().isEmpty())
                urls.push_back(document->fileURL());
        std::sort(urls.begin(), urls.end());
        return urls;
    }
    int untitledCount() const {
        const auto documents = controller().documents();
        return int(std::count_if(documents.begin(), documents.end(),
                                 [](::Document *document) { return document->fileURL().isEmpty(); }));
    }
    // The file object goes out of scope on return, which flushes and closes it, so the text is on
    // disk before the caller opens the URL.
    QUrl makeFile(const QString &name) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("text\n");
        return QUrl::fromLocalFile(file.fileName());
    }

    // Declared before the application so that it is destroyed after it. The temporary folder goes
    // first of the three, by which time the destructor has closed the documents that came from it.
    AppDelegate delegate;
    Application application;
    QTemporaryDir folder;
};

// Every window lists every document in the sort order with its own row selected and in view, also
// when the rows do not fit and after a reload.
TEST_F(DocumentsViewControllerTest, EveryWindowListsAllDocumentsWithItsOwnRowSelected) {
    // Three rows fit the window; thirty need 720 points and force scrolling.
    for (int count : {3, 30}) {
        SCOPED_TRACE(count);
        std::vector<SidebarDocument *> documents;
        for (int i = 0; i < count; ++i)
            documents.push_back(open());
        std::vector<QString> expected = sortedNames();
        ASSERT_EQ(expected.size(), size_t(count));
        // Shows that numbers are compared as numbers: with thirty documents a plain string
        // comparison would put "Untitled 10" at index 1.
        EXPECT_EQ(expected[1], QStringLiteral("Untitled 2"));

        // Captures by reference, so the second call compares with the reversed lists.
        const auto check = [&] {
            for (SidebarDocument *document : documents) {
                SCOPED_TRACE(document->displayName().toStdString());
                DocumentsViewController *sidebar = sidebarOf(document);
                EXPECT_EQ(rows(sidebar), expected);
                TableView *table = sidebar->tableView();
                const int own = rowOf(sidebar, document);
                EXPECT_EQ(table->selectedRow(), own);
                // The whole row has to be inside the viewport; one cut off at the edge fails.
                EXPECT_TRUE(table->viewport()->rect().contains(table->rectOfRow(own)));
                EXPECT_NE(cell(sidebar, own), nullptr);
            }
        };
        check();

        Defaults().setInteger(1, QStringLiteral("SortDocuments")); // names descending
        // Changing the setting moves nothing by itself here; the notification is what makes the
        // sidebars reload and read the new order.
        NotificationCenter::defaultCenter().post(Notification::documentsChanged);
        std::reverse(documents.begin(), documents.end());
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(sortedNames(), expected);
        check();
        // Back to the default order before the next count, whose expectations are ascending.
        // Closing everything also lets the numbering start over, so that the second document is
        // again "Untitled 2".
        Defaults().removeObjectForKey(QStringLiteral("SortDocuments"));
        closeAll();
    }
}

TEST_F(DocumentsViewControllerTest, DocumentChangesReachTheRowsTheyConcern) {
    std::vector<SidebarDocument *> documents;
    for (int i = 0; i < 12; ++i)
        documents.push_back(open());
    DocumentsViewController *sidebar = sidebarOf(documents[0]); // rows 0 to 7 on screen
    ASSERT_EQ(rowOf(sidebar, documents[0]), 0);
    sidebar->tableView()->scrollRowToVisible(0);
    // Cells are compared by identity: an untouched row keeps its cell object, while a row made
    // again gets a new one. A QPointer turns null when its cell is destroyed, so a new cell at the
    // same address cannot pass for the old one.
    const QPointer<DocumentsTableCellView> first = cell(sidebar, 0);
    const QPointer<DocumentsTableCellView> third = cell(sidebar, 2);
    const int second = rowOf(sidebar, documents[1]);
    ASSERT_EQ(second, 1);

    // rename: only that row is made again, and it keeps its place until a full reload
    documents[1]->setUntitledNumber(99);
    // Setting the number changes just the name; this call is what tells the sidebars.
    controller().documentChanged(documents[1], DocumentChange::rename);
    EXPECT_EQ(cell(sidebar, 0), first);
    EXPECT_EQ(cell(sidebar, 2), third);
    EXPECT_EQ(cell(sidebar, 1)->nameTextField()->text(), QStringLiteral("Untitled 99"));
    EXPECT_EQ(rowOf(sidebar, documents[1]), 1);

    // icon: the same single row
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    documents[1]->setIcon(red);
    EXPECT_EQ(cell(sidebar, 0), first);
    // The image is one solid colour, so this pixel is red at whatever size the icon is drawn.
    EXPECT_EQ(cell(sidebar, 1)->iconImageView()->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5),
              QColor(Qt::red));

    // toolTip: a cell on screen takes it; a row out of view gets it when its cell is made
    documents[2]->setToolTip(QStringLiteral("~/notes"));
    EXPECT_EQ(cell(sidebar, 2)->toolTip(), QStringLiteral("~/notes"));
    // The earlier rename moved nothing, so this is still row 11, outside the eight visible rows.
    // The tool tip therefore has no cell to go to and has to be read from the document when
    // scrolling makes one.
    const int last = rowOf(sidebar, documents[11]);
    ASSERT_GE(last, 8);
    documents[11]->setToolTip(QStringLiteral("~/far"));
    EXPECT_EQ(cell(sidebar, last), nullptr);
    sidebar->tableView()->scrollRowToVisible(last);
    EXPECT_EQ(cell(sidebar, last)->toolTip(), QStringLiteral("~/far"));

    // rename of a document not listed: a full reload, which also sorts afresh
    Documents::Document outsider;
    // Sent straight to the one sidebar, since the controller does not know this document. It is
    // not in the reference list either, so the reload must not add it.
    sidebar->documentChanged(&outsider, DocumentChange::rename);
    EXPECT_EQ(rows(sidebar), sortedNames());
    // Number 99 now sorts behind "Untitled 12", which takes the document from row 1 to row 11.
    EXPECT_EQ(rows(sidebar).back(), QStringLiteral("Untitled 99"));

    // add and remove: full reloads
    SidebarDocument *added = open();
    EXPECT_EQ(rows(sidebar), sortedNames());
    added->close();
    pumpTurns(1);
    // The pointer serves as a mere address here; the closed document must not be read through it.
    EXPECT_EQ(rowOf(sidebar, added), -1);
    EXPECT_EQ(sidebar->content().size(), 12u);

    // while terminating no full reload happens; single rows still follow
    app().isTerminating = true;
    documents[5]->close();
    pumpTurns(1);
    // Eleven documents are open but twelve entries remain: the closed one's entry stays because
    // nothing was reloaded.
    EXPECT_EQ(sidebar->content().size(), 12u);
    documents[0]->setUntitledNumber(50);
    controller().documentChanged(documents[0], DocumentChange::rename);
    // The full reloads above brought this sidebar's own row back into view, so its cell exists.
    EXPECT_EQ(cell(sidebar, rowOf(sidebar, documents[0]))->nameTextField()->text(),
              QStringLiteral("Untitled 50"));
}

// A click in the sidebar asks for another window but does not move the selection, which stays on
// the row of the window the sidebar belongs to. The switch waits for a short delay, measured here
// with a fake clock.
TEST_F(DocumentsViewControllerTest, ChoosingARowSwitchesWindowsLaterAndKeepsTheSelection) {
    // Created before the documents so that it is in place when the sidebars start their delays.
    FakeClock clock;
    SidebarDocument *a = open();
    SidebarDocument *b = open();
    SidebarDocument *c = open();
    DocumentsViewController *sidebar = sidebarOf(a);
    Window *windowA = DocumentWindowRole::windowOf(a);
    Window *windowB = DocumentWindowRole::windowOf(b);
    ASSERT_EQ(application.keyWindow(), DocumentWindowRole::windowOf(c));

    TableView *table = sidebar->tableView();
    // Mouse events go to the viewport, whose coordinates rectOfRow uses; the key events further
    // down go to the table itself.
    QMouseEvent press(QEvent::MouseButtonPress, table->rectOfRow(rowOf(sidebar, b)).center(), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(table->viewport(), &press);
    EXPECT_EQ(table->selectedRow(), rowOf(sidebar, a));
    // After 0.15 seconds nothing has happened, and 0.02 later the window has switched, so the
    // delay lies between 0.15 and 0.17 seconds.
    clock.advance(0.15);
    pumpTurns(2);
    EXPECT_EQ(application.keyWindow(), DocumentWindowRole::windowOf(c));
    clock.advance(0.02);
    pumpTurns(2);
    EXPECT_EQ(application.keyWindow(), windowB);
    EXPECT_EQ(table->selectedRow(), rowOf(sidebar, a));
    EXPECT_EQ(sidebarOf(b)->tableView()->selectedRow(), rowOf(sidebarOf(b), b));

    // the own row: the own window comes forward again; a document closed meanwhile is skipped
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    // Two choices are now pending. Home in the first sidebar picks row 0, its own document; End in
    // the second picks the last row, whose document is closed before the delay has passed.
    // Advancing by 0.2 makes both due, and only the first may bring a window forward.
    QCoreApplication::sendEvent(table, &home);
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QCoreApplication::sendEvent(sidebarOf(b)->tableView(), &end);
    c->close();
    clock.advance(0.2);
    pumpTurns(2);
    EXPECT_EQ(application.keyWindow(), windowA);
}

TEST_F(DocumentsViewControllerTest, ContextMenuActsOnTheDocumentItWasMadeFor) {
    SidebarDocument *untitled = open();
    SidebarDocument *saved = open();
    // From here the document counts as having a file, which changes both its row title and its
    // menu.
    saved->setFileURL(makeFile(QStringLiteral("notes.txt")));
    pumpTurns(1);
    DocumentsViewController *sidebar = sidebarOf(untitled);
    TableView *table = sidebar->tableView();
    // The rename keeps the row's place until the next full reload.
    ASSERT_EQ(rows(sidebar), std::vector<QString>({"Untitled", "notes.txt"}));

    // Preview is the File menu's: the file in its default application, which it names.
    const QString applications = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
    // Both paths start from environment variables that the test run has to set to writable
    // folders; an unset one would give a path at the file system root.
    QDir().mkpath(applications);
    for (const auto &[file, contents] :
         {std::pair{applications + QStringLiteral("/org.example.Viewer.desktop"),
                    "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\n"},
          std::pair{qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/mimeapps.list"),
                    "[Default Applications]\ntext/plain=org.example.Viewer.desktop\n"}}) {
        // Each file is closed at the end of its round, so both are on disk before a menu is built.
        // The list maps text/plain to the desktop entry, and the Name in that entry supplies the
        // "Viewer" expected in the Preview title.
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(contents);
    }
    // Row -1 stands for a click outside the rows, which gets no menu.
    EXPECT_EQ(table->menuForClickedRow(-1), nullptr);
    Menu *menu = table->menuForClickedRow(1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(titles(menu), std::vector<QString>({"notes.txt", "-", "Close", "Info", "Show in File Manager",
                                                  "Preview - Viewer", "Quick Look"}));
    const QFont titleFont = menu->itemAtIndex(0)->qAction()->font();
    EXPECT_EQ(titleFont.pixelSize(), 13);
    EXPECT_TRUE(titleFont.bold());
    // Brings the enabled state of the items up to date, as opening the menu would, before they are
    // performed.
    menu->update();
    item(menu, "Show in File Manager")->perform();
    item(menu, "Preview - Viewer")->perform();
    EXPECT_EQ(saved->actions, std::vector<QString>({"revealInFinder:", "previewExternal:"}));

    menu = table->menuForClickedRow(0);
    // Without a file there is nothing to show in the file manager, so that item is missing, and
    // Preview names no application.
    EXPECT_EQ(titles(menu),
              std::vector<QString>({"Untitled", "-", "Close", "Info", "Preview", "Quick Look"}));
    menu->update();
    EXPECT_FALSE(item(menu, "Preview")->isEnabled()); // no file: nothing to open
    // The rows move before the item is chosen: it still acts on the document it was made for.
    NotificationCenter::defaultCenter().post(Notification::documentsChanged);
    // The reload sorts "notes.txt" before "Untitled", so the two documents have changed places
    // since the menu was made. A menu that remembered its row number would now send Info to the
    // wrong document.
    ASSERT_EQ(rowOf(sidebar, untitled), 1);
    // Three items are performed but two actions arrive, because Preview is disabled and does
    // nothing.
    for (const char *title : {"Info", "Preview", "Quick Look"})
        item(menu, title)->perform();
    EXPECT_EQ(untitled->actions, std::vector<QString>({"showInfo:", "showQuickLook:"}));
    EXPECT_EQ(saved->actions.size(), 2u);

    // Close closes the document's window (and so the unedited document); once it is gone the
    // remaining items do nothing.
    menu = table->menuForClickedRow(rowOf(sidebar, saved));
    Menu *const savedMenu = menu;
    item(savedMenu, "Close")->perform();
    pumpTurns(2);
    // Once the file's document is closed it may be destroyed, so its recorded actions can no
    // longer be read. The check is that performing Info returns normally and the other row is left
    // as it was.
    EXPECT_EQ(openFileURLs(), std::vector<QUrl>());
    item(savedMenu, "Info")->perform();
    EXPECT_EQ(rows(sidebar), std::vector<QString>({"Untitled"}));
}

TEST_F(DocumentsViewControllerTest, RowActionsAreCloseAndRevealAndDeleteClosesTheOwnWindow) {
    SidebarDocument *untitled = open();
    SidebarDocument *saved = open();
    saved->setFileURL(makeFile(QStringLiteral("a.txt")));
    pumpTurns(1);
    DocumentsViewController *sidebar = sidebarOf(saved);
    TableView *table = sidebar->tableView();
    // Row numbers are taken after the pumped turn and stay valid as long as no reload follows,
    // which holds until the Delete key is sent.
    const int untitledRow = rowOf(sidebar, untitled);
    const int savedRow = rowOf(sidebar, saved);

    using Edge = TableViewRowAction::Edge;
    // The leading edge offers showing the file, so an untitled document has nothing there; the
    // trailing edge offers Close.
    EXPECT_TRUE(sidebar->rowActionsForRow(table, untitledRow, Edge::leading).empty());
    const std::vector<TableViewRowAction> trailing =
        sidebar->rowActionsForRow(table, untitledRow, Edge::trailing);
    ASSERT_EQ(trailing.size(), 1u);
    EXPECT_EQ(trailing[0].title, QStringLiteral("Close"));
    EXPECT_EQ(trailing[0].backgroundColor, Color::tervane);
    const std::vector<TableViewRowAction> leading = sidebar->rowActionsForRow(table, savedRow, Edge::leading);
    ASSERT_EQ(leading.size(), 1u);
    EXPECT_EQ(leading[0].title, QStringLiteral("Show in File Manager"));
    // Runs the action directly in place of a swipe and a click.
    leading[0].handler();
    EXPECT_EQ(saved->actions, std::vector<QString>({"revealInFinder:"}));
    // With two documents row 7 does not exist; the answer is an empty list instead of an access
    // past the end.
    EXPECT_TRUE(sidebar->rowActionsForRow(table, 7, Edge::trailing).empty());

    // The selected row is the sidebar's own, so Delete closes the saved document and leaves the
    // untitled one.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(table, &press);
    pumpTurns(2);
    EXPECT_EQ(openFileURLs(), std::vector<QUrl>());
    EXPECT_EQ(rows(sidebarOf(untitled)), std::vector<QString>({"Untitled"}));
}

// Local files win over text, text is used when no local file is present, and a drop with neither
// is refused.
TEST_F(DocumentsViewControllerTest, DropsOpenLocalFilesOrMakeADocumentOfTheText) {
    const QUrl a = makeFile(QStringLiteral("a.txt"));
    const QUrl b = makeFile(QStringLiteral("b.txt"));
    const QUrl c = makeFile(QStringLiteral("c.txt"));
    // The field untitled counts new untitled documents beyond the drop target. In the second row
    // the text is just the names of the files, so using it as well would give 1 instead of 0. The
    // web link has no local file and falls back to its text; without text it is refused.
    const struct {
        const char *name;
        QList<QUrl> urls;
        const char *text;
        bool accepted;
        int untitled;
        std::vector<QUrl> opened;
    } cases[] = {
        {"text", {}, "dropped text", true, 1, {}},
        {"file manager: files and their names", {a, b}, "a.txt\nb.txt", true, 0, {a, b}},
        {"three files", {a, b, c}, nullptr, true, 0, {a, b, c}},
        {"web link", {QUrl(QStringLiteral("https://example.org/"))}, "example", true, 1, {}},
        {"remote link alone", {QUrl(QStringLiteral("https://example.org/"))}, nullptr, false, 0, {}},
        {"neither", {}, nullptr, false, 0, {}},
    };
    // Inside the loop c is the case and hides the URL of the same name.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SidebarDocument *target = open();
        TableView *table = sidebarOf(target)->tableView();
        QMimeData data;
        if (!c.urls.isEmpty())
            data.setUrls(c.urls);
        if (c.text)
            data.setText(QString::fromUtf8(c.text));
        // Gives the drag a format that is neither a link nor text, so the refusal is tested with
        // data present.
        if (c.urls.isEmpty() && !c.text)
            data.setData(QStringLiteral("image/png"), "png");
        // A drop goes to the widget that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(table->viewport(), &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(table->viewport(), &drop);
        EXPECT_EQ(drop.isAccepted(), c.accepted);
        // Files open in later turns, so this waits until as many as expected are there. Cases that
        // expect none pass at once, and the two checks below then compare the exact files and the
        // untitled count.
        EXPECT_TRUE(turnUntil([&] { return openFileURLs().size() >= c.opened.size(); }));
        EXPECT_EQ(openFileURLs(), c.opened);
        // The 1 is the drop target, which stays open and untitled even when files are opened.
        EXPECT_EQ(untitledCount(), 1 + c.untitled);
        // Leftover documents would otherwise be counted in the next case.
        closeAll();
    }
}

} // namespace

#include "DocumentsViewControllerTest.moc"

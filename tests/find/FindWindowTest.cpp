/*
 * Drives the find window through its fields, buttons, pop-up and result table, over documents in
 * test windows, a folder on disk and an untitled document. The fixture opens the window once per
 * test and answers the folder chooser itself. Searches run on an operation queue and land in later
 * turns of the event loop, so a test waits for the queue and then pumps turns before it reads
 * messages or rows. Scope and search options travel through the preferences, which the fixture
 * clears at the end. A final test checks how a long result line is cut.
 */
#include "DocumentFixture.h"
#include "app/App.h"
#include "app/AppConst.h"
#include "app/AppPrefs.h"
#include "app/FindScope.h"
#include "app/MainStoryboard.h"
#include "find/FindResultTableCellView.h"
#include "find/FindStoryboard.h"
#include "find/FindViewController.h"
#include "find/FindWindowController.h"
#include "pavisk/Defaults.h"
#include "platform/core/UndoManager.h"
#include "platform/text/TextStorageBase.h"
#include "platform/ui/Application.h"
#include "platform/ui/SearchField.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/FieldFades.h"
#include "support/TurnPump.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>

namespace {

// The find window from the storyboard over documents in test windows.
class FindWindowTest : public DocumentFixture {
protected:
    // The controllers must be registered before the storyboard is asked for the window. The
    // chooser given here replies at once with chooserAnswer and counts its calls, so no dialog
    // waits for a user. It captures this, which holds because the destructor drops the controller
    // before the members go.
    FindWindowTest() {
        Defaults().setBool(true, Prefs::AdvancedFind::ignoreCase);
        registerFindControllers(storyboard());
        app().showSingleInstanceWindow(&App::findWindowController, Const::Storyboard::find);
        controller = qobject_cast<FindWindowController *>(app().findWindowController.get());
        find = controller->findViewController();
        find->setFolderChooser([this](const QUrl &, std::function<void(std::optional<QUrl>)> done) {
            ++chooserShown;
            done(chooserAnswer);
        });
    }
    // The order matters: running searches finish first, then turns let their results land while
    // the window still exists, then the fades end and the controller goes. The preferences are
    // removed last, so that the next test starts without this one's options.
    ~FindWindowTest() override {
        find->operationQueue().waitUntilAllOperationsAreFinished();
        pumpTurns(2);
        finishFieldFades(controller->window()->widget());
        app().findWindowController.reset();
        for (const QString &key :
             {Prefs::AdvancedFind::ignoreCase, Prefs::AdvancedFind::useRegularExpressions,
              Prefs::AdvancedFind::onlyInSelection, Prefs::AdvancedFind::searchScope,
              Prefs::AdvancedFind::folderBookmark})
            Defaults().removeObjectForKey(key);
    }

    // May return null: EXPECT reports a failed opening but lets the test go on, as fatal
    // assertions need a function that returns void.
    Documents::Document *document(const QString &name, const QString &text) {
        Documents::Document *opened = open(files.write(name, text.toUtf8()));
        EXPECT_TRUE(opened);
        return opened;
    }
    static BasicTextView *viewOf(Documents::Document *document) {
        return document->textViewController()->textView();
    }
    static QString textOf(Documents::Document *document) { return viewOf(document)->string(); }

    // Writes the preference and leaves the pop-up alone; the window has to follow the stored value
    // by itself.
    void setScope(FindScope scope) { Defaults().setInteger(qint64(scope), Prefs::AdvancedFind::searchScope); }

    // Runs find: to its end, as the user pressing Find.
    void runFind(const QString &string) {
        find->findSearchField->setText(string);
        find->findButton->click();
        // Both waits are needed, in this order: the queue finishes the search, and the turns
        // afterwards bring its outcome to the window.
        find->operationQueue().waitUntilAllOperationsAreFinished();
        pumpTurns(2);
    }
    // Does not wait. The callers read the texts straight afterwards, so the replacement has to be
    // complete when the click returns.
    void runReplace(const QString &string, const QString &replacement) {
        find->findSearchField->setText(string);
        find->replaceSearchField->setText(replacement);
        find->replaceButton->click();
    }
    QString message() const { return find->resultTextField->text(); }
    int beeps() const { return Application::instance()->beepCount(); }
    // Reduces the results to type and line number, so that a whole table can be compared in one
    // expectation.
    std::vector<std::pair<FindResult::FindType, qint64>> rows() const {
        std::vector<std::pair<FindResult::FindType, qint64>> shown;
        for (const FindResult &row : find->results())
            shown.emplace_back(row.type, row.lineNumber);
        return shown;
    }

    Application application;
    FindWindowController *controller = nullptr;
    FindViewController *find = nullptr;
    int chooserShown = 0;
    // No value stands for a cancelled chooser.
    std::optional<QUrl> chooserAnswer;
};

using Type = FindResult::FindType;

TEST_F(FindWindowTest, OpeningRegistersOneWindowThatClosingOnlyHides) {
    EXPECT_EQ(app().findWindowController.get(), controller);
    EXPECT_EQ(controller->window()->title(), QStringLiteral("Advanced Find and Replace"));
    EXPECT_EQ(controller->scopePopUpButton->itemText(int(FindScope::choose)),
              QStringLiteral("Choose Folder…"));
    // Closing must keep the controller registered, so that showing the window again brings back
    // the same object with its state.
    controller->window()->performClose(nullptr);
    EXPECT_FALSE(controller->window()->isVisible());
    app().showSingleInstanceWindow(&App::findWindowController, Const::Storyboard::find);
    EXPECT_EQ(app().findWindowController.get(), controller);
    EXPECT_TRUE(controller->window()->isVisible());
}

// Three matches make five rows, as each document with a match adds a group row; none.txt adds
// nothing. b2.txt comes before b10.txt although it was opened later, because the digits are
// compared as numbers.
TEST_F(FindWindowTest, FindFillsTheTableWithGroupedRowsAndReportsTheCount) {
    document("b10.txt", "one two\ntwo\n");
    document("b2.txt", "two");
    document("none.txt", "nothing");
    setScope(FindScope::allDocuments);
    runFind("two");
    EXPECT_EQ(message(), QStringLiteral("Found 3 matches for search-string two"));
    EXPECT_EQ(
        rows(),
        (std::vector<std::pair<Type, qint64>>{
            {Type::group, 1}, {Type::result, 1}, {Type::group, 1}, {Type::result, 1}, {Type::result, 2}}));
    EXPECT_EQ(find->results()[0].name, QStringLiteral("b2.txt"));
    EXPECT_EQ(find->resultTableView->numberOfRows(), 5);
    EXPECT_EQ(find->resultTableView->rectOfRow(1).height(), FindViewController::resultRowHeight);
    // Row 2 starts right below one group row and one result row, with no gap between them.
    EXPECT_EQ(find->resultTableView->rectOfRow(2).top(), find->resultTableView->rectOfRow(0).top() +
                                                             FindViewController::groupRowHeight +
                                                             FindViewController::resultRowHeight);
    auto *cell = qobject_cast<FindResultTableCellView *>(find->resultTableView->viewAtRow(4, true));
    ASSERT_TRUE(cell && cell->resultTextField);
    EXPECT_EQ(cell->lineNumberTextField->text(), QStringLiteral("2"));
    // The line's terminator is shown as a blank, hence the space after "two".
    EXPECT_EQ(cell->resultTextField->resultString().text, QStringLiteral("two "));
    auto *group = qobject_cast<FindResultTableCellView *>(find->resultTableView->viewAtRow(2, true));
    EXPECT_EQ(group->groupTextField->toolTip(), files.path("b10.txt"));
    EXPECT_FALSE(controller->progressIndicator->isVisible());

    // The same search a second time must not add a second entry to the recent searches.
    runFind("two");
    EXPECT_EQ(find->findSearchField->recentSearches(), QStringList{"two"});
}

// The beeps are counted from one starting value: no match, an empty search string and an empty
// selection add one each. An invalid expression adds none; it shows a coloured message and clears
// the results.
TEST_F(FindWindowTest, MessagesForOneNoneInvalidAndEmpty) {
    document("a.txt", "alpha beta");
    setScope(FindScope::currentDocument);
    Defaults().setBool(true, Prefs::AdvancedFind::useRegularExpressions);
    const int before = beeps();
    runFind("be.a");
    EXPECT_EQ(message(), QStringLiteral("Found one match for search-string be.a"));
    runFind("gamma");
    EXPECT_EQ(message(), QStringLiteral("Could not find a match for search-string gamma"));
    EXPECT_EQ(beeps(), before + 1);
    runFind("a(");
    EXPECT_EQ(message(), QStringLiteral("a( is not a valid regular expression"));
    EXPECT_TRUE(find->resultTextField->styleSheet().contains(QStringLiteral("color")));
    EXPECT_TRUE(find->results().empty());
    EXPECT_EQ(beeps(), before + 1);
    runFind("");
    EXPECT_EQ(beeps(), before + 2);
    EXPECT_FALSE(controller->progressIndicator->isVisible());
    // In the selection only; an empty selection finds nothing.
    Defaults().setBool(true, Prefs::AdvancedFind::onlyInSelection);
    // "a" does occur in the text, so the beep comes from the empty selection and not from a
    // missing match.
    runFind("a");
    EXPECT_EQ(beeps(), before + 3);
}

TEST_F(FindWindowTest, OnlyTheLatestSearchLands) {
    document("a.txt", "first second");
    setScope(FindScope::currentDocument);
    find->findSearchField->setText("first");
    // Called directly because runFind would let the first search land before the second starts.
    // The second replaces it while no turn has passed, and only "second", at 6, may show up.
    find->find(nullptr);
    find->findSearchField->setText("second");
    find->find(nullptr);
    find->operationQueue().waitUntilAllOperationsAreFinished();
    pumpTurns(3);
    EXPECT_EQ(message(), QStringLiteral("Found one match for search-string second"));
    ASSERT_EQ(find->results().size(), 2u);
    EXPECT_EQ(find->results()[1].range, Range(6, 6));
}

TEST_F(FindWindowTest, ReplaceChangesEveryMatchInOneUndoStep) {
    Documents::Document *doc = document("a.txt", "cat hat CAT\nbat");
    setScope(FindScope::currentDocument);
    Defaults().setBool(true, Prefs::AdvancedFind::useRegularExpressions);
    // As a regular expression, the template's $1 is the captured letter and its \n a line break.
    // Case is ignored, so "CAT" becomes "Co" and a break, while "bat" does not match and stays.
    runReplace("([ch])at", "$1o\\n");
    EXPECT_EQ(textOf(doc), QStringLiteral("co\n ho\n Co\n\nbat"));
    EXPECT_EQ(message(), QStringLiteral("Replaced 3 occurrences of ([ch])at with $1o\\n"));
    EXPECT_EQ(find->replaceSearchField->recentSearches(), QStringList{"$1o\\n"});
    doc->undoManager()->undo();
    EXPECT_EQ(textOf(doc), QStringLiteral("cat hat CAT\nbat"));
    EXPECT_FALSE(doc->undoManager()->canUndo());

    // Plain: the replacement as typed; in the selection only, the caret back at its start.
    Defaults().setBool(false, Prefs::AdvancedFind::useRegularExpressions);
    Defaults().setBool(true, Prefs::AdvancedFind::onlyInSelection);
    // Covers "hat CAT". The "at" in "cat" before it and in "bat" after it must stay, which leaves
    // two replacements.
    viewOf(doc)->setSelectedRange(Range(4, 7));
    runReplace("at", "\\n");
    EXPECT_EQ(textOf(doc), QStringLiteral("cat h\\n C\\n\nbat"));
    EXPECT_EQ(viewOf(doc)->selectedRange(), Range(4, 0));
    EXPECT_EQ(message(), QStringLiteral("Replaced 2 occurrences of at with \\n"));
}

// An empty replacement deletes the matches: two in the first document and one in the second, which
// ends up empty. The document without a match must not get an undo step.
TEST_F(FindWindowTest, ReplaceInAllDocumentsMakesOneUndoStepInEachChangedDocument) {
    Documents::Document *first = document("one.txt", "x y x");
    Documents::Document *second = document("two.txt", "x");
    Documents::Document *untouched = document("three.txt", "nothing");
    setScope(FindScope::allDocuments);
    runReplace("x", "");
    EXPECT_EQ(textOf(first), QStringLiteral(" y "));
    EXPECT_EQ(textOf(second), QString());
    EXPECT_FALSE(untouched->undoManager()->canUndo());
    EXPECT_EQ(message(), QStringLiteral("Replaced 3 occurrences of x with "));
    for (Documents::Document *changed : {first, second}) {
        changed->undoManager()->undo();
        EXPECT_FALSE(changed->undoManager()->canUndo());
    }
    EXPECT_EQ(textOf(first), QStringLiteral("x y x"));
    // Gives "z y z" and "z", so that the next search matches once over both documents and the
    // message takes its singular form.
    runReplace("x", "z");
    runReplace("z y", "q");
    EXPECT_EQ(message(), QStringLiteral("Replaced one occurrence of z y with q"));
}

TEST_F(FindWindowTest, ChoosingAResultSelectsTheMatchOpeningAClosedFileFirst) {
    QTemporaryDir folder;
    QFile file(folder.filePath("notes.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("line one\nfind me here\n");
    // Closing writes the buffered text to disk, where the search will read it.
    file.close();
    chooserAnswer = QUrl::fromLocalFile(folder.path());
    // The chooser replies within this call, so the scope is already stored on the next line. The
    // pop-up's title needs further turns.
    find->choose(nullptr);
    EXPECT_EQ(Defaults().integerForKey(Prefs::AdvancedFind::searchScope), qint64(FindScope::folder));
    pumpTurns(2);
    EXPECT_TRUE(controller->scopePopUpButton->itemText(int(FindScope::folder))
                    .startsWith(QStringLiteral("Folder: ")));
    EXPECT_FALSE(find->replaceButton->isEnabled());
    EXPECT_FALSE(find->inSelectionButton->isEnabled());

    runFind("me");
    // One group row and one result. Searching the folder must not open the file as a document.
    ASSERT_EQ(find->results().size(), 2u);
    ASSERT_TRUE(documentController().documents().empty());
    // Group rows cannot be chosen.
    QMouseEvent press(QEvent::MouseButtonPress, find->resultTableView->rectOfRow(0).center(), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // An item view receives mouse events through its viewport, whereas the key event below goes to
    // the view itself.
    QCoreApplication::sendEvent(find->resultTableView->viewport(), &press);
    EXPECT_EQ(find->resultTableView->selectedRow(), -1);
    // The keyboard steps over the group row to the first result.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(find->resultTableView, &down);
    EXPECT_EQ(find->resultTableView->selectedRow(), 1);
    // Selecting the row starts the opening, which completes in later turns, so the test waits for
    // the document to appear. The two turns after that leave time for the match to be selected.
    ASSERT_TRUE(turnUntil([] { return !documentController().documents().empty(); }));
    pumpTurns(2);
    auto *opened = qobject_cast<Documents::Document *>(documentController().documents().front());
    // "line one" and its terminator take up 0 to 8 and "find " 9 to 13, so "me" starts at 14.
    EXPECT_EQ(viewOf(opened)->selectedRange(), Range(14, 2));
}

TEST_F(FindWindowTest, ChoosingAResultOfAnUntitledDocumentSelectsItThere) {
    PlatformError error;
    auto *untitled = qobject_cast<Documents::Document *>(
        documentController().openUntitledDocumentAndDisplay(true, &error));
    ASSERT_TRUE(untitled);
    pumpTurns(2);
    viewOf(untitled)->replaceWithUndo(QStringLiteral("abc abc"), Range(0, 0));
    setScope(FindScope::allDocuments);
    runFind("abc");
    ASSERT_EQ(find->results().size(), 3u);
    // Without a file there is no URL, so the result has to lead back to its document in another
    // way.
    EXPECT_TRUE(find->results()[2].url.isEmpty());
    // Row 0 is the group and row 1 the match at 0, so row 2 is the one at 4. The document is
    // already open, and the selection is checked without waiting.
    find->resultTableView->selectRow(2);
    EXPECT_EQ(viewOf(untitled)->selectedRange(), Range(4, 3));
}

TEST_F(FindWindowTest, FolderScopeWithoutAFolderFallsBackAndOpensTheChooser) {
    // No folder has been stored, so the window asks for one. chooserAnswer has no value, which
    // counts as cancelling, and the scope goes back to the current document.
    setScope(FindScope::folder);
    pumpTurns(2);
    EXPECT_EQ(chooserShown, 1);
    EXPECT_EQ(Defaults().integerForKey(Prefs::AdvancedFind::searchScope), qint64(FindScope::currentDocument));
    EXPECT_EQ(controller->scopePopUpButton->currentIndex(), int(FindScope::currentDocument));
    EXPECT_TRUE(find->replaceButton->isEnabled());
}

TEST_F(FindWindowTest, CancellingTheChooserKeepsTheStoredFolder) {
    QTemporaryDir folder;
    chooserAnswer = QUrl::fromLocalFile(folder.path());
    // Stores a folder first, so that the cancelled choice below has something to keep.
    find->choose(nullptr);
    chooserAnswer.reset();
    // "Choose Folder…" from the pop-up, then cancelled.
    controller->scopePopUpButton->setCurrentIndex(int(FindScope::choose));
    // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the signal is
    // sent by hand.
    Q_EMIT controller->scopePopUpButton->activated(int(FindScope::choose));
    EXPECT_EQ(chooserShown, 2);
    EXPECT_EQ(Defaults().integerForKey(Prefs::AdvancedFind::searchScope), qint64(FindScope::folder));
    EXPECT_EQ(controller->scopePopUpButton->currentIndex(), int(FindScope::folder));
    pumpTurns(2);
    EXPECT_TRUE(controller->scopePopUpButton->itemText(int(FindScope::folder))
                    .endsWith(QDir(folder.path()).dirName()));
}

// The line has 65 characters and room for about 21, so it must be cut at the end, on both sides or
// at the start, depending on where the match lies.
TEST(ResultTextField, ACutLineKeepsTheMatchInView) {
    const QFont font(QStringLiteral("DejaVu Sans Mono"), 11);
    ResultTextField field(font, Qt::yellow);
    // Average width times 21 gives room for 21 characters because the font has a fixed pitch.
    const int width = QFontMetrics(font).averageCharWidth() * 21;
    const QString line = QString(30, u'a') + QStringLiteral("MATCH") + QString(30, u'b');
    for (qint64 at : {qint64(0), qint64(30), qint64(60)}) {
        QString text = line;
        // Overwrites five characters and keeps the length. The match in the middle remains, so the
        // highlight has to point at the right text by its position.
        text.replace(int(at), 5, QStringLiteral("MATCH"));
        field.setResultString({text, Range(at, 5)});
        const ResultString shown = field.truncated(width);
        EXPECT_LE(shown.text.size(), 21);
        EXPECT_TRUE(shown.text.contains(QChar(0x2026)));
        // The highlight must be moved along with the cut: its location counts in the shown text,
        // ellipsis included, and no longer in the full line.
        EXPECT_EQ(shown.text.mid(int(shown.highlight.location), int(shown.highlight.length)),
                  QStringLiteral("MATCH"))
            << at;
    }
}

} // namespace

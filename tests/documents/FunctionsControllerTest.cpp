/*
 * Runs the function list of a text document through its real path: a file is written, opened and
 * made current, its text is matched against the pattern of its syntax, and the matches come back
 * as menu items or as a caret move. Menu and move requests start on the main thread, parse on the
 * global thread pool and deliver their answer in a later main-thread turn, so the tests check once
 * before turning the loop and again after. The static list of loading documents is the state they
 * share: a document in it is refused a second parse. Tests plant entries there to force that
 * refusal, and the fixture empties the list afterwards.
 */
#include "documents/FunctionsController.h"

#include "DocumentFixture.h"
#include "pavisk/KeyboardModifiers.h"
#include "platform/core/Dispatch.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Window.h"
#include "support/QtPrinters.h"
#include "support/ShownMenu.h"
#include "support/TurnPump.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QThreadPool>
#include <functional>

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Function, outside the anonymous one below. With it a failed list comparison prints entries such
// as {4, "int main()"} instead of raw bytes.
void PrintTo(const Function &function, std::ostream *os) {
    *os << '{' << function.line << ", \"" << function.name.toStdString() << "\"}";
}

namespace {

using FunctionList = FunctionsController::FunctionList;

// Null when the document has no text view controller. The tests dereference the result directly,
// so they call it only on documents that openCurrent has returned.
BasicTextView *viewOf(Documents::Document *document) {
    return document->textViewController() ? document->textViewController()->textView() : nullptr;
}

QStringList titles(const Menu &menu) {
    QStringList result;
    for (const MenuItem *item : menu.items())
        result.append(item->title());
    return result;
}

// n empty lines (each one terminator).
QString lines(int n) {
    return QString(n, QLatin1Char('\n'));
}

class FunctionsControllerTest : public DocumentFixture {
protected:
    // The loading list is static and outlives a test, and some tests end with a document still in
    // it. This body runs before the base fixture is torn down, so no entry is left for the next
    // test to trip over.
    ~FunctionsControllerTest() override { FunctionsController::setLoadingDocumentArray({}); }

    // A document of the file `name` holding `text`, in the key window; coloured as `syntax` when
    // given (the syntax list, which maps most extensions, is not loaded here).
    Documents::Document *openCurrent(const QString &name, const QString &text,
                                     const std::optional<QString> &syntax = std::nullopt) {
        Documents::Document *document = open(files.write(name, text.toUtf8()));
        EXPECT_NE(document, nullptr);
        if (!document)
            return nullptr;
        // The name has to be set before createSyntaxType, which builds the syntax from it. Without
        // a name the syntax follows from the file itself, as for the .py and .js files here.
        if (syntax) {
            document->setManuallySetSyntaxName(syntax);
            document->createSyntaxType();
        }
        // The menu and the move commands take no document argument; they act on the current one,
        // so the window has to be key before they are called.
        document->windowController()->window()->makeKeyAndOrderFront(nullptr);
        return document;
    }

    static void putCaretOnLine(Documents::Document *document, qint64 line) {
        BasicTextView *view = viewOf(document);
        view->setSelectedRange(Range(view->textStorage()->string().offsetForLineIndex(line - 1), 0));
    }

    // The background parse and its hand-over to the main thread.
    static void settle() {
        // The order matters: the wait lets the worker finish and post its result, and only the
        // turns after it run what was posted to the main thread. Turning first could end before
        // there was anything to deliver.
        QThreadPool::globalInstance()->waitForDone();
        pumpTurns(2);
    }

    static FunctionsController &controller() { return FunctionsController::shared(); }

    static void press(bool forward) {
        if (forward)
            controller().nextFunction();
        else
            controller().previousFunction();
    }

    // Its beep count tells the tests that a move was refused. The count only grows within a test,
    // so they compare it with a value taken just before the press.
    Application application;
};

TEST_F(FunctionsControllerTest, EachSyntaxListsItsCleanedMatchesWithTheLineTheyBeginOn) {
    const struct {
        const char *file;
        std::optional<QString> syntax;
        QString text;
        // An empty list means the text was parsed and holds no function; nullopt means there is no
        // list at all. The menu shows the two differently.
        std::optional<FunctionList> functions;
    } cases[] = {
        // CRLF is one break; a declaration whose brace is on the next line begins on its own line.
        {"draw.cpp", QStringLiteral("C++"),
         QStringLiteral("void Foo::draw() const {\n}\r\n\r\nint main()\n{\n}\n"),
         FunctionList{{1, QStringLiteral("void Foo::draw() const")}, {4, QStringLiteral("int main()")}}},
        {"brace.cpp", QStringLiteral("C++"), QStringLiteral("draw(){\n}\n"),
         FunctionList{{1, QStringLiteral("draw()")}}},
        // The strip string goes wherever it is in the match.
        {"tool.py", std::nullopt,
         QStringLiteral("def first():\n    pass\n\nclass A:\n    async def second(self):\n"),
         FunctionList{{1, QStringLiteral("first")}, {5, QStringLiteral("async second")}}},
        // A match in the middle of a line; U+2028 ends a line.
        {"page.js", std::nullopt, QStringLiteral("let x = 1; function go(a, b) {\n}\u2028function late() {}"),
         FunctionList{{1, QStringLiteral("go(a, b)")}, {3, QStringLiteral("late()")}}},
        {"nothing.py", std::nullopt, QStringLiteral("x = 1\n"), FunctionList{}},
        // Plain text has no function pattern: no functions, so its menus say so.
        {"notes.txt", std::nullopt, QStringLiteral("void f() {\n}\n"), FunctionList{}},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.file);
        Documents::Document *document = openCurrent(QString::fromLatin1(row.file), row.text, row.syntax);
        ASSERT_NE(document, nullptr);
        // A document without a syntax object also gives an empty list, so without this check the
        // rows that expect one could pass with no pattern ever looked up.
        ASSERT_NE(document->syntax(), nullptr);
        EXPECT_EQ(FunctionsController::parseFunctions(document, false), row.functions);
        document->close();
    }
    EXPECT_EQ(FunctionsController::parseFunctions(untitled(), false), FunctionList{}); // no syntax object
    EXPECT_EQ(FunctionsController::parseFunctions(nullptr, false), FunctionList{});
    EXPECT_EQ(FunctionsController::loadingDocumentArray(), std::vector<Documents::Document *>{});
}

TEST_F(FunctionsControllerTest, ADocumentIsNeverParsedTwiceAtOnceNorAfterClosing) {
    Documents::Document *document = openCurrent(QStringLiteral("a.js"), QStringLiteral("function a() {}\n"));
    ASSERT_NE(document, nullptr);
    const FunctionList expected{{1, QStringLiteral("a()")}};

    // The same document goes in twice and comes out once: the setter drops duplicates, so removing
    // one entry is enough to free a document.
    FunctionsController::setLoadingDocumentArray({document, document});
    EXPECT_EQ(FunctionsController::loadingDocumentArray(), std::vector<Documents::Document *>{document});
    // The refused call must leave the entry alone, since it belongs to the parse that is taken to
    // be running. Removing it would let a third caller in.
    EXPECT_EQ(FunctionsController::parseFunctions(document, false), std::nullopt);
    EXPECT_EQ(FunctionsController::loadingDocumentArray(), std::vector<Documents::Document *>{document});
    FunctionsController::setLoadingDocumentArray({});
    EXPECT_EQ(FunctionsController::parseFunctions(document, false), expected);

    // An invalid pattern gives no list and never enters the loading list; no text has no match.
    FunctionsController::ParseInput changed = FunctionsController::ParseInput::of(document);
    changed.text = TextSnapshot();
    EXPECT_EQ(FunctionsController::parseFunctions(changed, false), FunctionList{});
    // A syntax without a function pattern has no functions: its menus show "Not applicable".
    changed.functionPattern = QString();
    EXPECT_EQ(FunctionsController::parseFunctions(changed, false), FunctionList{});
    // The text is still empty here, yet the answer is nullopt and not an empty list: a bad pattern
    // is reported even when there is nothing to match.
    changed.functionPattern = QStringLiteral("([a-");
    EXPECT_EQ(FunctionsController::parseFunctions(changed, false), std::nullopt);
    EXPECT_EQ(FunctionsController::loadingDocumentArray(), std::vector<Documents::Document *>{});

    // Values taken before the document closed: the parse answers no list and leaves no entry.
    const FunctionsController::ParseInput taken = FunctionsController::ParseInput::of(document);
    // The same values are parsed before and after the close, so the closing alone accounts for the
    // different answers.
    EXPECT_EQ(FunctionsController::parseFunctions(taken, false), expected);
    document->close();
    pumpTurns(2);
    EXPECT_EQ(FunctionsController::parseFunctions(taken, false), std::nullopt);
    EXPECT_EQ(FunctionsController::loadingDocumentArray(), std::vector<Documents::Document *>{});
}

TEST_F(FunctionsControllerTest, TheMenuShowsLoadingThenOneItemPerFunctionWithTheCaretsLineOn) {
    Documents::Document *document =
        openCurrent(QStringLiteral("shape.cpp"),
                    QStringLiteral("int area()\n{\n}\n") + lines(8) + QStringLiteral("draw(){\n}\n"),
                    QStringLiteral("C++"));
    ASSERT_NE(document, nullptr);
    putCaretOnLine(document, 12);
    Menu menu;
    // An item already in the menu, to show that inserting replaces what was there and does not
    // append to it.
    menu.addItem(QStringLiteral("old"), QStringLiteral("old:"));

    controller().insertFunctionsIntoMenu(&menu);
    // Read before any turn of the loop: the placeholder is put in by the call itself, and it has
    // no action and stays disabled.
    ASSERT_EQ(titles(menu), QStringList{QStringLiteral("Loading…")});
    EXPECT_EQ(menu.itemAtIndex(0)->action(), QString());
    EXPECT_EQ(menu.itemAtIndex(0)->state(), MenuItem::State::off);
    EXPECT_FALSE(menu.itemAtIndex(0)->validate());

    settle();
    EXPECT_EQ(titles(menu),
              (QStringList{QStringLiteral("int area()  –  1"), QStringLiteral("draw()  –  12")}));
    // The tag carries the function's line to the action, which has nothing else to tell it where
    // to go.
    const struct {
        qint64 tag;
        MenuItem::State state;
    } expected[] = {{1, MenuItem::State::off}, {12, MenuItem::State::on}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const MenuItem *item = menu.itemAtIndex(i);
        EXPECT_EQ(item->tag(), expected[i].tag);
        EXPECT_EQ(item->state(), expected[i].state);
        EXPECT_EQ(item->action(), QStringLiteral("goToFunctionOnLine:"));
        EXPECT_EQ(item->target(), &controller());
    }

    // A menu gone before the hand-over is skipped.
    auto gone = std::make_unique<Menu>();
    controller().insertFunctionsIntoMenu(gone.get());
    gone.reset();
    settle();
}

TEST_F(FunctionsControllerTest, TitlesShowAmpersandsKeepToOneLineAndShortenLongSignaturesInTheMiddle) {
    // 27 + 100 + 11 = 138 characters, well past what a title may hold.
    const QString longName = QStringLiteral("std::vector<int> transform(") + QString(100, QLatin1Char('x')) +
                             QStringLiteral(", int last)");
    const struct {
        Function function;
        QString shown;
    } cases[] = {
        {{3, QStringLiteral("void swap(T const& __x)")}, QStringLiteral("void swap(T const& __x)  –  3")},
        {{7, QStringLiteral("int sum(int a,\n        int b)")},
         QStringLiteral("int sum(int a, int b)  –  7")},
        {{9, QStringLiteral("f(a,\r\n  b)")}, QStringLiteral("f(a, b)  –  9")},
        {{120, longName},
         longName.left(36) + QChar(0x2026) + longName.right(35) + QStringLiteral("  –  120")},
    };
    FunctionList list;
    QStringList expected;
    for (const auto &entry : cases) {
        list.push_back(entry.function);
        expected.append(entry.shown);
    }
    Menu menu;
    // Built from a ready list, with no parse and no hand-over, so the titles can be read at once.
    // They are read from the QMenu because Qt takes a single & as a shortcut marker, which a
    // signature such as "T const& __x" must not lose.
    FunctionsController::buildFunctionsMenu(&menu, list, &controller());
    EXPECT_EQ(shownTitles(menu.qMenu()), expected);
    // The limit covers the whole title, line number included: 36 + 1 + 35 characters of name and 8
    // of "  –  120" make 80. A longer line number therefore leaves less room for the name.
    EXPECT_EQ(expected.last().size(), FunctionsController::maximumTitleLength);
}

TEST_F(FunctionsControllerTest, AnItemSelectsItsLineInWhateverDocumentIsCurrent) {
    Documents::Document *first =
        openCurrent(QStringLiteral("one.py"), lines(5) + QStringLiteral("def f():\n"));
    ASSERT_NE(first, nullptr);
    Menu menu;
    controller().insertFunctionsIntoMenu(&menu);
    settle();
    ASSERT_EQ(titles(menu), QStringList{QStringLiteral("f  –  6")});

    // Opening the second document makes it current, while the menu still holds the item built from
    // the first.
    Documents::Document *second = openCurrent(QStringLiteral("two.txt"), lines(9));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(menu.itemAtIndex(0)->perform());
    EXPECT_EQ(viewOf(second)->selectedRange(), Range(5, 1));
    EXPECT_EQ(viewOf(first)->selectedRange(), Range(0, 0));
}

TEST_F(FunctionsControllerTest, WithoutFunctionsTheMenuSaysNotApplicableAndWithoutAListKeepsLoading) {
    const struct {
        const char *file;
        bool alreadyLoading;
        QString title;
    } cases[] = {
        {"empty.py", false, QStringLiteral("Not applicable")},
        {"plain.txt", false, QStringLiteral("Not applicable")},
        {"busy.py", true, QStringLiteral("Loading…")},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.file);
        Documents::Document *document = openCurrent(QString::fromLatin1(row.file), QStringLiteral("x = 1\n"));
        ASSERT_NE(document, nullptr);
        // Set anew for each row, which also drops an entry from the row before. For busy.py the
        // parse is refused, no list arrives, and the placeholder is never replaced.
        FunctionsController::setLoadingDocumentArray(
            row.alreadyLoading ? std::vector{document} : std::vector<Documents::Document *>{});
        Menu menu;
        controller().insertFunctionsIntoMenu(&menu);
        settle();
        EXPECT_EQ(titles(menu), QStringList{row.title});
        EXPECT_EQ(menu.itemAtIndex(0)->action(), QString());
        document->close();
    }
}

TEST_F(FunctionsControllerTest, TheOptionKeySortsTheMenuByNameWithNumbersByValue) {
    ASSERT_NE(openCurrent(QStringLiteral("f.js"), QStringLiteral("function f10() {}\nfunction f2() {}\n")),
              nullptr);
    OptionPressed(); // installs the recorder of input events that background threads read
    QObject receiver;
    // Each call sends a key event carrying the wanted modifiers, which the recorder notes, and
    // then fills a fresh menu. The receiver does nothing with the event; it only gives it
    // somewhere to go.
    const auto menuTitles = [this, &receiver](Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Alt, modifiers);
        QCoreApplication::sendEvent(&receiver, &event);
        Menu menu;
        controller().insertFunctionsIntoMenu(&menu);
        settle();
        return titles(menu);
    };
    EXPECT_EQ(menuTitles(Qt::NoModifier),
              (QStringList{QStringLiteral("f10()  –  1"), QStringLiteral("f2()  –  2")}));
    // Compared as plain text "f10" would come before "f2"; by value 2 is less than 10. Each title
    // keeps its own line number, so only the order changes.
    EXPECT_EQ(menuTitles(Qt::AltModifier),
              (QStringList{QStringLiteral("f2()  –  2"), QStringLiteral("f10()  –  1")}));
    // Leaves the recorder with Option up, so that a later menu in the same process is not sorted
    // by name.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(&receiver, &release);
}

TEST_F(FunctionsControllerTest, PreviousAndNextMoveToTheNearestFunctionLineOrBeep) {
    // Functions on lines 10, 20 and 30 of 40.
    const QString function = QStringLiteral("function f() {}\n");
    Documents::Document *document =
        openCurrent(QStringLiteral("moves.js"),
                    lines(9) + function + lines(9) + function + lines(9) + function + lines(10));
    ASSERT_NE(document, nullptr);
    // No line has the number 0, so it can stand for "no function that way" in the table.
    const qint64 beep = 0;
    const struct {
        qint64 caret;
        qint64 previous;
        qint64 next;
    } cases[] = {
        {25, 20, 30}, {20, 10, 30}, {10, beep, 20}, {5, beep, 10}, {30, 20, beep}, {40, 30, beep},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.caret);
        // A caret on a function's own line does not count as being at a target: from 20 the moves
        // go to 10 and 30, never to 20 itself.
        for (const bool forward : {false, true}) {
            SCOPED_TRACE(forward ? "next" : "previous");
            const qint64 expected = forward ? row.next : row.previous;
            putCaretOnLine(document, row.caret);
            const int beeps = application.beepCount();
            press(forward);
            // Either outcome ends the wait, a beep or a caret that has left its line. The settle
            // that follows gives a wrong second effect the time to show before the counts are
            // compared.
            ASSERT_TRUE(turnUntil([&] {
                return application.beepCount() != beeps || viewOf(document)->currentLineNumber() != row.caret;
            }));
            settle();
            EXPECT_EQ(application.beepCount() - beeps, expected == beep ? 1 : 0);
            EXPECT_EQ(viewOf(document)->currentLineNumber(), expected == beep ? row.caret : expected);
        }
    }

    // No function list: both beep.
    FunctionsController::setLoadingDocumentArray({document});
    // With the document listed as loading, both presses are refused inside the call, so the beeps
    // are counted without a turn of the loop.
    const int beeps = application.beepCount();
    controller().previousFunction();
    controller().nextFunction();
    EXPECT_EQ(application.beepCount() - beeps, 2);
}

TEST_F(FunctionsControllerTest, AnEditOrCaretMoveDuringTheParseCancelsTheMove) {
    const QString function = QStringLiteral("function f() {}\n");
    Documents::Document *document =
        openCurrent(QStringLiteral("cancel.js"), lines(9) + function + lines(9) + function);
    ASSERT_NE(document, nullptr);
    BasicTextView *view = viewOf(document);
    const struct {
        const char *change;
        std::function<void()> apply;
        qint64 caretAfter;
    } cases[] = {
        {"edit", [view] { view->insertText(QStringLiteral("x"), view->selectedRange()); }, 1},
        {"caret move", [document] { putCaretOnLine(document, 5); }, 5},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.change);
        putCaretOnLine(document, 1);
        const int beeps = application.beepCount();
        controller().nextFunction();
        // Before any turn, so before the answer can arrive.
        row.apply();
        settle();
        EXPECT_EQ(view->currentLineNumber(), row.caretAfter);
        // A cancelled move is silent, unlike one that finds no function. It still has to take its
        // document off the loading list, or each later press would be refused.
        EXPECT_EQ(application.beepCount(), beeps);
        EXPECT_TRUE(FunctionsController::loadingDocumentArray().empty());
    }
}

TEST_F(FunctionsControllerTest, APressWhileTheMoveParsesBeepsAndTheFirstMoveStillLands) {
    const QString function = QStringLiteral("function f() {}\n");
    Documents::Document *document = openCurrent(QStringLiteral("twice.js"), lines(9) + function);
    ASSERT_NE(document, nullptr);
    putCaretOnLine(document, 1);
    const int beeps = application.beepCount();
    controller().nextFunction();
    // The entry is made during the press, before the worker answers; that is what makes the second
    // press beep at once.
    EXPECT_EQ(FunctionsController::loadingDocumentArray(), std::vector{document});
    controller().nextFunction();
    EXPECT_EQ(application.beepCount() - beeps, 1);
    ASSERT_TRUE(turnUntil([&] { return viewOf(document)->currentLineNumber() == 10; }));
    settle();
    EXPECT_EQ(application.beepCount() - beeps, 1);
}

TEST_F(FunctionsControllerTest, TheMainThreadTurnsWhileABigTextIsParsed) {
    QString text;
    for (int i = 0; i < 200000; ++i)
        text += QStringLiteral("function f%1() {}\n").arg(i);
    Documents::Document *document = openCurrent(QStringLiteral("big.js"), text);
    ASSERT_NE(document, nullptr);
    putCaretOnLine(document, 1);
    controller().nextFunction();
    // The press returns before its answer, and the loop goes on turning meanwhile.
    EXPECT_EQ(viewOf(document)->currentLineNumber(), 1);
    bool turned = false;
    // Queued on the main thread, so it runs only if the loop turns; a press that held the thread
    // for the parse would have moved the caret before the check above.
    Main([&turned] { turned = true; });
    pumpTurns(1);
    EXPECT_TRUE(turned);
    ASSERT_TRUE(turnUntil([&] { return viewOf(document)->currentLineNumber() == 2; }));
}

} // namespace

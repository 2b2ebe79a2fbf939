/*
 * Checks what a print operation puts on paper: line numbers, header, selection, colours and font,
 * and that printing leaves the editor alone. Most tests set Defaults, open a generated file
 * through the fixture, make an operation and then examine either its PrintTextView or the text
 * extracted from its PDF. The generated lines carry their own number, so a printed number can be
 * compared with the line it stands beside. Colours are checked on an image of the first page or on
 * the attributes of the printed text, since text extracted from a PDF has none.
 */
#include "PrintFixture.h"
#include "platform/core/UserAccount.h"
#include "platform/text/AttributeName.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextStorageBase.h"
#include "vintrel/Syntax.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>

namespace {

// A C file of `lines` lines: "int line<N> = N; // comment" each.
QByteArray cFile(int lines) {
    QByteArray bytes;
    for (int i = 1; i <= lines; ++i)
        bytes += "int line" + QByteArray::number(i) + " = " + QByteArray::number(i) + "; /* note */\n";
    return bytes;
}

// The line numbers at the start of the layout's text lines, in order.
QList<int> numbersOf(const QString &page) {
    // Rows without a number in front of "int line" are passed over, so a page printed without line
    // numbers gives an empty list, and headers add nothing.
    QList<int> numbers;
    // pdftotext may widen the gaps of a monospaced line.
    const QRegularExpression numbered(QStringLiteral("^\\s*(\\d+)\\s+int\\s+line(\\d+)"));
    for (const QString &line : page.split(u'\n')) {
        const QRegularExpressionMatch match = numbered.match(line);
        if (match.hasMatch()) {
            // The first capture is the printed number, the second the one in the text: "12  int
            // line12 = 12;" passes and adds 12, while "13  int line12" fails here.
            EXPECT_EQ(match.captured(1), match.captured(2)) << line.toStdString();
            numbers.append(match.captured(1).toInt());
        }
    }
    return numbers;
}

// The header of page `page` as pdftotext reads it (runs of spaces become one): number, name,
// date and time, user.
QRegularExpression headerLine(int page, const QString &name) {
    // (?m) lets ^ and $ match at each row of the page. The leading \s* can also take in blank
    // rows, so a match may start above the header's own row. The name is escaped so that the dot
    // in "sample.c" matches only a dot, and the last part needs at least one visible character, so
    // an empty user name does not match.
    return QRegularExpression(QStringLiteral("(?m)^\\s*%1 +• +%2 +• +[^•]+ +• +\\S.*$")
                                  .arg(page)
                                  .arg(QRegularExpression::escape(name)));
}

// Whether any pixel of the page image is neither white nor grey (a syntax colour).
bool hasColouredPixel(const QImage &image) {
    // Grey has equal channels, so the distance between the largest and smallest tells colour from
    // grey. Above 40 counts: (200, 190, 180) differs by 20 and is passed over, (0, 0, 255) differs
    // by 255 and ends the search.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 40)
                return true;
        }
    }
    return false;
}

// The WCAG contrast ratio of `color` against white.
double contrastOnWhite(const QColor &color) {
    // Undoes the sRGB transfer curve, because luminance is a weighted sum of linear channel
    // values.
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double luminance =
        0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
    // White has luminance 1, hence 1.05 above the line. Black gives 1.05 / 0.05 = 21, white itself
    // gives 1.
    return 1.05 / (luminance + 0.05);
}

// Draws at one pixel per unit of the page rectangle, through the same drawForPrinting call for
// each variant compared. The operation must have at least one page.
QImage firstPageImage(PrintOperation &operation) {
    const QRectF page = operation.pageRects().front();
    QImage image(page.size().toSize(), QImage::Format_RGB32);
    // A new QImage has undefined contents; unfilled, stray pixels could pass for syntax colours.
    image.fill(Qt::white);
    QPainter painter(&image);
    // The page rectangle is in the view's coordinates, so its top left corner is moved to the
    // image's origin.
    painter.translate(-page.topLeft());
    operation.view()->drawForPrinting(&painter, page);
    return image;
}

} // namespace

using PrintTextViewTest = PrintFixture;

// Issue 23: a 200-line C file with numbers and header: every line once, numbered, on its page,
// with the header on every page.
TEST_F(PrintTextViewTest, AWholeDocumentPrintsEveryLineNumberedWithAHeaderOnEveryPage) {
    // Set before the operation is made, which takes its margins and text from these settings.
    Defaults().setBool(true, Prefs::Print::lineNumbers);
    Defaults().setBool(true, Prefs::Print::header);
    Documents::Document *document = open(QStringLiteral("sample.c"), cFile(200));
    std::unique_ptr<PrintOperation> operation = operationFor(document);
    ASSERT_TRUE(operation);
    // The header needs room at the bottom: 36 here, against 24 in the test without a header.
    EXPECT_EQ(document->printInfo()->bottomMargin, 36);
    const QStringList pages = pdfPages(*operation);
    // With a single page the header's page number and the page breaks would go untested.
    ASSERT_GE(pages.size(), 2);
    QList<int> all;
    for (int i = 0; i < pages.size(); ++i) {
        const QList<int> numbers = numbersOf(pages[i]);
        ASSERT_FALSE(numbers.isEmpty()) << "page " << i + 1;
        all += numbers;
        const QRegularExpressionMatch header = headerLine(i + 1, QStringLiteral("sample.c")).match(pages[i]);
        // When the header is missing, capturedStart is -1 and the position check below fails as
        // well.
        EXPECT_TRUE(header.hasMatch()) << pages[i].toStdString();
        // The header stands below the page's last text line.
        EXPECT_GT(header.capturedStart(), pages[i].indexOf(QRegularExpression(
                                              QStringLiteral("int\\s+line%1\\s").arg(numbers.last()))));
    }
    // Comparing the joined lists finds a line lost, printed twice or out of order at a page break,
    // which a count alone would not.
    QList<int> expected;
    for (int i = 1; i <= 200; ++i)
        expected.append(i);
    EXPECT_EQ(all, expected);
}

// Sets nothing itself: it depends on header and numbers being off by default and on the fixture
// having removed the keys other tests set.
TEST_F(PrintTextViewTest, WithoutHeaderAndNumbersOnlyTheTextPrints) {
    Documents::Document *document = open(QStringLiteral("sample.c"), cFile(30));
    std::unique_ptr<PrintOperation> operation = operationFor(document);
    EXPECT_EQ(document->printInfo()->bottomMargin, 24);
    const QStringList pages = pdfPages(*operation);
    // Fatal, because pages[0] is read next.
    ASSERT_EQ(pages.size(), 1);
    EXPECT_FALSE(pages[0].contains(QStringLiteral("sample.c")));
    EXPECT_TRUE(numbersOf(pages[0]).isEmpty());
    EXPECT_TRUE(pages[0].contains(QStringLiteral("int line30 = 30;")));
}

// The printed lines and the numbered lines are the same, for every way a selection can lie.
TEST_F(PrintTextViewTest, OnlySelectionPrintsAndNumbersExactlyTheWholeLinesSelected) {
    const QByteArray bytes = cFile(100);
    Documents::Document *document = open(QStringLiteral("sample.c"), bytes);
    BasicTextView *editor = editorOf(document);
    const QString text = editor->string();
    const auto start = [&](int line) {
        return qint64(text.indexOf(QStringLiteral("int line%1 ").arg(line)));
    };
    const auto end = [&](int line) { return line < 100 ? start(line + 1) : qint64(text.size()); };
    struct Case {
        const char *name;
        Range selection;
        int first;
        int last;
    };
    const Case cases[] = {
        {"inside line 40", Range(start(40) + 3, 4), 40, 40},
        {"mid-line to mid-line", Range(start(40) + 3, start(42) + 2 - start(40) - 3), 40, 42},
        {"three whole lines, ending at a line start", Range(start(40), start(43) - start(40)), 40, 42},
        {"from a line start into the next line", Range(start(7), start(8) + 1 - start(7)), 7, 8},
        {"in the last line", Range(start(100) + 2, 3), 100, 100},
    };
    Defaults().setBool(true, Prefs::Print::onlySelection);
    Defaults().setBool(true, Prefs::Print::lineNumbers);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        editor->setSelectedRange(c.selection);
        // Made anew for each case, after the selection is set, so the view is built from that
        // selection.
        std::unique_ptr<PrintOperation> operation = operationFor(document);
        PrintTextView *view = printedView(*operation);
        EXPECT_EQ(view->string(), text.mid(start(c.first), end(c.last) - start(c.first)));
        EXPECT_EQ(view->firstLineNumber(), c.first);
        EXPECT_EQ(qint64(view->numberedLineStarts().size()), c.last - c.first + 1);
        const QStringList pages = pdfPages(*operation);
        QList<int> expected;
        for (int line = c.first; line <= c.last; ++line)
            expected.append(line);
        EXPECT_EQ(numbersOf(pages.join(QString())), expected);
    }
    // With no characters selected the whole text prints, numbered from 1, although the setting is
    // still on.
    editor->setSelectedRange(Range(0, 0));
    std::unique_ptr<PrintOperation> whole = operationFor(document);
    EXPECT_EQ(printedView(*whole)->firstLineNumber(), 1);
    EXPECT_EQ(printedView(*whole)->string(), text);
}

TEST_F(PrintTextViewTest, TheGutterHasRoomForTheDigitsOfTheEditorsLineCount) {
    Defaults().setBool(true, Prefs::Print::lineNumbers);
    Documents::Document *document = open(QStringLiteral("lines.txt"), "");
    BasicTextView *editor = editorOf(document);
    std::unique_ptr<PrintOperation> operation = operationFor(document);
    PrintTextView *view = printedView(*operation);
    // Measured in the printed view's own font, since the expected width is a number of its digits.
    const qreal digit = QFontMetricsF(view->textAttributes().value(AttributeName::font).value<QFont>())
                            .horizontalAdvance(QLatin1Char('0'));
    // The pairs sit on both sides of each step in digit count, 9 to 10 and 99 to 100. For 100
    // lines and a digit 7.2 wide the gutter is ceil(3 * 7.2 + 8) = 30.
    for (const auto &[lines, digits] :
         std::vector<std::pair<int, int>>{{1, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}}) {
        // The last line has no break after it, so the text has exactly the wanted number of lines;
        // for 1 the repeated part is empty.
        editor->setString(QString(QStringLiteral("x\n")).repeated(lines - 1) + QStringLiteral("x"));
        // The editor is passed in and counted at the call, so one operation serves all the
        // lengths.
        EXPECT_EQ(view->lineNumberThickness(editor), std::ceil(digits * digit + 8)) << lines;
    }
}

TEST_F(PrintTextViewTest, SyntaxColoursPrintOnlyWhenAsked) {
    Defaults().setBool(true, Prefs::showSyntaxColors);
    Documents::Document *document = open(QStringLiteral("sample.c"), cFile(20));
    // Without this wait the first check could pass merely because nothing had been coloured yet.
    waitForColour(document, 0);
    ASSERT_TRUE(document->syntax());
    std::unique_ptr<PrintOperation> plain = operationFor(document);
    EXPECT_FALSE(hasColouredPixel(firstPageImage(*plain)));
    Defaults().setBool(true, Prefs::Print::syntaxColours);
    std::unique_ptr<PrintOperation> coloured = operationFor(document);
    EXPECT_TRUE(hasColouredPixel(firstPageImage(*coloured)));
    // The print setting stays on here: colours switched off in the editor are not printed either.
    Defaults().setBool(false, Prefs::showSyntaxColors);
    std::unique_ptr<PrintOperation> switchedOff = operationFor(document);
    EXPECT_FALSE(hasColouredPixel(firstPageImage(*switchedOff)));
}

// A selection starting inside a comment: the copy has the comment's colour from its first
// character (darkened only as far as white paper needs), and no colour beyond its end.
TEST_F(PrintTextViewTest, ColoursOfASelectionAreCutToThePrintedLines) {
    Defaults().setBool(true, Prefs::showSyntaxColors);
    Defaults().setBool(true, Prefs::Print::syntaxColours);
    Defaults().setBool(true, Prefs::Print::onlySelection);
    Documents::Document *document =
        open(QStringLiteral("sample.c"), "int a;\n/* one\ntwo\nthree */ int b;\n");
    // Index 9 lies just behind the comment's opening mark, which follows the 7 characters of the
    // first line.
    waitForColour(document, 9);
    BasicTextView *editor = editorOf(document);
    // "two" starts at 14, so this selects "wo" at 15 and 16; the printed text is widened to the
    // whole line, "two" and its break.
    editor->setSelectedRange(Range(editor->string().indexOf(QStringLiteral("two")) + 1, 2));
    std::unique_ptr<PrintOperation> operation = operationFor(document);
    PrintTextView *view = printedView(*operation);
    ASSERT_EQ(view->string(), QStringLiteral("two\n"));
    Range run;
    // Also fills run with the stretch of printed text that has these attributes, checked at the
    // end.
    const QVariant colour =
        view->textStorage()->attributesAtIndex(0, &run).value(AttributeName::foregroundColor);
    const QVariant editorColour = editor->layoutManager()->temporaryAttribute(
        AttributeName::foregroundColor, editor->string().indexOf(QStringLiteral("two")), nullptr);
    ASSERT_TRUE(editorColour.isValid());
    const QColor printed = colour.value<QColor>(), shown = editorColour.value<QColor>();
    // The hue stays, and the colour may only get darker, until it reaches a contrast of 4.5 on
    // white.
    EXPECT_EQ(printed.hslHue(), shown.hslHue());
    EXPECT_LE(printed.lightnessF(), shown.lightnessF());
    EXPECT_GE(contrastOnWhite(printed), 4.5);
    // In the editor the comment goes on through the next line, so a run copied uncut would end
    // beyond the 4 characters printed.
    EXPECT_LE(run.end(), view->string().size());
}

// Printing reads the editor's colours and leaves its layout and its highlights as they were.
TEST_F(PrintTextViewTest, TheEditorLooksTheSameAfterPrinting) {
    Defaults().setBool(true, Prefs::showSyntaxColors);
    Defaults().setBool(true, Prefs::Print::syntaxColours);
    Documents::Document *document = open(QStringLiteral("sample.c"), cFile(50));
    waitForColour(document, 0);
    LayoutManager *manager = editorOf(document)->layoutManager();
    // Covers characters 3 to 6; index 4, read after printing, lies inside.
    manager->addTemporaryAttribute(AttributeName::backgroundColor, QColor(Qt::yellow), Range(3, 4));
    const bool nonContiguous = manager->allowsNonContiguousLayout();
    {
        // The block destroys the operation before the checks, so whatever its destruction does to
        // the editor is covered too.
        std::unique_ptr<PrintOperation> operation = operationFor(document);
        pdfPages(*operation);
    }
    pumpTurns(5);
    EXPECT_EQ(manager->allowsNonContiguousLayout(), nonContiguous);
    EXPECT_EQ(manager->temporaryAttribute(AttributeName::backgroundColor, 4, nullptr),
              QVariant(QColor(Qt::yellow)));
}

// Bound to the document that made it: another document coming forward changes nothing, and a
// document that closes leaves the pages as they were.
TEST_F(PrintTextViewTest, ThePrintedDocumentIsTheOneWhosePrintOperationMadeTheView) {
    Documents::Document *first = open(QStringLiteral("first.c"), "int alpha;\n");
    std::unique_ptr<PrintOperation> operation = operationFor(first);
    PrintViewController *accessory = accessoryOf(*operation);
    open(QStringLiteral("second.c"), "int beta;\n");
    // Changes a print setting while the second document is in front; the view must still show the
    // text of the first.
    Defaults().setBool(true, Prefs::Print::lineNumbers);
    EXPECT_EQ(printedView(*operation)->string(), QStringLiteral("int alpha;\n"));
    EXPECT_EQ(operation->jobTitle(), QStringLiteral("first.c"));
    first->close();
    pumpTurns(3);
    // Changes the setting again, now that the document is gone: the view has to keep the text it
    // had.
    Defaults().setBool(false, Prefs::Print::lineNumbers);
    ASSERT_TRUE(accessory);
    EXPECT_EQ(printedView(*operation)->string(), QStringLiteral("int alpha;\n"));
    EXPECT_TRUE(pdfPages(*operation).join(QString()).contains(QStringLiteral("int alpha;")));
    // The title comes from the document, so it is empty once that has closed, while the pages can
    // still be written.
    EXPECT_EQ(operation->jobTitle(), QString());
}

TEST_F(PrintTextViewTest, AnEmptyDocumentPrintsOneEmptyPage) {
    Defaults().setBool(true, Prefs::Print::lineNumbers);
    Defaults().setBool(true, Prefs::Print::header);
    Documents::Document *document = open(QStringLiteral("empty.txt"), "");
    std::unique_ptr<PrintOperation> operation = operationFor(document);
    // No line start means no number, yet the page and its header are still printed.
    EXPECT_TRUE(printedView(*operation)->lineStartIndexes().empty());
    const QStringList pages = pdfPages(*operation);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(headerLine(1, QStringLiteral("empty.txt")).match(pages[0]).hasMatch())
        << pages[0].toStdString();
}

TEST_F(PrintTextViewTest, ATextEndingWithALineBreakHasNoNumberForTheEmptyLineAfterIt) {
    Documents::Document *document = open(QStringLiteral("two.txt"), "a\nb\n");
    std::unique_ptr<PrintOperation> operation = operationFor(document);
    // The lines start at 0 and 2. Offset 4, after the final break, is the end of the text and is
    // not listed.
    EXPECT_EQ(printedView(*operation)->lineStartIndexes(), (std::vector<qint64>{0, 2}));
    EXPECT_EQ(printedView(*operation)->numberedLineStarts(), (std::vector<qint64>{0, 2}));
}

TEST(UserAccountTest, TheFullNameIsTheFirstFieldOfTheCommentOrTheLoginName) {
    EXPECT_EQ(UserAccount::fullUserName("Jane Doe,Room 4,,", "jane"), QStringLiteral("Jane Doe"));
    EXPECT_EQ(UserAccount::fullUserName("Jane Doe", "jane"), QStringLiteral("Jane Doe"));
    // An empty first field falls back to the login name, whether the comment is empty or consists
    // of commas only.
    EXPECT_EQ(UserAccount::fullUserName("", "jane"), QStringLiteral("jane"));
    EXPECT_EQ(UserAccount::fullUserName(",,,", "jane"), QStringLiteral("jane"));
    // The result depends on the account running the test, so only its being non-empty can be
    // expected.
    EXPECT_FALSE(UserAccount::fullUserName().isEmpty());
}

// Code prints in the system's monospaced font unless another is chosen, so that continuation lines
// stay aligned.
TEST_F(PrintTextViewTest, TheDefaultPrintFontIsMonospaced) {
    Documents::Document *document = open(QStringLiteral("sample.c"), cFile(3));
    std::unique_ptr<PrintOperation> operation = operationFor(document);
    const QFontMetricsF metrics(printedView(*operation)->font());
    // A narrow and a wide letter have equal advances only in a monospaced font.
    EXPECT_EQ(metrics.horizontalAdvance(u'i'), metrics.horizontalAdvance(u'M'));
    const QString path = folder.filePath(QStringLiteral("fonts.pdf"));
    ASSERT_TRUE(operation->writePDF(path));
    // The metrics describe the font on screen; pdffonts lists the fonts in the written file, whose
    // names should contain "Mono".
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {path});
    fonts.waitForFinished();
    EXPECT_TRUE(QString::fromUtf8(fonts.readAllStandardOutput()).contains(QStringLiteral("Mono")));
}

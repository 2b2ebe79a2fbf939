#include "PrintFixture.h"
#include "pavisk/PrefsForms.h"
#include "platform/text/AttributeName.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorageBase.h"
#include "platform/ui/PrintPageView.h"
#include "platform/ui/ResponderChain.h"
#include "vintrel/Syntax.h"
#include "vintrel/SyntaxPrintClient.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {

QByteArray lines(int count) {
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += "int value" + QByteArray::number(i) + " = " + QByteArray::number(i) + ";\n";
    return bytes;
}

// `count` lines of 300 characters: each wraps on any paper.
QByteArray longLines(int count) {
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += "line " + QByteArray::number(i) + ' ' + QByteArray(300, 'x') + '\n';
    return bytes;
}

// Chooses `title` in whichever of the panel's pop-ups offers it, as a click on it does.
void chooseInPanel(PrintPanel *panel, const QString &title) {
    for (QComboBox *popUp : panel->findChildren<QComboBox *>()) {
        const int index = popUp->findText(title);
        if (index >= 0 && popUp->isVisibleTo(panel)) {
            popUp->setCurrentIndex(index);
            Q_EMIT popUp->activated(index);
            return;
        }
    }
    ADD_FAILURE() << "no pop-up offers " << title.toStdString();
}

class OtherClient final : public QObject, public SyntaxPrintClient {
public:
    void coloringCompleted() override {}
};

} // namespace

using PrintViewControllerTest = PrintFixture;

TEST_F(PrintViewControllerTest, TheAccessoryShowsItsSwitchesBoundToTheSettings) {
    Documents::Document *document = open(QStringLiteral("a.c"), lines(3));
    std::unique_ptr<PrintOperation> operation = operationFor(document);
    PrintViewController *accessory = accessoryOf(*operation);
    ASSERT_TRUE(accessory);
    EXPECT_EQ(operation->printPanel()->options(),
              PrintPanel::showsPreview | PrintPanel::showsPaperSize | PrintPanel::showsOrientation);
    EXPECT_EQ(accessory->printTextView(), operation->view());
    EXPECT_EQ(accessory->onlyPrintSelectionButton()->text(), QStringLiteral("Only print selection"));
    EXPECT_EQ(accessory->printHeaderButton()->text(), QStringLiteral("Print header"));
    EXPECT_EQ(accessory->printSyntaxColorsButton()->text(), QStringLiteral("Print syntax colors"));
    EXPECT_EQ(accessory->printLineNumbersButton()->text(), QStringLiteral("Print line numbers"));
    EXPECT_EQ(accessory->showFontsButton()->text(), QStringLiteral("Show Fonts…"));
    EXPECT_EQ(accessory->keyPathsForValuesAffectingPreview(), QStringList{QStringLiteral("dummyValue")});
    EXPECT_EQ(accessory->localizedSummaryItems(), QVector<QVariantMap>{QVariantMap()});
    accessory->printHeaderButton()->click();
    EXPECT_TRUE(Defaults().boolForKey(Prefs::Print::header));
    Defaults().setBool(false, Prefs::Print::header);
    EXPECT_FALSE(accessory->printHeaderButton()->isChecked());
}

// Each switch and the font rebuild the printed view and the preview at once; other settings do not.
TEST_F(PrintViewControllerTest, EachSwitchAndTheFontRebuildThePreview) {
    Documents::Document *document = open(QStringLiteral("a.c"), lines(120));
    editorOf(document)->setSelectedRange(Range(0, 5));
    std::unique_ptr<PrintOperation> operation = operationFor(document);
    PrintPanel *panel = operation->printPanel();
    PrintViewController *accessory = accessoryOf(*operation);
    panel->updatePreview();
    int redraws = 0;
    QObject::connect(panel->previewWidget(), &PrintPageView::previewChanged, [&redraws] { ++redraws; });
    const int pages = panel->previewPageCount();
    ASSERT_GE(pages, 2);

    accessory->onlyPrintSelectionButton()->click();
    EXPECT_EQ(panel->previewPageCount(), 1);
    accessory->onlyPrintSelectionButton()->click();
    EXPECT_EQ(panel->previewPageCount(), pages);
    EXPECT_EQ(redraws, 2);

    accessory->printLineNumbersButton()->click();
    EXPECT_GT(printedView(*operation)->textContainer()->lineFragmentPadding(), 5);
    accessory->printLineNumbersButton()->click();
    EXPECT_EQ(printedView(*operation)->textContainer()->lineFragmentPadding(), 5);
    accessory->printSyntaxColorsButton()->click();
    EXPECT_EQ(redraws, 5);

    accessory->printHeaderButton()->click();
    EXPECT_EQ(operation->printInfo().bottomMargin, 36);
    EXPECT_EQ(redraws, 6);

    // The panel speaks points, the stored string pixels: it opens on the stored size and what is
    // picked there is stored at the number picked.
    Defaults().setString(QStringLiteral("DejaVu Sans Mono 11"), Prefs::Print::font);
    accessory->showFonts(nullptr);
    ASSERT_TRUE(accessory->fontPanel());
    EXPECT_EQ(accessory->fontPanel()->currentFont().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(accessory->fontPanel()->currentFont().pointSize(), 11);
    EXPECT_EQ(accessory->fontPanel()->currentFont().style(), QFont::StyleNormal);
    accessory->fontPanel()->setCurrentFont(QFont(QStringLiteral("DejaVu Sans"), 30));
    const QString stored = Defaults().stringForKey(Prefs::Print::font);
    EXPECT_EQ(stored, QStringLiteral("DejaVu Sans 30"));
    EXPECT_GT(panel->previewPageCount(), pages);
    const int afterFont = redraws;
    EXPECT_GT(afterFont, 6);

    Defaults().setBool(true, Prefs::showLineNumbers);
    EXPECT_EQ(redraws, afterFont);
    Defaults().removeObjectForKey(Prefs::showLineNumbers);
    // A second print takes the stored font.
    std::unique_ptr<PrintOperation> second = operationFor(document);
    EXPECT_EQ(printedView(*second)->font(), Prefs::font(stored));
}

// A colouring that finishes later reaches the preview once; copying the colours then asks for no
// further colouring, so the completion does not come back.
TEST_F(PrintViewControllerTest, AColouringThatFinishesLaterRefreshesOnceAndDoesNotLoop) {
    Defaults().setBool(true, Prefs::showSyntaxColors);
    Defaults().setBool(true, Prefs::Print::syntaxColours);
    Documents::Document *document = open(QStringLiteral("big.c"), lines(Syntax::applyBudget + 200));
    std::unique_ptr<PrintOperation> operation = operationFor(document);
    PrintViewController *accessory = accessoryOf(*operation);
    ASSERT_EQ(document->syntax()->printClient(), accessory);
    int refreshes = 0;
    QObject::connect(accessory, &PrintViewController::dummyValueChanged, [&refreshes] { ++refreshes; });
    // The engine colours in time slices: as many turns as it takes, then some more.
    for (int turn = 0; turn < 5000 && refreshes == 0; ++turn)
        pumpTurns(1);
    pumpTurns(20);
    EXPECT_EQ(refreshes, 1);
    const QString text = printedView(*operation)->string();
    const qint64 last = text.lastIndexOf(QStringLiteral("int"));
    EXPECT_TRUE(printedView(*operation)
                    ->textStorage()
                    ->attributesAtIndex(last, nullptr)
                    .value(AttributeName::foregroundColor)
                    .value<QColor>() != QColor(Qt::black));
}

TEST_F(PrintViewControllerTest, ClosingThePanelUnregistersOnlyItsOwnRegistration) {
    Documents::Document *document = open(QStringLiteral("a.c"), lines(3));
    Syntax *syntax = document->syntax();
    ASSERT_TRUE(syntax);
    OtherClient other;
    {
        std::unique_ptr<PrintOperation> operation = operationFor(document);
        EXPECT_EQ(syntax->printClient(), accessoryOf(*operation));
    }
    EXPECT_EQ(syntax->printClient(), nullptr);
    {
        std::unique_ptr<PrintOperation> operation = operationFor(document);
        syntax->setPrintClient(&other);
    }
    EXPECT_EQ(syntax->printClient(), &other);
    // The destroyed accessory hears no more of the settings.
    Defaults().setBool(true, Prefs::Print::lineNumbers);
}

// Print… reaches the document, which opens the panel on its window; "Save as PDF…" writes the
// pages and ends the operation.
TEST_F(PrintViewControllerTest, PrintDocumentOpensThePanelAndSaveAsPDFWritesThePages) {
    Documents::Document *document = open(QStringLiteral("a.c"), lines(3));
    Window *window = document->windowForSheet();
    ASSERT_TRUE(window);
    window->makeKeyAndOrderFront(nullptr);
    pumpTurns(2);
    ASSERT_TRUE(ResponderChain::sendAction(QStringLiteral("printDocument:"), nullptr, nullptr));
    ASSERT_EQ(PrintOperation::runningOperations().size(), 1u);
    PrintPanel *panel = PrintOperation::runningOperations().front()->printPanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->previewPageCount(), 1);
    const QString path = folder.filePath(QStringLiteral("saved.pdf"));
    ASSERT_TRUE(panel->saveAsPDF(path));
    pumpTurns(2);
    EXPECT_TRUE(PrintOperation::runningOperations().empty());
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    text.waitForFinished();
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("int value3 = 3;")));
}

TEST_F(PrintViewControllerTest, ADocumentClosedWhileThePanelIsOpenEndsTheOperation) {
    Documents::Document *document = open(QStringLiteral("a.c"), lines(3));
    document->printDocument(nullptr);
    ASSERT_EQ(PrintOperation::runningOperations().size(), 1u);
    document->close();
    pumpTurns(3);
    EXPECT_TRUE(PrintOperation::runningOperations().empty());
}

// The paper and its orientation, chosen in the panel, re-flow the printed text: landscape pages are
// wider (fewer wrapped lines) and lower, and the PDF's pages lie as chosen. The choice is the
// application's, so the next print uses it too.
TEST_F(PrintViewControllerTest, PaperAndOrientationChosenInThePanelReflowThePages) {
    Documents::Document *document = open(QStringLiteral("long.txt"), longLines(60));
    std::unique_ptr<PrintOperation> operation = operationFor(document);
    PrintPanel *panel = operation->printPanel();
    panel->updatePreview();
    const int portraitPages = panel->previewPageCount();
    const qreal margin = operation->printInfo().leftMargin;
    const auto textWidth = [&] { return printedView(*operation)->frame().width(); };
    EXPECT_EQ(textWidth(), operation->printInfo().paperSize.width() - 3 * margin);

    chooseInPanel(panel, QStringLiteral("Landscape"));
    const QSizeF landscape = operation->printInfo().paperSize;
    EXPECT_GT(landscape.width(), landscape.height());
    EXPECT_EQ(textWidth(), landscape.width() - 3 * margin);
    EXPECT_NE(panel->previewPageCount(), portraitPages);

    chooseInPanel(panel, QPageSize(QPageSize::A5).name());
    EXPECT_EQ(operation->printInfo().paperSize.toSize(),
              QPageSize(QPageSize::A5).size(QPageSize::Point).transposed().toSize());
    EXPECT_EQ(textWidth(), operation->printInfo().paperSize.width() - 3 * margin);

    const QString path = folder.filePath(QStringLiteral("landscape.pdf"));
    ASSERT_TRUE(operation->writePDF(path));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"))
            .match(QString::fromUtf8(info.readAllStandardOutput()));
    ASSERT_TRUE(size.hasMatch());
    EXPECT_NEAR(size.captured(1).toDouble(), QPageSize(QPageSize::A5).size(QPageSize::Point).height(), 1);
    EXPECT_NEAR(size.captured(2).toDouble(), QPageSize(QPageSize::A5).size(QPageSize::Point).width(), 1);

    std::unique_ptr<PrintOperation> next = operationFor(document);
    EXPECT_EQ(next->printInfo().orientation, PrintInfo::Orientation::landscape);
}

// The panel shows its first page once that page is found; the others are counted on later turns,
// and the page label says how many there are only then.
TEST_F(PrintViewControllerTest, ThePreviewCountsPagesAfterShowingTheFirst) {
    Documents::Document *document = open(QStringLiteral("a.c"), lines(3000));
    std::unique_ptr<PrintOperation> operation = operationFor(document);
    PrintPanel *panel = operation->printPanel();
    PrintPageView *preview = panel->previewWidget();
    panel->updatePreview();
    EXPECT_EQ(preview->countedPages(), 1);
    EXPECT_FALSE(preview->isCounted());
    for (int turn = 0; turn < 1000 && !preview->isCounted(); ++turn)
        pumpTurns(1);
    ASSERT_TRUE(preview->isCounted());
    const int counted = preview->countedPages();
    EXPECT_GT(counted, 10);
    QLabel *label = nullptr;
    for (QLabel *candidate : panel->findChildren<QLabel *>())
        if (candidate->text().startsWith(QStringLiteral("Page ")))
            label = candidate;
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("Page 1 of %1").arg(QLocale().toString(counted)));
    // The same pages as when they are all found at once.
    operation->invalidatePagination();
    EXPECT_EQ(panel->previewPageCount(), counted);
}

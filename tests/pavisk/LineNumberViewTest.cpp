/*
 * Checks the line number ruler against the text view it stands beside: which lines get a number,
 * where the numbers sit, and when the ruler asks for another width. The fixture puts both widgets
 * in one window and attaches the ruler to the view's text storage in setUp. Positions from
 * visibleLabels are compared with the view's own caret rectangles, and the painted image is
 * searched for ink, so both the computed labels and the drawing are covered.
 */
#include "pavisk/LineNumberView.h"

#include "pavisk/BasicTextView.h"
#include "pavisk/LineNumberProtocol.h"
#include "platform/text/FilteringGlyphGenerator.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorageBase.h"

#include <QImage>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Hides a fixed range of characters behind null glyphs, as a fold does.
class HidingGlyphGenerator : public FilteringGlyphGenerator {
public:
    explicit HidingGlyphGenerator(Range hidden)
        : m_hidden(hidden) {}

protected:
    // glyphs[0] belongs to the character at characterIndex, so glyph i is tested at characterIndex
    // + i. Glyphs outside the range keep the kind they came with.
    void filterGlyphs(GlyphKind *glyphs, qint64 length, qint64 characterIndex) override {
        for (qint64 i = 0; i < length; ++i) {
            if (m_hidden.contains(characterIndex + i))
                glyphs[i] = GlyphKind::null;
        }
    }

private:
    Range m_hidden;
};

// Keeps the requested widths in order, so a test can count the requests as well as compare them.
struct WidthRecorder : LineNumberProtocol {
    void changeWidth(qreal width) override { widths.push_back(width); }
    std::vector<qreal> widths;
};

// A window with the ruler at the left of a frameless text view, both from the top edge.
class LineNumberViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(14);
        view.setFont(font);
        // rowTop corrects for scrolling alone. A frame would push the text down inside the view,
        // and its rows would no longer line up with the ruler.
        view.setFrameShape(QFrame::NoFrame);
        window.resize(340, 200);
        ruler.setGeometry(0, 0, 40, 200);
        view.setGeometry(40, 0, 300, 200);
        window.show();
    }

    // The text goes in before the ruler is attached, so the ruler starts from the finished text
    // and does not see it arrive as a change.
    void setUp(const QString &text) {
        view.setString(text);
        ruler.setUpWithTextStorage(view.textStorage(), &view, &recorder);
    }

    // The top of the row showing `index`, in the ruler's coordinates.
    qreal rowTop(qint64 index) const {
        return view.caretRectForIndex(index, SelectionAffinity::downstream).top() -
               view.documentVisibleRect().top();
    }

    // The window is declared before its two children and so destroyed after them. In the other
    // order it would try to delete children that are members, not heap objects.
    QWidget window;
    LineNumberView ruler{&window};
    BasicTextView view{&window};
    WidthRecorder recorder;
};

// Looks at the rows from top up to but not including bottom, cut to the image. An empty strip has
// no ink.
bool hasInk(const QImage &image, int top, int bottom, QRgb background) {
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background)
                return true;
        }
    }
    return false;
}

TEST_F(LineNumberViewTest, NumbersStandBesideTheirLinesSkippingWrappedRowsAndFolds) {
    view.textContainer()->setWidthTracksTextView(true);
    view.textContainer()->setSize(QSizeF(300, TextContainer::unlimitedWidth));
    const QString wrapped = QStringLiteral("two is a line far too long to fit in one row of this view");
    const QString text = "one\n" + wrapped + "\nthree\r\nfour {\nfive\nsix }\nseven\n";
    const qint64 foldStart = text.indexOf(u'{') + 1;
    view.layoutManager()->setGlyphGenerator(
        std::make_unique<HidingGlyphGenerator>(Range(foldStart, text.indexOf(u'}') - 1 - foldStart)));
    setUp(text);

    struct Expected {
        qint64 number;
        qint64 lineStart;
    };
    const Expected expected[] = {
        {1, 0},
        {2, 4},
        {3, text.indexOf("three")},
        {4, text.indexOf("four")},
        {7, text.indexOf("seven")},
        {8, text.size()},
    };
    const std::vector<LineNumberView::Label> labels = ruler.visibleLabels();
    // The loop indexes expected by the number of labels, so a wrong count has to stop the test
    // here.
    ASSERT_EQ(labels.size(), std::size(expected));
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(expected[i].number);
        EXPECT_EQ(labels[i].number, expected[i].number);
        EXPECT_EQ(labels[i].rect.top(), rowTop(expected[i].lineStart));
    }
    // The wrapped line takes more than one row and its later rows carry no number.
    const qreal secondRow = rowTop(4 + wrapped.size() - 1);
    // secondRow belongs to the last character of the wrapped line. Had the line not wrapped, it
    // would equal the top of label 2 and this check would fail.
    EXPECT_GT(secondRow, labels[1].rect.bottom() - 1);

    const QImage image = ruler.grab().toImage();
    const QRgb background = ruler.backgroundColor().rgb();
    for (const LineNumberView::Label &label : labels) {
        SCOPED_TRACE(label.number);
        EXPECT_EQ(hasInk(image, int(label.rect.top()), int(label.rect.bottom()), background), true);
    }
    // The strip from that row down to number 3 has to be blank, as does everything below the last
    // label.
    EXPECT_EQ(hasInk(image, int(secondRow) + 1, int(labels[2].rect.top()), background), false);
    EXPECT_EQ(hasInk(image, int(labels.back().rect.bottom()) + 1, image.height(), background), false);
}

TEST_F(LineNumberViewTest, ScrolledRulerStartsAtTheFirstVisibleLine) {
    QString text;
    for (int i = 1; i <= 2000; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    setUp(text);
    view.selectLineNumber(1500);
    const std::vector<LineNumberView::Label> labels = ruler.visibleLabels();
    ASSERT_EQ(labels.empty(), false);
    // lineIndexForOffset counts from 0 and labels from 1, hence the added one.
    const qint64 first = view.textStorage()->string().lineIndexForOffset(view.visibleRange().location) + 1;
    EXPECT_EQ(labels.front().number, first);
    // The first label may begin above the ruler's top edge but must reach below it, so a half
    // scrolled row keeps its number.
    EXPECT_LE(labels.front().rect.top(), 0);
    EXPECT_GT(labels.front().rect.bottom(), 0);
    bool showsCaretLine = false;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i].number, first + qint64(i));
        showsCaretLine = showsCaretLine || labels[i].number == 1500;
    }
    EXPECT_EQ(showsCaretLine, true);
}

TEST_F(LineNumberViewTest, AsksForAWidthWhenTheDigitsChange) {
    setUp(QString(98, u'\n')); // 99 lines: the three digits every ruler has room for
    const qreal narrow = ruler.minimumWidth();
    EXPECT_EQ(recorder.widths.empty(), true);
    struct Step {
        const char *name;
        qint64 lines;
        std::size_t requests;
    };
    // requests is the running total, not the number for that step. Three digits are the least
    // width, so 99, 999 and 12 lines share it and going from 99 to 999 asks for nothing.
    const Step steps[] = {
        {"still three digits", 999, 0},
        {"four digits", 1000, 1},
        {"five digits", 10000, 2},
        {"back to three", 12, 3},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // n - 1 line feeds make n lines, because the text behind the last one counts as a line.
        view.replaceWithUndo(QString(int(step.lines - 1), u'\n'), Range(0, view.textStorage()->length()));
        EXPECT_EQ(recorder.widths.size(), step.requests);
        if (!recorder.widths.empty()) {
            EXPECT_EQ(recorder.widths.back(), ruler.minimumWidth());
        }
    }
    EXPECT_EQ(ruler.minimumWidth(), narrow);
    EXPECT_GT(recorder.widths[1], recorder.widths[0]);
    EXPECT_GT(recorder.widths[0], narrow);

    // The digit count stays the same here; the larger font alone has to cause the fourth request.
    QFont larger = ruler.font();
    larger.setPixelSize(larger.pixelSize() * 2);
    ruler.setFont(larger);
    ASSERT_EQ(recorder.widths.size(), 4u);
    EXPECT_GT(recorder.widths.back(), narrow);
    EXPECT_EQ(recorder.widths.back(), ruler.minimumWidth());
}

} // namespace

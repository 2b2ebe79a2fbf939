/*
 * Checks how appearance settings reach an editor view: page guide, font, colours, tab width and
 * selection colour. Each test writes settings through the fixture's set() and then reads the
 * view's properties, the attributes in its text storage or the pixels it paints. Most effects are
 * expected as soon as set() returns; theme and selection colour come after a short delay, which a
 * fake clock steps through. Expected positions are worked out from the width of a space in the
 * configured font.
 */
#include "EditorViewFixture.h"
#include "pavisk/Const.h"
#include "pavisk/PrefsForms.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextStorageBase.h"
#include "support/FakeClock.h"

#include <QFontMetricsF>
#include <QImage>

namespace {

// The font string holds family and size, as in "DejaVu Sans Mono 14". In a monospaced font the
// width of a space is the width of one column.
qreal spaceWidth(const QString &fontString) {
    return QFontMetricsF(Prefs::font(fontString)).horizontalAdvance(QStringLiteral(" "));
}

class AppearanceTest : public EditorViewFixture {
protected:
    // The columns of the viewport's row y whose pixel differs from the background.
    std::vector<int> markedColumns(int y) {
        // The rightmost pixel of the row serves as the background colour, so the result only makes
        // sense for a row whose right edge has nothing drawn on it.
        const QImage image = view->viewport()->grab().toImage();
        const QRgb background = image.pixel(image.width() - 1, y);
        std::vector<int> columns;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background)
                columns.push_back(x);
        }
        return columns;
    }

    ParagraphStyle styleAt(qint64 index) const {
        // Without a paragraph style at the index, the conversion from an empty QVariant yields a
        // default-constructed ParagraphStyle.
        return view->textStorage()
            ->attribute(AttributeName::paragraphStyle, index, nullptr)
            .value<ParagraphStyle>();
    }
};

TEST_F(AppearanceTest, PageGuideIsDrawnAtItsColumn) {
    set(Prefs::Color::text, QVariantList{0.0, 0.0, 1.0, 1.0});
    set(Prefs::showPageGuideAtColumn, 80);
    const qreal w = spaceWidth(QStringLiteral("DejaVu Sans Mono 14"));
    // The guide stands a fifth of a column before the end of the column after the configured one,
    // plus half a point. For column 80 that is 80.8 * w + 0.5.
    EXPECT_DOUBLE_EQ(view->pageGuideX(), 81 * w - w / 5 + 0.5);
    // The guide has no colour setting of its own here: it takes the text colour at a quarter of
    // its opacity.
    EXPECT_EQ(Editor::TextView::pageGuideColor(), QColor::fromRgbF(0, 0, 1, 0.25));

    // Below the text, where nothing else is drawn.
    const int below = view->viewport()->height() - 10;
    // Setting a column alone draws nothing; the guide appears once showPageGuide is on.
    EXPECT_EQ(markedColumns(below), std::vector<int>{});
    set(Prefs::showPageGuide, true);
    // Exactly one pixel column may differ, the one that contains the guide's position, hence the
    // truncation to int.
    EXPECT_EQ(markedColumns(below), std::vector<int>{int(view->pageGuideX())});

    set(Prefs::showPageGuideAtColumn, 0);
    // The same formula with column 0: 1 * w - w / 5 + 0.5 = 0.8 * w + 0.5.
    EXPECT_DOUBLE_EQ(view->pageGuideX(), 0.8 * w + 0.5);
    EXPECT_EQ(markedColumns(below), std::vector<int>{int(view->pageGuideX())});
}

TEST_F(AppearanceTest, AFreshViewPlacesItsGuideAtEighty) {
    // awakeFromNib has not been called on this temporary view. It reports the plain position 80.0,
    // not the 80.8 * w + 0.5 that column 80 gives.
    EXPECT_DOUBLE_EQ(Editor::TextView().pageGuideX(), 80.0);
}

// Each observed setting changes what it governs, and only that.
TEST_F(AppearanceTest, SettingsChangesReachTheView) {
    set(Prefs::showPageGuideAtColumn, 80);
    setMarked(QStringLiteral("a\tb\nc|"));
    // The text without the caret mark has 5 characters, so length - 1 is index 4, the "c" on the
    // second line. Checking there and at 0 covers both paragraphs.
    const qint64 length = view->textStorage()->length();
    const QVariantList red{1.0, 0.0, 0.0, 1.0};
    const QVariantList grey{0.5, 0.5, 0.5, 1.0};
    struct Change {
        const char *name;
        QString key;
        QVariant value;
        std::function<void()> check;
    };
    // The rows build on each other and must keep their order: the font row sets size 20, and the
    // tab and guide rows measure their spaces in that size.
    const std::vector<Change> changes = {
        {"font", Prefs::textFont, QStringLiteral("DejaVu Sans Mono 20"),
         [&] {
             EXPECT_EQ(view->font().pixelSize(), 20);
             const QFont stored =
                 view->textStorage()->attribute(AttributeName::font, length - 1, nullptr).value<QFont>();
             EXPECT_EQ(stored.pixelSize(), 20);
             const qreal w = spaceWidth(QStringLiteral("DejaVu Sans Mono 20"));
             EXPECT_DOUBLE_EQ(view->pageGuideX(), 81 * w - w / 5 + 0.5);
             // The tab width is still 4 from the fixture, so a new font alone has to rewrite the
             // tab stops.
             EXPECT_DOUBLE_EQ(styleAt(0).defaultTabInterval(), 4 * w);
         }},
        {"text colour", Prefs::Color::text, red,
         [&] {
             EXPECT_EQ(view->textColor(), QColor(Qt::red));
             EXPECT_EQ(view->insertionPointColor(), QColor(Qt::red));
             EXPECT_EQ(Editor::TextView::pageGuideColor(), QColor::fromRgbF(1, 0, 0, 0.25));
         }},
        {"background", Prefs::Color::background, grey,
         [&] { EXPECT_EQ(view->backgroundColor(), QColor::fromRgbF(0.5, 0.5, 0.5, 1.0)); }},
        {"tab width", Prefs::tabWidth, 8,
         [&] {
             const qreal w = spaceWidth(QStringLiteral("DejaVu Sans Mono 20"));
             EXPECT_DOUBLE_EQ(styleAt(0).defaultTabInterval(), 8 * w);
             EXPECT_DOUBLE_EQ(styleAt(length - 1).defaultTabInterval(), 8 * w);
             // Typing attributes are held apart from the stored text and need the new interval
             // too, or newly typed text would get the old tab stops.
             EXPECT_DOUBLE_EQ(view->typingAttributes()
                                  .value(AttributeName::paragraphStyle)
                                  .value<ParagraphStyle>()
                                  .defaultTabInterval(),
                              8 * w);
         }},
        {"guide column", Prefs::showPageGuideAtColumn, 9,
         [&] {
             // Column 9 gives 9.8 * w + 0.5.
             const qreal w = spaceWidth(QStringLiteral("DejaVu Sans Mono 20"));
             EXPECT_DOUBLE_EQ(view->pageGuideX(), 10 * w - w / 5 + 0.5);
         }},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        set(change.key, change.value);
        // Runs straight after the setting is written, without pumping the event loop, so these
        // changes have to take effect synchronously.
        change.check();
    }
    // None of it is an edit of the document.
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(view->string(), QStringLiteral("a\tb\nc"));
}

// Re-applying the tab stops rewrites every attribute of the text, folds included, without an undo
// step.
TEST_F(AppearanceTest, TabWidthDropsFoldsWithoutAnUndoStep) {
    setMarked(QStringLiteral("{\n\tbody\n}|"));
    // Marks the tab, "body" and the line end after it, indexes 2 to 7, directly in the storage
    // instead of through fold(). Index 3, checked below, is the "b".
    view->textStorage()->addAttribute(Const::textFoldingAttributeName, true, Range(2, 6));
    int changes = 0;
    QObject::connect(view.get(), &TextView::textDidChange, [&changes] { ++changes; });
    set(Prefs::tabWidth, 2);
    EXPECT_FALSE(view->textStorage()->attribute(Const::textFoldingAttributeName, 3, nullptr).isValid());
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(changes, 0);
}

TEST_F(AppearanceTest, ThemeAndSelectionColourApplyALittleLater) {
    const std::vector<std::pair<QString, QVariant>> changes = {
        {Prefs::currentTheme, QStringLiteral("Night")},
        {Prefs::Color::selectedText, QVariantList{0.0, 0.0, 1.0, 1.0}},
    };
    // A colour that neither change produces, so it shows whether the view has updated its
    // selection yet.
    const QVariantMap stale{{AttributeName::backgroundColor, QColor(Qt::magenta)}};
    for (const auto &[key, value] : changes) {
        SCOPED_TRACE(key.toStdString());
        // Has to exist before the setting is written, so that the delay it starts runs on the fake
        // clock.
        FakeClock clock;
        view->setSelectedTextAttributes(stale);
        set(key, value);
        pumpTurns();
        // Turns of the event loop alone must not apply the change; only the clock's advance below
        // may.
        EXPECT_EQ(view->selectedTextAttributes(), stale);
        clock.advance(0.011);
        pumpTurns();
        // Read back from the settings instead of written out, because the theme row does not
        // itself set a selection colour.
        EXPECT_EQ(view->selectedTextAttributes().value(AttributeName::backgroundColor).value<QColor>(),
                  Prefs::color(Defaults().colorArrayForKey(Prefs::Color::selectedText)));
    }
}

} // namespace

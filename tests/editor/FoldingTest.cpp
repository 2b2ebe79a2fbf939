/*
 * Tests folding in a full editor pane: hiding text behind a placeholder, moving and editing around
 * it, unfolding, and what is painted. Folds are an attribute on the text storage, so the tests
 * read them there while checking that string, edited state and undo stack stay as they were.
 * Painting is checked through pixels, either by counting colours in a box or by comparing the
 * screen with a new view of the same storage. The later tests use the same fixture for the marks
 * of invisible characters.
 */
#include "PaneFixture.h"
#include "documents/TextStorage.h"
#include "editor/LayoutManager.h"
#include "editor/TextAttachmentCell.h"
#include "editor/TextView.h"
#include "pavisk/Const.h"
#include "platform/core/UndoManager.h"
#include "platform/text/TextContainer.h"
#include "vintrel/Syntax.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QtTest/QTest>

namespace {

// A pane showing a document with its syntax object, as in the running editor. Text is set through the view;
// nothing is folded yet.
class FoldingTest : public PaneFixture {
protected:
    void SetUp() override {
        // The base builds the pane first. The settings follow, then the document is attached and
        // tied to the pane, and only then is the syntax object created, as fold() does nothing in
        // a view without one.
        PaneFixture::SetUp();
        set(Prefs::showInvisibleCharacters, false);
        set(Prefs::Color::text, QVariantList{0.0, 0.0, 0.0, 1.0});
        set(Prefs::Color::background, QVariantList{1.0, 1.0, 1.0, 1.0});
        set(Prefs::Color::invisibleText, QVariantList{1.0, 0.0, 0.0, 1.0});
        set(Prefs::highlightLine, false);
        set(Prefs::Color::selectedText, QVariantList{0.7, 0.85, 1.0, 1.0});
        settle();
        attachDocument();
        document->setTextViewController(pane.get());
        view()->setString(QStringLiteral("x"));
        document->createSyntaxType();
        ASSERT_NE(document->syntax(), nullptr);
        view()->setFocus();
        pumpTurns(2);
    }

public:
    // These helpers are public because the edit lambdas and markPixels reach them through a
    // FoldingTest reference, which protected access would not allow.
    Editor::TextView *view() const { return pane->textView(); }
    TextStorageBase *storage() const { return view()->textStorage(); }

    void setText(const QString &text) {
        view()->setString(text);
        // Leaves the undo stack empty, so a later canUndo() shows only what the test itself
        // caused.
        document->undoManager()->removeAllActions();
        pumpTurns(1);
    }

    // The text with `fold` folded and the caret at `caret`.
    void setFolded(const QString &text, Range fold, qint64 caret) {
        setText(text);
        // fold() works on the selection, so the range is selected first. It then leaves the caret
        // behind the fold, which is why the wanted caret is set afterwards.
        view()->setSelectedRange(fold);
        view()->fold();
        view()->setSelectedRange(Range(caret, 0));
    }

    QList<Range> folds() const {
        QList<Range> found;
        storage()->enumerateAttribute(Const::textFoldingAttributeName, Range(0, storage()->length()),
                                      [&](const QVariant &value, Range run, bool *) {
                                          // The enumeration also reports the stretches without the
                                          // attribute, with an invalid value; those are the
                                          // unfolded text.
                                          if (value.isValid())
                                              found.append(run);
                                      });
        return found;
    }

    void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {}) {
        QTest::keyClick(view(), Qt::Key(code), modifiers);
        if (!text.isEmpty())
            QTest::keyClicks(view(), text);
        pumpTurns(1);
    }

    // The placeholder's cell frame of the fold starting at `start`, in viewport coordinates.
    QRectF placeholderFrame(qint64 start) {
        ::LayoutManager *manager = view()->layoutManager();
        // Adds up three offsets: the container's origin in the view, the line fragment in the
        // container and the glyph in the fragment. The final translation takes scrolling into
        // account.
        const QRectF fragment = manager->lineFragmentRectForGlyphAtIndex(start, nullptr);
        const QPointF origin = view()->textContainerOrigin();
        const QPointF topLeft(origin.x() + fragment.x() + manager->locationForGlyphAtIndex(start).x(),
                              origin.y() + fragment.y());
        const QRectF frame(topLeft, manager->attachmentSizeForGlyphAtIndex(start));
        return frame.translated(view()->viewportPointFromDocument(QPointF()));
    }

    // What the screen shows of the view's text: the window's backing store, which only the view's
    // own paint events (of the regions it invalidated) have drawn.
    QImage shown() {
        // Lets pending paint events run first, since the grab itself asks for no repaint. A region
        // that the view failed to invalidate therefore still shows old pixels.
        pumpTurns(2);
        QWidget *viewport = view()->viewport();
        const QPoint at = viewport->mapTo(viewport->window(), QPoint());
        return viewport->screen()
            ->grabWindow(viewport->window()->winId(), at.x(), at.y(), viewport->width(), viewport->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // The same text and folds painted afresh by a new view of the storage.
    QImage fresh() {
        Editor::TextView other;
        other.awakeFromNib();
        // Puts the new view on the same storage, so it lays out the very text and folds under
        // test.
        other.layoutManager()->replaceTextStorage(storage());
        other.textContainer()->setSize(view()->textContainer()->size());
        other.resize(view()->size());
        // Copies the selection as well, because its highlight is part of the compared picture.
        other.setSelectedRanges(view()->selectedRanges());
        other.viewport()->resize(view()->viewport()->size());
        QImage image = other.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The storage outlives this local view, so it must let go of the view's layout manager
        // before that is destroyed.
        storage()->removeLayoutManager(other.layoutManager());
        return image;
    }

    QImage paint() {
        view()->viewport()->repaint();
        return view()->viewport()->grab().toImage();
    }
};

TEST_F(FoldingTest, FoldHidesTheSelectionBehindOnePlaceholderAndChangesNoText) {
    const QString text = QStringLiteral("0123456789abcdefghij klmnop\nnext line\n");
    setText(text);
    view()->setSelectedRange(Range(5, 10));
    view()->fold();
    // The fold covers indexes 5 to 14, and the caret goes to 15, the first position after it.
    EXPECT_EQ(folds(), QList<Range>{Range(5, 10)});
    EXPECT_EQ(view()->selectedRange(), Range(15, 0));
    EXPECT_EQ(view()->string(), text);
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(document->undoManager()->canUndo());
    // One placeholder 20 points wide; the hidden characters take no room.
    const qreal start = view()->caretRectForIndex(5, SelectionAffinity::downstream).left();
    const qreal end = view()->caretRectForIndex(15, SelectionAffinity::downstream).left();
    EXPECT_NEAR(end - start, 20.0, 0.5);
    EXPECT_TRUE(document->syntax()->editTrackingEnabled());
}

TEST_F(FoldingTest, FoldOfWholeLinesLeavesTheirLastLineEndOutside) {
    setText(QStringLiteral("a\nbb\ncc\nd"));
    view()->setSelectedRange(Range(2, 6));
    view()->fold();
    // The selection holds indexes 2 to 7, and 7 is the line end after "cc". That one stays
    // visible, so the fold is 2 to 6, length 5, and "d" at 8 keeps its own line.
    EXPECT_EQ(folds(), QList<Range>{Range(2, 5)});
    // The line after the fold still starts a line of its own.
    EXPECT_GT(view()->caretRectForIndex(8, SelectionAffinity::downstream).top(),
              view()->caretRectForIndex(2, SelectionAffinity::downstream).top());
    EXPECT_EQ(view()->caretRectForIndex(7, SelectionAffinity::downstream).top(),
              view()->caretRectForIndex(2, SelectionAffinity::downstream).top());
}

TEST_F(FoldingTest, FoldAcrossALineEndJoinsTheLinesAndAWholeTextFoldIsOnePlaceholder) {
    setText(QStringLiteral("one\ntwo\nthree"));
    view()->setSelectedRange(Range(2, 4));
    view()->fold();
    // The fold hides "e", the line end at 3 and "tw". With the line end hidden, the "o" at 6 moves
    // up onto the first line.
    EXPECT_EQ(view()->caretRectForIndex(6, SelectionAffinity::downstream).top(),
              view()->caretRectForIndex(0, SelectionAffinity::downstream).top());
    view()->unfoldAll();
    view()->selectAll();
    view()->fold();
    EXPECT_EQ(folds(), QList<Range>{Range(0, 13)});
    EXPECT_NEAR(view()->caretRectForIndex(13, SelectionAffinity::downstream).left() -
                    view()->caretRectForIndex(0, SelectionAffinity::downstream).left(),
                20.0, 0.5);
}

TEST_F(FoldingTest, CaretMovesAcrossAFoldAndNeverStopsInsideIt) {
    const QString text = QStringLiteral("abc0123456789def\nline two is long\nthree");
    // Covers the ten digits, indexes 3 to 12. The first line's end is at 16 and the second line
    // begins at 17.
    const Range fold(3, 10);
    const struct {
        const char *name;
        qint64 caret;
        int key;
        Qt::KeyboardModifiers modifiers;
        Range expected;
    } cases[] = {
        {"right from before the fold", 3, Qt::Key_Right, Qt::NoModifier, Range(13, 0)},
        {"left from after the fold", 13, Qt::Key_Left, Qt::NoModifier, Range(3, 0)},
        {"left again goes on", 3, Qt::Key_Left, Qt::NoModifier, Range(2, 0)},
        {"shift-left selects the fold", 13, Qt::Key_Left, Qt::ShiftModifier, Range(12, 1)},
        {"down lands outside", 3, Qt::Key_Down, Qt::NoModifier, Range(22, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setFolded(text, fold, c.caret);
        key(c.key, c.modifiers);
        const Range selected = view()->selectedRange();
        if (std::string(c.name) == "down lands outside") {
            // The column in which the caret lands depends on the placeholder's width, so the case
            // only requires a position beyond the first line's end at 16.
            EXPECT_GT(selected.location, 16);
            continue;
        }
        EXPECT_EQ(selected, c.expected);
    }
    // Coming up from the line below into the fold's columns lands before or after it.
    setFolded(text, fold, 24);
    key(Qt::Key_Up);
    const qint64 caret = view()->selectedRange().location;
    EXPECT_TRUE(caret <= 3 || caret >= 13) << caret;
    // Set directly among the hidden characters: out by affinity.
    view()->setSelectedRanges({Range(7, 0)}, SelectionAffinity::upstream, false);
    EXPECT_EQ(view()->selectedRange(), Range(3, 0));
    view()->setSelectedRanges({Range(7, 0)}, SelectionAffinity::downstream, false);
    EXPECT_EQ(view()->selectedRange(), Range(13, 0));
    // Only a caret is pushed out: a range with a length may end inside the fold, here at 10, and
    // stays as given.
    view()->setSelectedRanges({Range(2, 8)}, SelectionAffinity::downstream, false);
    EXPECT_EQ(view()->selectedRange(), Range(2, 8));
}

TEST_F(FoldingTest, TypingNextToAFoldIsNotFoldedAndUndoLeavesTheFold) {
    for (const qint64 caret : {3, 13}) {
        SCOPED_TRACE(caret);
        setFolded(QStringLiteral("abc0123456789def"), Range(3, 10), caret);
        key(Qt::Key_X, Qt::NoModifier);
        QTest::keyClicks(view(), QStringLiteral("yz"));
        pumpTurns(1);
        // Three characters typed at 3 go in front of the fold and push it to 6; typed at 13 they
        // follow it, and it stays at 3. In neither case does the fold grow beyond 10.
        const Range expected = caret == 3 ? Range(6, 10) : Range(3, 10);
        EXPECT_EQ(folds(), QList<Range>{expected});
        // One undo takes back all three typed characters, and the fold returns to its old place.
        view()->undo();
        EXPECT_EQ(view()->string(), QStringLiteral("abc0123456789def"));
        EXPECT_EQ(folds(), QList<Range>{Range(3, 10)});
    }
}

TEST_F(FoldingTest, DeletingAtAFoldsEdgeUnfoldsItFirst) {
    const struct {
        const char *name;
        qint64 caret;
        int key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"backspace after", 13, Qt::Key_Backspace, Qt::NoModifier},
        {"delete before", 3, Qt::Key_Delete, Qt::NoModifier},
        {"word backspace after", 13, Qt::Key_Backspace, Qt::ControlModifier},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setFolded(QStringLiteral("abc0123456789def"), Range(3, 10), c.caret);
        key(c.key, c.modifiers);
        // The first key deletes nothing: it opens the fold and selects its text, so hidden text is
        // not lost unseen. As the string is unchanged, no undo step may appear.
        EXPECT_EQ(view()->string(), QStringLiteral("abc0123456789def"));
        EXPECT_TRUE(folds().isEmpty());
        EXPECT_EQ(view()->selectedRange(), Range(3, 10));
        EXPECT_FALSE(document->undoManager()->canUndo());
        // The next key deletes what is now shown and selected, as one undo step.
        key(c.key, Qt::NoModifier);
        EXPECT_EQ(view()->string(), QStringLiteral("abcdef"));
        view()->undo();
        EXPECT_EQ(view()->string(), QStringLiteral("abc0123456789def"));
    }
    // Away from the fold, deleting deletes.
    setFolded(QStringLiteral("abc0123456789def"), Range(3, 10), 2);
    key(Qt::Key_Backspace);
    EXPECT_EQ(view()->string(), QStringLiteral("ac0123456789def"));
    // The caret at 2 touches no fold, so "b" goes and the fold moves one to the left, from 3 to 2.
    EXPECT_EQ(folds(), QList<Range>{Range(2, 10)});
}

TEST_F(FoldingTest, ClickOnThePlaceholderUnfoldsAndSelectsTheText) {
    setFolded(QStringLiteral("abc0123456789def\nmore"), Range(3, 10), 0);
    const QRectF frame = placeholderFrame(3);
    ASSERT_NEAR(frame.width(), 20.0, 0.5);
    // Outside the hit area (the first points of the box): an ordinary click.
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPointF(frame.left() + 1.5, frame.center().y()).toPoint());
    EXPECT_EQ(folds().size(), 1);
    // Waits out the double-click interval, or the next click would count as the second of a pair.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPointF(frame.left() + 9, frame.center().y()).toPoint());
    EXPECT_TRUE(folds().isEmpty());
    EXPECT_EQ(view()->selectedRange(), Range(3, 10));
    EXPECT_FALSE(document->isDocumentEdited());
}

TEST_F(FoldingTest, UnfoldRemovesFoldsFromTwoBeforeTheCaretAndUnfoldAllSelectsEveryFold) {
    const QString text = QStringLiteral("aaaa bbbb cccc dddd eeee");
    // Builds the same three folds anew for each part of the test, at 0, 10 and 20, with single
    // unfolded words between them.
    const auto foldThree = [&] {
        setText(text);
        for (const Range fold : {Range(0, 4), Range(10, 4), Range(20, 4)}) {
            view()->setSelectedRange(fold);
            view()->fold();
        }
    };
    foldThree();
    view()->setSelectedRange(Range(16, 0));
    // Two before the caret at 16 is 14, just past the second fold, whose last character is 13.
    // Only the fold at 20 lies from there on, so it alone opens and is selected.
    view()->unfold();
    // The outer parentheses are needed: the preprocessor would take the comma inside the braces
    // for one between macro arguments.
    EXPECT_EQ(folds(), (QList<Range>{Range(0, 4), Range(10, 4)}));
    EXPECT_EQ(view()->selectedRange(), Range(20, 4));
    foldThree();
    view()->setSelectedRange(Range(1, 0));
    view()->unfold();
    // From a caret asked for at 1, all three folds lie in reach, so unfold() opens more than the
    // nearest one.
    EXPECT_TRUE(folds().isEmpty());
    foldThree();
    view()->unfoldAll();
    EXPECT_TRUE(folds().isEmpty());
    EXPECT_EQ(view()->selectedRanges(), (QList<Range>{Range(0, 4), Range(10, 4), Range(20, 4)}));
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(document->undoManager()->canUndo());
}

TEST_F(FoldingTest, AViewWithoutASyntaxObjectFoldsNothing) {
    Editor::TextView other;
    other.awakeFromNib();
    other.setString(QStringLiteral("abcdef"));
    other.setSelectedRange(Range(1, 3));
    // This view has no document and so no syntax object. The call leaves the text unmarked, still
    // records that folding was tried, and must not leave the shared ignore flag set.
    other.fold();
    EXPECT_FALSE(other.textStorage()->attribute(Const::textFoldingAttributeName, 2, nullptr).isValid());
    EXPECT_TRUE(other.hasFoldedOnce());
    EXPECT_FALSE(Editor::TextView::ignoreFoldingAttributes());
}

TEST_F(FoldingTest, ThePaintedFoldIsThePlaceholderWithoutTheHiddenText) {
    setText(QStringLiteral("ab WWWWWWWWWWWW cd"));
    view()->setSelectedRange(Range(3, 12));
    view()->fold();
    // Without focus no caret is drawn, whose dark pixels could be counted as text.
    view()->clearFocus();
    const QImage image = paint();
    const QRectF frame = placeholderFrame(3);
    const QColor yellow = QColor::fromRgbF(1.0, 0.84, 0.23);
    int placeholder = 0;
    int hiddenInk = 0;
    // A strip starting 2 points right of the text's end, where hidden glyphs would show if they
    // were still painted at their full width.
    const QRectF afterText(view()->viewportPointFromDocument(
                               view()->caretRectForIndex(18, SelectionAffinity::downstream).topRight()) +
                               QPointF(2, 0),
                           QSizeF(150, frame.height()));
    for (int y = int(frame.top()); y < int(frame.bottom()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // A tolerance of 8 per colour channel allows for rounding when the placeholder's
            // colour is painted.
            if (frame.contains(x, y) && qAbs(pixel.red() - yellow.red()) < 8 &&
                qAbs(pixel.green() - yellow.green()) < 8 && qAbs(pixel.blue() - yellow.blue()) < 8)
                ++placeholder;
            if (afterText.contains(x, y) && pixel.lightness() < 128)
                ++hiddenInk;
        }
    }
    EXPECT_GT(placeholder, 100);
    EXPECT_EQ(hiddenInk, 0);
}

TEST_F(FoldingTest, TheScreenShowsTheStoredTextAfterEachEdit) {
    const QString text = QStringLiteral("first line\n\tsecond line\n\tthird line\nfourth\n");
    const struct {
        const char *name;
        std::function<void(FoldingTest &)> edit;
    } cases[] = {
        {"tab then shift-tab over two lines",
         [](FoldingTest &t) {
             // Indexes 11 to 35 are the two tabbed lines with their line ends.
             t.view()->setSelectedRange(Range(11, 25));
             t.key(Qt::Key_Tab);
             // Brings the first change onto the screen, so that the second has to invalidate its
             // own regions instead of being covered by one common repaint.
             t.shown();
             t.key(Qt::Key_Backtab);
         }},
        {"indent two lines",
         [](FoldingTest &t) {
             t.view()->setSelectedRange(Range(11, 25));
             t.key(Qt::Key_Tab);
         }},
        {"fold across lines",
         [](FoldingTest &t) {
             t.view()->setSelectedRange(Range(5, 20));
             t.view()->fold();
         }},
        {"unfold",
         [](FoldingTest &t) {
             t.view()->setSelectedRange(Range(5, 20));
             t.view()->fold();
             t.shown();
             t.view()->unfoldAll();
         }},
        {"replace across lines",
         [](FoldingTest &t) {
             t.view()->setSelectedRange(Range(6, 20));
             // Range::notFound as the location stands for the current selection, so the 20
             // selected characters are replaced by four short lines.
             t.view()->insertText(QStringLiteral("A\nB\nC\nD"), Range(Range::notFound, 0));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setText(text);
        view()->clearFocus();
        // Paints the starting text, so that anything the edit fails to redraw remains visible as a
        // difference.
        shown();
        view()->setFocus();
        c.edit(*this);
        // Takes the caret out of the picture, as the fresh view has no focus either.
        view()->clearFocus();
        const QImage before = shown();
        const QImage now = fresh();
        // The two images may differ in size, so only the area present in both is compared.
        const QRect common(0, 0, std::min(before.width(), now.width()),
                           std::min(before.height(), now.height()));
        EXPECT_EQ(before.copy(common), now.copy(common));
    }
}

using InvisibleCharactersTest = FoldingTest;

// Reddish pixels (the marks' colour) in the box of the characters `range`, or from the caret
// position of range's start on for `width` points when given.
int markPixels(FoldingTest &t, const QImage &image, Range range, qreal width = 0) {
    // The box has the height of the first position's line, so the range should lie on a single
    // line. A line end is passed as an empty range with a width, because its mark is drawn after
    // the last character of the line.
    const QRectF first = t.view()->caretRectForIndex(range.location, SelectionAffinity::downstream);
    const QRectF last = t.view()->caretRectForIndex(range.end(), SelectionAffinity::downstream);
    const qreal right = width > 0 ? first.left() + width : last.left();
    const QRectF box(t.view()->viewportPointFromDocument(first.topLeft()),
                     QSizeF(right - first.left(), first.height()));
    int count = 0;
    for (int y = int(box.top()); y < int(box.bottom()); ++y) {
        for (int x = int(box.left()); x < int(box.right()); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Takes in the softened edges of red marks but not black, white or the placeholder,
            // whose green is far above 120.
            if (pixel.red() > 150 && pixel.green() < 120 && pixel.blue() < 120)
                ++count;
        }
    }
    return count;
}

TEST_F(InvisibleCharactersTest, MarksAreDrawnUnderSpacesTabsAndLineEndsOnly) {
    // tab, b, space, c, CR LF, d, a surrogate pair, e, LF, f, no-break space, g, U+2028, h, NEL, i
    setText(QString::fromUtf16(u"\tb c\r\nd\U0001F600e\nf\u00A0g\u2028h\u0085i"));
    view()->clearFocus();
    // The same text before the marks are switched on. Its boxes must hold no red at all, which
    // shows that any red found later comes from the marks.
    const QImage plain = paint();
    set(Prefs::showInvisibleCharacters, true);
    const QImage marked = paint();
    const qreal mark = 7;
    // Indexes count UTF-16 units: CR and LF take 4 and 5, and the surrogate pair takes 7 and 8, so
    // "e" is at 9 and the line feed at 10. CR LF gets a single row, at the position of the CR.
    const struct {
        const char *name;
        Range characters;
        qreal width;
        bool marked;
    } cases[] = {
        {"tab", Range(0, 1), 0, true},
        {"letter after tab", Range(1, 1), 0, false},
        {"space", Range(2, 1), 0, true},
        {"letter after space", Range(3, 1), 0, false},
        {"CR LF", Range(4, 0), mark, true},
        {"surrogate pair", Range(7, 2), 0, false},
        {"line feed", Range(10, 0), mark, true},
        {"no-break space", Range(12, 1), 0, true},
        {"line separator", Range(14, 0), mark, true},
        {"next line", Range(16, 0), mark, true},
        {"last letter", Range(17, 1), 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(markPixels(*this, plain, c.characters, c.width), 0);
        if (c.marked)
            EXPECT_GT(markPixels(*this, marked, c.characters, c.width), 0);
        else
            EXPECT_EQ(markPixels(*this, marked, c.characters, c.width), 0);
    }
}

TEST_F(InvisibleCharactersTest, NothingHiddenInAFoldGetsAMark) {
    set(Prefs::showInvisibleCharacters, true);
    setText(QStringLiteral(" \t \t \t \t \t\nnext"));
    // Covers the five spaces and five tabs, indexes 0 to 9; the line end at 10 stays outside the
    // fold.
    view()->setSelectedRange(Range(0, 10));
    view()->fold();
    view()->clearFocus();
    const QImage image = paint();
    // The placeholder stands where the fold is, followed by the line's end mark.
    EXPECT_EQ(markPixels(*this, image, Range(0, 10)), 0);
    // Equal counts for 150 and 8 points mean that no red lies beyond the first 8, so marks of the
    // hidden characters have not spilled out to the right. The last check makes sure that the line
    // end's own mark is there.
    EXPECT_EQ(markPixels(*this, image, Range(10, 0), 150), markPixels(*this, image, Range(10, 0), 8));
    EXPECT_GT(markPixels(*this, image, Range(10, 0), 8), 3);
}

} // namespace

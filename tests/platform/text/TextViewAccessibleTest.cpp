/*
 * Drives a shown TextView through the QAccessible interfaces that Qt hands out for it and compares
 * the answers with the view's own state. The fixture builds the view with a fixed 30-unit text and
 * looks up the interfaces; the tests then read units of text, move the caret and selection, map
 * characters to screen rectangles and back, and edit. The accessible side speaks of start and end
 * offsets, the view of a location and a length, so many checks turn one into the other.
 */
#include "platform/text/TextViewAccessible.h"

#include "platform/core/UndoManager.h"
#include "platform/text/TextView.h"

#include <QAccessible>
#include <QApplication>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A shown text view and the interface assistive technology gets for it.
class TextViewAccessibleTest : public ::testing::Test {
protected:
    // Lines start at 0, 16, 26 and 27, and the third is empty; the offsets in the tests count on
    // this string. A missing interface leaves text null, which is why the tests assert it before
    // use.
    TextViewAccessibleTest() {
        view.resize(400, 300);
        view.setAccessibleName(QStringLiteral("Document"));
        view.setString(QStringLiteral("One two.  Three\nfour five\n\nsix"));
        view.setUndoManager(&undo);
        view.show();
        accessible = QAccessible::queryAccessibleInterface(&view);
        text = accessible ? accessible->textInterface() : nullptr;
    }

    struct Unit {
        QString text;
        int start;
        int end;
    };
    using Query = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int *, int *) const;
    // Takes the query as a member pointer, so that a row of a table can choose between the text
    // at, before and after an offset. Starting from -1 shows whether the call wrote its offsets
    // even where it found nothing.
    Unit unit(Query query, int offset, QAccessible::TextBoundaryType type) const {
        int start = -1, end = -1;
        const QString found = (text->*query)(offset, type, &start, &end);
        return {found, start, end};
    }

    // Declared before the view, so it is destroyed after the view that was given its address.
    UndoManager undo;
    TextView view;
    QAccessibleInterface *accessible = nullptr;
    QAccessibleTextInterface *text = nullptr;
};

TEST_F(TextViewAccessibleTest, IsAnEditableMultiLineTextWithItsNameAndCount) {
    ASSERT_TRUE(text);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Document"));
    EXPECT_TRUE(accessible->state().multiLine);
    EXPECT_TRUE(accessible->state().editable);
    EXPECT_TRUE(accessible->editableTextInterface());
    EXPECT_EQ(text->characterCount(), 30);
    EXPECT_EQ(text->text(10, 15), QStringLiteral("Three"));
    view.setEditable(false);
    EXPECT_TRUE(accessible->state().readOnly);
}

TEST_F(TextViewAccessibleTest, UnitsAtBeforeAndAfterAnOffset) {
    ASSERT_TRUE(text);
    struct Case {
        Query query;
        int offset;
        QAccessible::TextBoundaryType type;
        QString text;
        int start;
        int end;
    };
    const Query at = &QAccessibleTextInterface::textAtOffset;
    const Query before = &QAccessibleTextInterface::textBeforeOffset;
    const Query after = &QAccessibleTextInterface::textAfterOffset;
    // An end offset is one past the unit, and a line or paragraph includes its line break: the
    // first line is 0 to 16. Where there is no unit the text is empty and both offsets are equal,
    // 0 before the first line and 30 at the end of the text.
    const std::vector<Case> cases{
        {at, 4, QAccessible::CharBoundary, QStringLiteral("t"), 4, 5},
        {at, 5, QAccessible::WordBoundary, QStringLiteral("two"), 4, 7},
        {after, 5, QAccessible::WordBoundary, QStringLiteral("."), 7, 8},
        {at, 12, QAccessible::LineBoundary, QStringLiteral("One two.  Three\n"), 0, 16},
        {after, 3, QAccessible::LineBoundary, QStringLiteral("four five\n"), 16, 26},
        {before, 20, QAccessible::LineBoundary, QStringLiteral("One two.  Three\n"), 0, 16},
        {before, 2, QAccessible::LineBoundary, QString(), 0, 0},
        {at, 26, QAccessible::ParagraphBoundary, QStringLiteral("\n"), 26, 27},
        {after, 26, QAccessible::ParagraphBoundary, QStringLiteral("six"), 27, 30},
        {at, 30, QAccessible::CharBoundary, QString(), 30, 30},
        {at, 1, QAccessible::SentenceBoundary, QStringLiteral("One two.  "), 0, 10},
    };
    for (const Case &c : cases) {
        const Unit found = unit(c.query, c.offset, c.type);
        EXPECT_EQ(found.text, c.text) << "offset " << c.offset << " boundary " << int(c.type);
        EXPECT_EQ(found.start, c.start) << "offset " << c.offset << " boundary " << int(c.type);
        EXPECT_EQ(found.end, c.end) << "offset " << c.offset << " boundary " << int(c.type);
    }
}

TEST_F(TextViewAccessibleTest, CaretAndSelectionsGoBothWays) {
    ASSERT_TRUE(text);
    view.setSelectedRange(Range(4, 3));
    EXPECT_EQ(text->selectionCount(), 1);
    int start = 0, end = 0;
    // Range(4, 3) reads as 4 to 7 here, and the caret is reported at its end.
    text->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(4, 7));
    EXPECT_EQ(text->cursorPosition(), 7);
    text->setCursorPosition(12);
    EXPECT_EQ(view.selectedRange(), Range(12, 0));
    EXPECT_EQ(text->selectionCount(), 0);
    // The offsets come in backwards, 20 before 16, and still make the range of 4 units from 16.
    text->setSelection(0, 20, 16);
    EXPECT_EQ(view.selectedRange(), Range(16, 4));
}

TEST_F(TextViewAccessibleTest, ACharactersRectangleLeadsBackToIt) {
    ASSERT_TRUE(text);
    // Characters from the first, second and last lines, so that both directions are checked over
    // several line tops.
    for (int offset : {0, 5, 17, 28}) {
        const QRect rect = text->characterRect(offset);
        ASSERT_FALSE(rect.isEmpty()) << offset;
        EXPECT_TRUE(view.viewport()->rect().contains(view.viewport()->mapFromGlobal(rect.center()))) << offset;
        // A quarter of the width left of the centre puts the point in the character's left half,
        // where offset is the nearer edge; the centre itself is as far from offset as from offset
        // + 1.
        EXPECT_EQ(text->offsetAtPoint(rect.center() - QPoint(rect.width() / 4, 0)), offset) << offset;
    }
    EXPECT_LT(text->characterRect(0).left(), text->characterRect(1).left());
    EXPECT_LT(text->characterRect(0).top(), text->characterRect(17).top());
}

TEST_F(TextViewAccessibleTest, EditsThroughTheInterfaceAreUndoableSteps) {
    QAccessibleEditableTextInterface *editable = accessible ? accessible->editableTextInterface() : nullptr;
    ASSERT_TRUE(editable);
    editable->replaceText(4, 7, QStringLiteral("2"));
    EXPECT_EQ(view.string().left(8), QStringLiteral("One 2.  "));
    editable->insertText(0, QStringLiteral("> "));
    // The text is now "> One 2.  Three"; units 2 to 6 are "One ", which leaves "> 2.  Three".
    editable->deleteText(2, 6);
    EXPECT_EQ(view.string().left(6), QStringLiteral("> 2.  "));
    undo.undo();
    undo.undo();
    undo.undo();
    EXPECT_EQ(view.string(), QStringLiteral("One two.  Three\nfour five\n\nsix"));
    view.setEditable(false);
    // The interface pointer was fetched while the view could be edited, yet the call must now
    // change nothing.
    editable->insertText(0, QStringLiteral("x"));
    EXPECT_EQ(view.string().left(3), QStringLiteral("One"));
}

} // namespace

/*
 * Runs a table of key and modifier combinations through KeyBindings::selectorForKey and compares
 * the returned action names with the expected ones, colon included.
 */
#include "platform/text/KeyBindings.h"

#include <gtest/gtest.h>

namespace {
struct BindingCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char *selector;
};

TEST(KeyBindingsTest, KeysNameTheirActionMethods) {
    // Modifiers count as a set, so Shift changes a move into its selecting form, while keypad
    // Enter, which carries KeypadModifier, has to give the same action as plain Return. Qt reports
    // Shift+Tab as Key_Backtab, hence that row's modifier.
    const BindingCase cases[] = {
        {Qt::Key_Left, Qt::NoModifier, "moveLeft:"},
        {Qt::Key_Left, Qt::ShiftModifier, "moveLeftAndModifySelection:"},
        {Qt::Key_Right, Qt::ControlModifier, "moveWordRight:"},
        {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, "moveWordRightAndModifySelection:"},
        {Qt::Key_Home, Qt::NoModifier, "moveToBeginningOfLine:"},
        {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, "moveToEndOfDocumentAndModifySelection:"},
        {Qt::Key_Down, Qt::ControlModifier, "moveToEndOfParagraph:"},
        {Qt::Key_Backspace, Qt::NoModifier, "deleteBackward:"},
        {Qt::Key_Backspace, Qt::ControlModifier, "deleteWordBackward:"},
        {Qt::Key_Delete, Qt::NoModifier, "deleteForward:"},
        {Qt::Key_Return, Qt::NoModifier, "insertNewline:"},
        {Qt::Key_Enter, Qt::KeypadModifier, "insertNewline:"},
        {Qt::Key_Tab, Qt::NoModifier, "insertTab:"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "insertBacktab:"},
        {Qt::Key_V, Qt::ControlModifier, "paste:"},
        {Qt::Key_Insert, Qt::ShiftModifier, "paste:"},
        {Qt::Key_Delete, Qt::ShiftModifier, "cut:"},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "redo:"},
        {Qt::Key_A, Qt::NoModifier, ""},
        {Qt::Key_Left, Qt::AltModifier, ""},
    };
    for (const BindingCase &c : cases) {
        SCOPED_TRACE(c.selector);
        // Both sides are QByteArray, so the text is compared and not a pointer. The trace adds the
        // expected action to a failure, which the loop's line alone would not tell.
        EXPECT_EQ(KeyBindings::selectorForKey(c.key, c.modifiers), QByteArray(c.selector));
    }
}
} // namespace

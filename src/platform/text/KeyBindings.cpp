/*
 * Turns a key press into the name of an editing action by searching a fixed table of key,
 * modifiers and selector. The lookup keeps no state and performs nothing itself: the caller gets
 * the name and acts on it, or gets an empty result and decides what the key means.
 */
#include "platform/text/KeyBindings.h"

namespace {
// A row matches only when its modifiers equal the filtered ones exactly, so a shifted or
// controlled variant of a key needs a row of its own.
struct Binding {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char *selector;
};

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers control = Qt::ControlModifier;
const Qt::KeyboardModifiers controlShift = Qt::ControlModifier | Qt::ShiftModifier;

// No pair of key and modifiers occurs twice, so the order of rows does not matter. The search
// stops at the first match, and a second row for the same pair would never be reached.
const Binding bindings[] = {
    {Qt::Key_Left, none, "moveLeft:"},
    {Qt::Key_Left, shift, "moveLeftAndModifySelection:"},
    {Qt::Key_Left, control, "moveWordLeft:"},
    {Qt::Key_Left, controlShift, "moveWordLeftAndModifySelection:"},
    {Qt::Key_Right, none, "moveRight:"},
    {Qt::Key_Right, shift, "moveRightAndModifySelection:"},
    {Qt::Key_Right, control, "moveWordRight:"},
    {Qt::Key_Right, controlShift, "moveWordRightAndModifySelection:"},
    {Qt::Key_Up, none, "moveUp:"},
    {Qt::Key_Up, shift, "moveUpAndModifySelection:"},
    {Qt::Key_Up, control, "moveToBeginningOfParagraph:"},
    {Qt::Key_Up, controlShift, "moveToBeginningOfParagraphAndModifySelection:"},
    {Qt::Key_Down, none, "moveDown:"},
    {Qt::Key_Down, shift, "moveDownAndModifySelection:"},
    {Qt::Key_Down, control, "moveToEndOfParagraph:"},
    {Qt::Key_Down, controlShift, "moveToEndOfParagraphAndModifySelection:"},
    {Qt::Key_Home, none, "moveToBeginningOfLine:"},
    {Qt::Key_Home, shift, "moveToBeginningOfLineAndModifySelection:"},
    {Qt::Key_Home, control, "moveToBeginningOfDocument:"},
    {Qt::Key_Home, controlShift, "moveToBeginningOfDocumentAndModifySelection:"},
    {Qt::Key_End, none, "moveToEndOfLine:"},
    {Qt::Key_End, shift, "moveToEndOfLineAndModifySelection:"},
    {Qt::Key_End, control, "moveToEndOfDocument:"},
    {Qt::Key_End, controlShift, "moveToEndOfDocumentAndModifySelection:"},
    {Qt::Key_PageUp, none, "pageUp:"},
    {Qt::Key_PageUp, shift, "pageUpAndModifySelection:"},
    {Qt::Key_PageDown, none, "pageDown:"},
    {Qt::Key_PageDown, shift, "pageDownAndModifySelection:"},
    {Qt::Key_Backspace, none, "deleteBackward:"},
    {Qt::Key_Backspace, shift, "deleteBackward:"},
    {Qt::Key_Backspace, control, "deleteWordBackward:"},
    {Qt::Key_Delete, none, "deleteForward:"},
    {Qt::Key_Delete, control, "deleteWordForward:"},
    {Qt::Key_Return, none, "insertNewline:"},
    {Qt::Key_Return, shift, "insertNewline:"},
    {Qt::Key_Enter, none, "insertNewline:"},
    {Qt::Key_Tab, none, "insertTab:"},
    // Qt turns Shift-Tab into its own key.
    {Qt::Key_Backtab, shift, "insertBacktab:"},
    {Qt::Key_Backtab, none, "insertBacktab:"},
    {Qt::Key_A, control, "selectAll:"},
    {Qt::Key_X, control, "cut:"},
    {Qt::Key_C, control, "copy:"},
    {Qt::Key_V, control, "paste:"},
    {Qt::Key_Z, control, "undo:"},
    {Qt::Key_Z, controlShift, "redo:"},
    {Qt::Key_T, control, "transpose:"},
    // Linux editors complete words with Ctrl+Space.
    {Qt::Key_Space, control, "complete:"},
    // The older clipboard keys that Linux desktops keep.
    {Qt::Key_Delete, shift, "cut:"},
    {Qt::Key_Insert, control, "copy:"},
    {Qt::Key_Insert, shift, "paste:"},
};
} // namespace

QByteArray KeyBindings::selectorForKey(int key, Qt::KeyboardModifiers modifiers) {
    // Enter on the keypad arrives with KeypadModifier set; dropping it leaves no modifier, which
    // matches the plain Key_Enter row. Alt and Meta are kept on purpose: Alt+Left then matches no
    // row instead of acting as moveLeft:.
    const Qt::KeyboardModifiers wanted =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    for (const Binding &binding : bindings) {
        if (binding.key == key && binding.modifiers == wanted)
            return QByteArray(binding.selector);
    }
    // Empty means unbound, which callers must tell apart from a selector.
    return {};
}

#pragma once

#include "platform/core/Range.h"
#include "platform/text/TextSnapshot.h"

#include <QString>

class QWidget;

// The editor pane's text view as the application core uses it (implemented by the editor's text view).
class EditorTextView {
public:
    // The widget that becomes its window's first responder.
    virtual QWidget *view() = 0;
    // The text as it is now, shared (O(1)): later edits leave it as it is.
    virtual TextSnapshot sharedText() const = 0;
    virtual Range selectedRange() const = 0;
    // As typed by the user: undoable, through the view's delegate.
    virtual void insertText(const QString &text, Range replacementRange) = 0;
    // Puts `text` in place of `range` (clamped to the text), followed when `newLine` by a line
    // break with the next line's indentation, as one undo step of its own, and leaves the caret
    // behind it. False when the view refuses the change (it is not editable, or its delegate said
    // no); nothing changed then.
    virtual bool insertTextAsOneStep(const QString &text, Range range, bool newLine) = 0;

protected:
    ~EditorTextView() = default;
};

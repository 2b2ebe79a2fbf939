#pragma once

#include "platform/core/Range.h"
#include "platform/text/TextView.h"
#include "platform/ui/MenuItemValidation.h"

#include <QList>
#include <QString>

class TextSnapshot;

// What a selection holds: user-perceived characters (extended grapheme clusters) and words.
struct SelectionCount {
    qint64 characters = 0;
    qint64 words = 0;

    friend bool operator==(const SelectionCount &, const SelectionCount &) = default;
};

// The base of the editor's text views: one-step undoable replacements and the line questions the
// panels ask. Lines are those of the text rope (LF, CR, CRLF, NEL, U+2028 and U+2029 end one), so
// every line question is O(log n) through the rope's line index, never a scan of the text.
// Undo and Redo are enabled while the undo manager has a step, and titled with the step's name.
// Completion follows the settings under Prefs::Complete: the dictionary's words after the text's
// own when "Include standard words" is on, and with "Suggest automatically" the list shows by
// itself once typing pauses for the set delay at the end of a word.
// The spelling and substitution items carry the view's switches as check marks; those with nothing
// behind them on this desktop are disabled.
class BasicTextView : public TextView, public MenuItemValidation {
    Q_OBJECT
public:
    explicit BasicTextView(QWidget *parent = nullptr);
    ~BasicTextView() override;

    // Replaces `range` (clamped to the text) by `text` as one undo step of its own: a run of
    // typing before it is closed, and typing after it starts a new step. With `select` the new
    // text is selected, otherwise the caret stands behind it. False when the view refused the
    // change (not editable, or its delegate said no); nothing changed then.
    bool replaceWithUndo(const QString &text, Range range, bool select = false);
    // The same, then `selection` (in the text after the change, clamped to it) is selected; undo
    // brings back the text and the selection of before.
    bool replaceWithUndo(const QString &text, Range range, Range selection);

    // The lines of the text: one more than its line terminators, so the empty line after a final
    // terminator counts and an empty text has one line. Every line count of the editor uses this.
    qint64 numberOfLines() const;
    // The 1-based line of the caret (the selection's start), between 1 and numberOfLines().
    qint64 currentLineNumber() const;
    // Selects the 1-based line `lineNumber`, terminator included, and scrolls it into view; a
    // number below 1 selects the first line, one beyond the last the last line.
    void selectLineNumber(qint64 lineNumber);

    // The characters whose glyphs meet the visible part of the view (laying that part out).
    Range visibleRange();

    // Characters and words of the selected ranges together; linear in the selection's length.
    SelectionCount selectionCount() const;
    // The same over `text`, for work on another thread with a snapshot taken on the main thread.
    static SelectionCount selectionCount(const TextSnapshot &text, const QList<Range> &ranges);

    // The text's words, then with "Include standard words" the dictionary's (capitalised too after
    // a capital), each word once.
    QStringList completionsForPartialWordRange(Range range, qint64 *index) override;

    bool validateMenuItem(MenuItem *item) override;

    // False until the view folds for the first time; only the folding code sets it.
    bool hasFoldedOnce() const noexcept { return m_hasFoldedOnce; }

protected:
    void setHasFoldedOnce(bool folded) noexcept { m_hasFoldedOnce = folded; }
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    // After a key that typed word characters, with "Suggest automatically" on: the list after the
    // delay, unless another key, a click or a move came first.
    void scheduleAutomaticCompletion(const QKeyEvent *event);

    bool m_hasFoldedOnce = false;
    quint64 m_typedKeys = 0; // keys so far; a pending suggestion belongs to the key it followed
};

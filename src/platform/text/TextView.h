#pragma once

#include "platform/core/Range.h"
#include "platform/text/ClickCounter.h"
#include "platform/text/EventRecord.h"
#include "platform/text/FindIndicator.h"
#include "platform/text/ScrollView.h"
#include "platform/text/SelectionAffinity.h"
#include "platform/text/TextChecking.h"
#include "platform/text/TextLayoutView.h"
#include "platform/text/TextSelection.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <QVector>
#include <memory>
#include <vector>

class CompletionPopup;
class LayoutManager;
class QMenu;
class TextContainer;
class TextStorageBase;
class TextViewDelegate;
class UndoManager;
class TextSnapshot;

// An editable, selectable view of a text storage, drawn through a layout manager. Editing goes
// through action methods with the platform's names (slots taking the sender, so the responder
// chain finds them and a subclass overrides them); every change of the selection goes through
// setSelectedRanges(ranges, affinity, stillSelecting). Coordinates: "document" points are the
// view's own (its virtual frame), container points are those minus textContainerOrigin().
// Nothing here costs in proportion to the document per keystroke: edits are rope edits, and only
// the visible part is laid out and drawn. Main thread only.
class TextView : public ScrollView, public TextLayoutView {
    Q_OBJECT
public:
    static const QString didChangeNotification;
    static const QString didChangeSelectionNotification;
    // userInfo key of the selection notification: the selected range before the change.
    static const QString oldSelectedRangeKey;

    explicit TextView(QWidget *parent = nullptr);
    ~TextView() override;

    // The text system: the view's container belongs to its layout manager, which draws the text of
    // the storage it is attached to. A fresh view has a layout manager (its child, as should be any
    // that replaces it through the container) and a storage of its own.
    TextContainer *textContainer() const;
    LayoutManager *layoutManager() const;
    TextStorageBase *textStorage() const;

    // A contiguous copy of the text: made on request, never on a keystroke path.
    QString string() const;
    // Replaces the whole text (no undo, no delegate), caret at the start.
    void setString(const QString &text);
    // The same for a text of any size: the storage shares the snapshot's nodes.
    void setString(const TextSnapshot &text);

    // The document's undo manager, shared by all of its views; none turns undo off.
    UndoManager *undoManager() const;
    void setUndoManager(UndoManager *undoManager);

    // Held weakly: a delegate must be a QObject that implements TextViewDelegate.
    void setDelegate(QObject *delegate);
    TextViewDelegate *delegate() const;

    bool isEditable() const noexcept { return m_editable; }
    void setEditable(bool editable) noexcept { m_editable = editable; }

    // Selection. The plain setters keep the current affinity and are final.
    Range selectedRange() const { return m_selection.range(); }
    const QList<Range> &selectedRanges() const { return m_selection.ranges(); }
    SelectionAffinity selectionAffinity() const { return m_selection.affinity(); }
    SelectionGranularity selectionGranularity() const noexcept { return m_granularity; }
    void setSelectedRange(Range range);
    void setSelectedRanges(const QList<Range> &ranges);
    // The one funnel for every change of the selection: keys, mouse and callers all end here.
    // Ranges are clamped and joined; with stillSelecting false the change is final and, when it
    // changed anything, the selection notification is posted.
    virtual void setSelectedRanges(const QList<Range> &ranges, SelectionAffinity affinity,
                                   bool stillSelecting);
    // The mouse selection's granularity hook, asked on press, on each drag and on release.
    virtual Range selectionRangeForProposedRange(Range proposed, SelectionGranularity granularity);

    // The event being handled, or null between events.
    const EventRecord *currentEvent() const {
        return m_currentEvent.type == EventRecord::none ? nullptr : &m_currentEvent;
    }

    // Appearance.
    QFont font() const;
    void setFont(const QFont &font);
    QColor textColor() const;
    void setTextColor(const QColor &color);
    QColor insertionPointColor() const { return m_insertionPointColor; }
    void setInsertionPointColor(const QColor &color);
    // The attributes drawn over selected text; only the background colour is used.
    QVariantMap selectedTextAttributes() const { return m_selectedTextAttributes; }
    void setSelectedTextAttributes(const QVariantMap &attributes);
    QSizeF textContainerInset() const { return m_textContainerInset; }
    void setTextContainerInset(QSizeF inset);
    // Where the container's origin lies in the view (document coordinates): the inset.
    QPointF textContainerOrigin() const override;
    QWidget *layoutViewWidget() override { return this; }
    // The attributes given to typed text; a subclass may filter them.
    virtual QVariantMap typingAttributes() const;
    virtual void setTypingAttributes(const QVariantMap &attributes);

    // The ranges a user change would replace (the selected ranges), empty when not editable.
    QList<Range> rangesForUserTextChange() const;
    Range rangeForUserTextChange() const;
    // Asked before every user change (replacements null for an attribute change); the delegate
    // may refuse. Each allowed change must be followed by didChangeText().
    virtual bool shouldChangeTextInRange(Range range, const QString *replacement);
    virtual bool shouldChangeTextInRanges(const QList<Range> &ranges, const QStringList *replacements);
    virtual void didChangeText();

    // Inserts text as typing does, replacing replacementRange (notFound: the selection). Typed
    // text (from keys and input methods) coalesces into one undo step; other calls are a step of
    // their own.
    virtual void insertText(const QString &text, Range replacementRange);

    void scrollRangeToVisible(Range range);
    void showFindIndicatorForRange(Range range);
    const FindIndicator &findIndicator() const { return m_findIndicator; }

    // Completion of the partial word before the caret (the complete: action). The list shows at
    // the caret while typing goes on: Up and Down choose, Return or Tab insert, Escape dismisses, a
    // typed word character narrows the list and any other key dismisses it and acts as usual.
    // The words offered for the partial word at range, best first, with the row first chosen in
    // index; here the words of the text near the caret, nearest first.
    virtual QStringList completionsForPartialWordRange(Range range, qint64 *index);
    // The partial word completion replaces: the word characters just before the caret, or an
    // empty range when there are none or the selection is not a caret.
    Range rangeForUserCompletion() const;
    // Replaces range by word as one undo step of its own; the caret follows the word.
    void insertCompletion(const QString &word, Range range);
    // The list while it is shown, else null.
    const CompletionPopup *completionPopup() const;
    // Asks for the words again for the partial word before the caret while the list is shown
    // (words that came in since); dismisses the list when none are left.
    void refreshCompletions();
    void dismissCompletions();

    bool isTextCheckingEnabled(TextChecking kind) const;
    void setTextCheckingEnabled(TextChecking kind, bool enabled);

    // The context menu with the standard items for a click at position (viewport coordinates); the
    // caller owns it.
    virtual QMenu *menuForEvent(const QPoint &position);
    // The name assistive tools read for the view.
    virtual QString accessibilityLabel() const;

    // Between the viewport's coordinates (those of mouse events) and the view's document coordinates.
    QPointF documentPointFromViewport(QPointF viewportPoint) const;
    QPointF viewportPointFromDocument(QPointF documentPoint) const;
    // Hit testing and geometry, in document coordinates.
    qint64 characterIndexForPoint(QPointF point) const;
    QRectF caretRectForIndex(qint64 index, SelectionAffinity affinity) const;
    // The laid-out line (its terminator included) that holds the character at index.
    Range lineFragmentRangeForIndex(qint64 index) const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // The action method for a selector ("moveLeft:"); false when the view has none.
    bool doCommandBySelector(const QByteArray &selector);

    // What a typed or pasted line break becomes: the terminator ending the text's first line when
    // that is CRLF or CR, else LF (also for a text of one line), so an edit keeps a file's line
    // endings. O(log n).
    QString lineEndingForInsertion() const;

public Q_SLOTS:
    virtual void insertNewline(QObject *sender = nullptr);
    virtual void insertTab(QObject *sender = nullptr);
    virtual void insertBacktab(QObject *sender = nullptr);

    virtual void moveLeft(QObject *sender = nullptr);
    virtual void moveRight(QObject *sender = nullptr);
    virtual void moveUp(QObject *sender = nullptr);
    virtual void moveDown(QObject *sender = nullptr);
    virtual void moveWordLeft(QObject *sender = nullptr);
    virtual void moveWordRight(QObject *sender = nullptr);
    virtual void moveToBeginningOfLine(QObject *sender = nullptr);
    virtual void moveToEndOfLine(QObject *sender = nullptr);
    virtual void moveToBeginningOfParagraph(QObject *sender = nullptr);
    virtual void moveToEndOfParagraph(QObject *sender = nullptr);
    virtual void moveToBeginningOfDocument(QObject *sender = nullptr);
    virtual void moveToEndOfDocument(QObject *sender = nullptr);
    virtual void pageUp(QObject *sender = nullptr);
    virtual void pageDown(QObject *sender = nullptr);
    virtual void moveLeftAndModifySelection(QObject *sender = nullptr);
    virtual void moveRightAndModifySelection(QObject *sender = nullptr);
    virtual void moveUpAndModifySelection(QObject *sender = nullptr);
    virtual void moveDownAndModifySelection(QObject *sender = nullptr);
    virtual void moveWordLeftAndModifySelection(QObject *sender = nullptr);
    virtual void moveWordRightAndModifySelection(QObject *sender = nullptr);
    virtual void moveToBeginningOfLineAndModifySelection(QObject *sender = nullptr);
    virtual void moveToEndOfLineAndModifySelection(QObject *sender = nullptr);
    virtual void moveToBeginningOfParagraphAndModifySelection(QObject *sender = nullptr);
    virtual void moveToEndOfParagraphAndModifySelection(QObject *sender = nullptr);
    virtual void moveToBeginningOfDocumentAndModifySelection(QObject *sender = nullptr);
    virtual void moveToEndOfDocumentAndModifySelection(QObject *sender = nullptr);
    virtual void pageUpAndModifySelection(QObject *sender = nullptr);
    virtual void pageDownAndModifySelection(QObject *sender = nullptr);

    virtual void deleteBackward(QObject *sender = nullptr);
    virtual void deleteForward(QObject *sender = nullptr);
    virtual void deleteWordBackward(QObject *sender = nullptr);
    virtual void deleteWordForward(QObject *sender = nullptr);
    virtual void selectAll(QObject *sender = nullptr);
    virtual void cut(QObject *sender = nullptr);
    virtual void copy(QObject *sender = nullptr);
    virtual void paste(QObject *sender = nullptr);
    virtual void transpose(QObject *sender = nullptr);
    virtual void undo(QObject *sender = nullptr);
    virtual void redo(QObject *sender = nullptr);
    // Shows the completions of the partial word before the caret; nothing when there are none.
    virtual void complete(QObject *sender = nullptr);

    virtual void toggleAutomaticDashSubstitution(QObject *sender = nullptr);
    virtual void toggleAutomaticDataDetection(QObject *sender = nullptr);
    virtual void toggleAutomaticLinkDetection(QObject *sender = nullptr);
    virtual void toggleAutomaticQuoteSubstitution(QObject *sender = nullptr);
    virtual void toggleAutomaticSpellingCorrection(QObject *sender = nullptr);
    virtual void toggleAutomaticTextReplacement(QObject *sender = nullptr);
    virtual void toggleContinuousSpellChecking(QObject *sender = nullptr);
    virtual void toggleGrammarChecking(QObject *sender = nullptr);
    virtual void toggleSmartInsertDelete(QObject *sender = nullptr);

Q_SIGNALS:
    void textDidChange();
    void selectionDidChange(Range oldSelectedRange);

protected:
    // The last drawing step, after the insertion point, in document coordinates.
    virtual void drawRect(QPainter *painter, const QRectF &dirtyRect);

    // One undoable change made by code, already allowed by shouldChangeTextInRange: range becomes
    // text, then the selection is `selection`. It ends the typing run, so neither the typing before
    // nor the typing after joins the step; undo restores the text and the selection from before,
    // through another view of the storage when this one has gone.
    void replaceCharactersWithUndo(Range range, const QString &text, Range selection);

    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // Qt delivers the second press of a multiple click only as a double-click event: it is a press.
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void visibleRectDidChange() override;
    // The click count the press would get, before the view records it.
    int clickCountForPress(const QMouseEvent *event) const;

private:
    // One replacement of an edit: range in the text before it, and the text put there.
    struct Replacement {
        Range range;
        QString text;
    };
    enum class EditKind { typing, deleting, other };

    bool replaceRanges(const QList<Range> &ranges, QStringList strings, EditKind kind);
    std::vector<Replacement> applyReplacements(const std::vector<Replacement> &replacements);
    void announceReplacements(const std::vector<Replacement> &inverse);
    void registerUndo(std::vector<Replacement> inverse, bool typed);
    bool coalesceTyping(const std::vector<Replacement> &inverse, const std::vector<Replacement> &done);
    void performUndoStep(const std::shared_ptr<std::vector<Replacement>> &step);
    static TextView *viewOfStorage(TextStorageBase *storage);

    enum class Motion {
        characterBackward,
        characterForward,
        wordBackward,
        wordForward,
        lineStart,
        lineEnd,
        paragraphStart,
        paragraphEnd,
        documentStart,
        documentEnd,
        lineUp,
        lineDown,
        pageUp,
        pageDown,
    };
    static bool isBackward(Motion motion);
    void moveBy(Motion motion, bool modify);
    qint64 targetOf(Motion motion, qint64 from);
    void deleteBy(Motion motion);
    qint64 characterStep(qint64 index, bool forward) const;
    qint64 verticalTarget(qint64 index, qreal distance);
    Range lineFragmentRangeForCaret(qint64 index) const;

    // The keys the shown completion list takes; false for the keys the view handles as usual.
    bool handleCompletionKey(QKeyEvent *event);
    void showCompletions(Range partial, const QStringList &words);
    // After a typed word character: the list narrowed to the longer partial word.
    void narrowCompletions();
    // Replaces range by word as one undo step of its own, when the view may change it.
    bool replaceWordWithUndo(Range range, const QString &word);
    // The misspelled word holding or touching index while spelling is checked, else an empty range.
    Range misspelledWordAt(qint64 index) const;
    // The misspelled word that typing `typed` at `at` ends, for automatic correction; else empty.
    Range misspelledWordEndingAt(qint64 at, const QString &typed) const;
    // What a paste or a cut changes with "smart insert and delete" on (else what was asked).
    QString smartInsertion(const QString &text, Range range) const;
    Range smartDeletion(Range range) const;
    // A misspelled word's guesses, "Ignore Spelling" and "Learn Spelling", for a click at position.
    void addSpellingItems(QMenu *menu, const QPoint &position);

    void toggleTextChecking(TextChecking kind);
    void connectLayoutManager();
    void followEditOfAnotherView();
    void updateDocumentSize();
    void updateCaretBlink();
    void invalidateRanges(const QList<Range> &ranges);
    void fillRanges(QPainter *painter, const QList<Range> &ranges, Range visible, const QColor &color);
    void drawSpelling(QPainter *painter, Range visible);
    void drawMarkedText(QPainter *painter);
    QVector<QRectF> rectsForRange(Range range) const;
    void mouseSelect(EventRecord::Type type, QMouseEvent *event);

    std::unique_ptr<TextStorageBase> m_ownStorage;
    QPointer<LayoutManager> m_connectedManager; // the manager whose signals the view follows
    QPointer<TextStorageBase> m_connectedStorage;
    bool m_applyingEdit = false; // this view's own edit, whose selection it sets itself
    QPointer<UndoManager> m_undoManager;
    QPointer<QObject> m_delegateObject;
    TextViewDelegate *m_delegate = nullptr;

    TextSelection m_selection;
    Range m_lastPostedRange;
    bool m_selectionPending = false;
    SelectionGranularity m_granularity = SelectionGranularity::character;
    qint64 m_anchor = 0;      // the fixed end of a selection being extended
    qreal m_goalX = -1;       // the x that vertical moves keep, -1 when unset
    bool m_keepGoalX = false; // set by vertical moves so the funnel does not forget the goal
    Range m_mouseAnchor;      // what the press of the current mouse selection selected
    qint64 m_mouseDownIndex = 0;
    Range m_mouseProposed;

    EventRecord m_currentEvent;
    ClickCounter m_clicks;
    bool m_typing = false;             // inside a key or input-method event
    bool m_selectingAfterEdit = false; // the caret placed by an edit, which keeps its typing run

    // The run of typing being coalesced: the step's replacements, shared with its undo action.
    std::weak_ptr<std::vector<Replacement>> m_typingStep;

    QString m_markedText;
    int m_markedCursor = 0;

    bool m_editable = true;
    QColor m_insertionPointColor = Qt::black;
    QVariantMap m_selectedTextAttributes;
    QVariantMap m_typingAttributes;
    QSizeF m_textContainerInset;
    bool m_checking[9] = {};
    Range m_paintedRange{0, Range::notFound}; // the glyphs of the last paint; all until then
    QRectF m_paintedCaret;                    // in document coordinates
    bool m_updatingSize = false;

    CompletionPopup *m_completionPopup = nullptr; // a child window, made on first use
    Range m_completionRange;                      // the partial word the list was made for
    QStringList m_completions;                    // every word offered for it

    QTimer m_blinkTimer;
    bool m_caretVisible = true;
    FindIndicator m_findIndicator;
};

#pragma once

#include "platform/core/Range.h"

#include <QAccessibleWidget>

class TextView;

// What assistive technology reads of a text view: its text by character, word, sentence, line and
// paragraph, the caret and the selections, where a character is on screen and which one lies under
// a point, and edits made through the editable-text interface (as typing). Every answer reads only
// the piece of text it returns, or a bounded window of it around the offset, so a huge document
// costs what a short one does. Offsets are the view's UTF-16 indices.
class TextViewAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
public:
    explicit TextViewAccessible(TextView *view);

    // The accessibility factory that gives every text view this interface; installed by the view.
    static QAccessibleInterface *create(const QString &className, QObject *object);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

    // Text longer than this is not handed out in one piece (a QString holds at most 2^30 units).
    static constexpr int maximumTextLength = 1 << 24;
    // How far around an offset words and sentences are looked for.
    static constexpr int boundaryWindow = 4096;

private:
    TextView *view() const;
    QString piece(qint64 start, qint64 end, int *startOffset, int *endOffset) const;
    // The range of the unit of `type` that holds offset.
    void unitAt(qint64 offset, QAccessible::TextBoundaryType type, qint64 *start, qint64 *end) const;
    void breakAround(qint64 offset, QAccessible::TextBoundaryType type, qint64 *start, qint64 *end) const;
    QList<Range> nonEmptySelections() const;
    void replace(qint64 start, qint64 end, const QString &text);
};

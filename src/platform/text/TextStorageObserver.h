#pragma once

#include "platform/core/Range.h"

#include <QPointer>

class TextStorageBase;

// What a text storage knows of a layout manager it feeds: it is told of every processed edit and
// owns the non-contiguous layout switch. The storage holds observers weakly; an observer leaves its
// storage when destroyed, and a storage clears textStorage() of its observers when it goes.
class TextStorageObserver {
public:
    TextStorageObserver() = default;
    TextStorageObserver(const TextStorageObserver &) = delete;
    TextStorageObserver &operator=(const TextStorageObserver &) = delete;
    virtual ~TextStorageObserver();

    // The storage this observer was added to, if it still exists; set by the storage's
    // addLayoutManager and removeLayoutManager.
    TextStorageBase *textStorage() const;
    void setTextStorage(TextStorageBase *storage);

    // Called at the end of each processed edit: editMask holds the edited flags of TextStorageBase,
    // newCharacterRange the edited characters after the edit, changeInLength the change of length,
    // invalidatedRange the characters whose layout is stale.
    virtual void processEditingForTextStorage(TextStorageBase *storage, int editMask, Range newCharacterRange,
                                              qint64 changeInLength, Range invalidatedRange) = 0;

    virtual bool allowsNonContiguousLayout() const = 0;
    virtual void setAllowsNonContiguousLayout(bool allows) = 0;

private:
    QPointer<TextStorageBase> m_textStorage;
};

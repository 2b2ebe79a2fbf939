#pragma once

#include "platform/core/Range.h"
#include "platform/text/AttributeDictionary.h"
#include "platform/text/AttributeRuns.h"
#include "platform/text/TextBuffer.h"

#include <QList>
#include <QObject>
#include <functional>

class TextStorageObserver;

// The text and attributes of a document, shared by the layout managers that show it, with the
// platform's editing protocol. Everything reads and writes through four virtual primitives
// (string, attributesAtIndex, replaceCharacters, setAttributes), so a subclass that overrides them
// changes what every reader sees. Each primitive reports its change with edited(); outside a
// beginEditing/endEditing group the change is processed at once, inside one when the group closes:
// fixAttributesInRange, then didProcessEditing, then each layout manager. Main thread only; use
// string() snapshots for other threads.
class TextStorageBase : public QObject {
    Q_OBJECT

public:
    // The flags of editedMask().
    enum EditedFlag { EditedAttributes = 1, EditedCharacters = 2 };

    explicit TextStorageBase(QObject *parent = nullptr);
    ~TextStorageBase() override;

    // The four primitives.
    virtual const TextBuffer &string() const;
    // The attributes at index and, when effectiveRange is given, the run that holds them (which
    // need not be the longest run with these attributes).
    virtual AttributeDictionary attributesAtIndex(qint64 index, Range *effectiveRange) const;
    virtual void replaceCharacters(Range range, QStringView string);
    // The same with a text of any size, whose nodes the storage shares instead of copying them.
    virtual void replaceCharactersWithSnapshot(Range range, const TextSnapshot &text);
    virtual void setAttributes(const AttributeDictionary &attributes, Range range);

    qint64 length() const { return string().length(); }

    // The value of one attribute at index (invalid when absent) and the run over which it holds.
    QVariant attribute(const QString &name, qint64 index, Range *effectiveRange) const;
    // As attribute(), with the longest run within inRange over which the value holds, found by
    // walking runs outward from index.
    QVariant attribute(const QString &name, qint64 index, Range *longestEffectiveRange, Range inRange) const;
    // Calls visit for consecutive runs of range over which the attribute's value holds (invalid where
    // absent); visit may set *stop to end the walk.
    void enumerateAttribute(
        const QString &name, Range range,
        const std::function<void(const QVariant &value, Range range, bool *stop)> &visit) const;

    void addAttribute(const QString &name, const QVariant &value, Range range);
    void addAttributes(const QVariantMap &attributes, Range range);
    void removeAttribute(const QString &name, Range range);

    // Editing groups nest; the outermost endEditing processes what was edited inside.
    void beginEditing();
    void endEditing();
    // Records a change: mask of EditedFlag, the range before the change, and the change in length.
    void edited(int mask, Range range, qint64 changeInLength);
    // What the edit being processed changed: valid while it is processed (fixAttributesInRange,
    // didProcessEditing and the layout managers' hook).
    int editedMask() const noexcept { return m_editedMask; }
    Range editedRange() const noexcept { return m_editedRange; }
    qint64 changeInLength() const noexcept { return m_changeInLength; }

    // Layout managers: held weakly, told of every processed edit in the order they were added.
    void addLayoutManager(TextStorageObserver *layoutManager);
    void removeLayoutManager(TextStorageObserver *layoutManager);
    const QList<TextStorageObserver *> &layoutManagers() const noexcept { return m_layoutManagers; }

    // The word at index for a double click (ICU word boundaries; spaces and punctuation form their
    // own ranges); at or beyond the end, the last one.
    virtual Range doubleClickAtIndex(qint64 index) const;
    // Where moving by one word from index lands: the end of the next word going forward, the start
    // of the previous one going backward.
    virtual qint64 nextWordFromIndex(qint64 index, bool forward) const;

    // Aborts when the text, its attribute runs or the editing state disagree; for tests.
    void checkInvariants() const;

    // Fixes attributes that the last edit left inconsistent. Changes made here join the edit being
    // processed and do not start another one. Fonts fall back per glyph run at layout and paragraph
    // styles are read from a paragraph's first character, so this base has nothing to fix.
    virtual void fixAttributesInRange(Range range);

Q_SIGNALS:
    // After each processed edit, before the layout managers are told; editedMask(), editedRange()
    // and changeInLength() describe it.
    void didProcessEditing();

protected:
    // Runs the steps of a processed edit; an override must call this.
    virtual void processEditing();

    // Where the stored attributes live for a subclass that keeps them in another storage (which
    // must outlive this one); null for this storage's own runs.
    void setStoredAttributesStorage(const TextStorageBase *storage) noexcept {
        m_storedAttributesStorage = storage;
    }

private:
    // The attributes as stored, whatever view an override of attributesAtIndex presents; attribute
    // changes start from these, so a view's extras never end up stored.
    AttributeDictionary storedAttributesAtIndex(qint64 index, Range *effectiveRange) const;

    void changeAttributes(Range range,
                          const std::function<AttributeDictionary(const AttributeDictionary &)> &change);

    TextBuffer m_text;
    AttributeRuns m_runs;
    const TextStorageBase *m_storedAttributesStorage = nullptr;
    QList<TextStorageObserver *> m_layoutManagers;
    int m_editingDepth = 0;
    bool m_processing = false;
    int m_editedMask = 0;
    Range m_editedRange;
    qint64 m_changeInLength = 0;
};

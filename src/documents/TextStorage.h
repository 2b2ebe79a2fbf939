#pragma once

#include "documents/ObjCTextStorage.h"
#include "platform/text/TextAttachment.h"

// The storage of a document's text, shared by every view of the document. On top of the plain
// storage it offers the folding view (while lineFoldingEnabled is on, a fold's first character
// carries the placeholder attachment and is a run of its own, the rest of the fold one more run),
// trims a fold off the terminator that ends the fixed paragraphs, and moves and selects words that
// stop at periods.
class TextStorage : public ObjCTextStorage {
    Q_OBJECT

public:
    explicit TextStorage(QObject *parent = nullptr);

    // Scoped flag: on only around paragraph layout, drawing and the placeholder's hit test.
    bool lineFoldingEnabled() const noexcept { return m_lineFoldingEnabled; }
    void setLineFoldingEnabled(bool enabled) noexcept { m_lineFoldingEnabled = enabled; }

    // Process-wide: true until the first fold anywhere (the text view's class property
    // ignoreFoldingAttributes reads and writes this); while true no storage has a folding view.
    static bool ignoreFoldingAttributes() noexcept;
    static void setIgnoreFoldingAttributes(bool ignore) noexcept;

    // The one fold placeholder of the process, made on first use.
    static const TextAttachment &attachment();

    AttributeDictionary attributesAtIndex(qint64 index, Range *effectiveRange) const override;
    void fixAttributesInRange(Range range) override;
    Range doubleClickAtIndex(qint64 index) const override;
    qint64 nextWordFromIndex(qint64 index, bool forward) const override;

    // True without layout managers, else the first layout manager's setting.
    bool shouldAllowNonContiguousLayout() const;
    // Folds need contiguous layout: every layout manager of the storage stops laying out in pieces.
    void turnOffNonContiguousLayout();

private:
    bool m_lineFoldingEnabled = false;
};

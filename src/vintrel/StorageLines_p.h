#pragma once

#include "vintrel/LineProvider.h"

#include <QPointer>

class TextStorageBase;

// The paragraphs of a text storage as the colouring engine reads them: the lines of its rope, as
// the layout manager counts them, so a paragraph index means the same to both. Each read is
// O(log n) plus the paragraph's length. A storage that is gone reads as one empty paragraph.
class StorageLines final : public LineProvider {
public:
    TextStorageBase *storage() const;
    void setStorage(TextStorageBase *storage);

    int paragraphCount() const override;
    // Empty for an index outside the text.
    QString paragraphText(int index) const override;

    // Where a paragraph starts; the text's length for one past the last.
    qint64 paragraphStart(int index) const;
    // The paragraph holding the character at offset (the text's length gives the last one).
    int paragraphForOffset(qint64 offset) const;

private:
    QPointer<TextStorageBase> m_storage;
};

#pragma once

#include "vintrel/LineProvider.h"

#include <QPointer>

class TextStorageBase;

// The paragraphs of a text storage as the colouring engine reads them: the lines of its rope, as
// the layout manager counts them, so a paragraph index means the same to both. The colouring walks
// paragraphs in order, so the last one found is kept while the text stands: the next one starts
// where it ends and costs only its own length, any other O(log n) plus its length. A storage that
// is gone reads as one empty paragraph. Main thread.
class StorageLines final : public LineProvider {
public:
    TextStorageBase *storage() const;
    void setStorage(TextStorageBase *storage);

    int paragraphCount() const override;
    // Empty for an index outside the text.
    QString paragraphText(int index) const override;
    std::shared_ptr<const LineSnapshot> snapshot() const override;

    // Where a paragraph starts; the text's length for one past the last.
    qint64 paragraphStart(int index) const;
    // The paragraph holding the character at offset (the text's length gives the last one).
    int paragraphForOffset(qint64 offset) const;

private:
    struct Found {
        quint64 version = 0; // of the text it was found in; 0 is no buffer's version
        int index = -1;
        qint64 start = 0;
        qint64 contentsEnd = 0;
        qint64 end = 0;
    };
    // index must be inside the text.
    const Found &find(int index) const;

    QPointer<TextStorageBase> m_storage;
    mutable Found m_found;
};

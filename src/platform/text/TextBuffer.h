#pragma once

#include "platform/text/TextSnapshot.h"

// The editable text of a document: a balanced rope of UTF-16 chunks. Edits cost O(log n) and copy
// at most a few chunks; snapshot() is O(1) and is not affected by later edits.
class TextBuffer : public TextSnapshot {
public:
    TextBuffer() = default;
    explicit TextBuffer(QStringView text);

    TextSnapshot snapshot() const noexcept { return *this; }

    void replace(Range range, QStringView text);
    // Puts another text's nodes in place of range, sharing them: O(log n) for a text of any size.
    void replaceWithSnapshot(Range range, const TextSnapshot &text);
    void insert(qint64 offset, QStringView text) { replace(Range(offset, 0), text); }
    void remove(Range range) { replace(range, {}); }
    // Appends a piece; readers that decode a file in pieces build the text this way.
    void append(QStringView text);

    // A new value after every edit, never shared by buffers that were built apart: a reader may keep
    // offsets it found in this buffer for as long as the version stands.
    quint64 version() const noexcept { return m_version; }

private:
    static quint64 nextVersion() noexcept;

    quint64 m_version = nextVersion();
};

/*
 * Answers index and offset questions from the storage's rope. Text and start lookups share find
 * and its one-entry cache; find checks neither storage nor index, so its callers must do both
 * first.
 */
#include "platform/text/TextStorageBase.h"
#include "vintrel/RopeLines_p.h"
#include "vintrel/StorageLines_p.h"

#include <algorithm>
#include <climits>

TextStorageBase *StorageLines::storage() const {
    return m_storage;
}

void StorageLines::setStorage(TextStorageBase *storage) {
    m_storage = storage;
    // Back to version 0, which matches no text, so the next find looks its paragraph up afresh.
    m_found = Found();
}

int StorageLines::paragraphCount() const {
    if (!m_storage)
        return 1;
    return int(std::min<qint64>(m_storage->string().lineCount(), INT_MAX));
}

const StorageLines::Found &StorageLines::find(int index) const {
    const TextBuffer &text = m_storage->string();
    const bool current = m_found.version == text.version();
    if (current && m_found.index == index)
        return m_found;
    // With paragraph 4 cached, 5 starts at its end, while 3 or 6 needs a lookup by index. The
    // version test also keeps the initial index of -1 from passing as the predecessor of paragraph
    // 0.
    const qint64 start = current && m_found.index == index - 1 ? m_found.end : text.offsetForLineIndex(index);
    const RopeLines::Paragraph paragraph = RopeLines::paragraphFrom(text, start);
    m_found = {text.version(), index, start, paragraph.contentsEnd, paragraph.end};
    return m_found;
}

QString StorageLines::paragraphText(int index) const {
    if (!m_storage || index < 0 || index >= paragraphCount())
        return QString();
    const Found &found = find(index);
    return m_storage->string().substring(Range(found.start, found.contentsEnd - found.start));
}

std::shared_ptr<const LineSnapshot> StorageLines::snapshot() const {
    if (!m_storage)
        return nullptr;
    return std::make_shared<RopeLines>(m_storage->string().snapshot());
}

qint64 StorageLines::paragraphStart(int index) const {
    if (!m_storage || index <= 0)
        return 0;
    // Must precede find; it lets callers ask for index + 1 to get the last paragraph's end.
    if (index >= paragraphCount())
        return m_storage->length();
    return find(index).start;
}

int StorageLines::paragraphForOffset(qint64 offset) const {
    if (!m_storage)
        return 0;
    const TextSnapshot &text = m_storage->string();
    return int(text.lineIndexForOffset(std::clamp<qint64>(offset, 0, text.length())));
}

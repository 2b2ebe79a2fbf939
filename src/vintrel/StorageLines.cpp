#include "platform/text/TextStorageBase.h"
#include "vintrel/StorageLines_p.h"

#include <algorithm>
#include <climits>

TextStorageBase *StorageLines::storage() const {
    return m_storage;
}

void StorageLines::setStorage(TextStorageBase *storage) {
    m_storage = storage;
}

int StorageLines::paragraphCount() const {
    if (!m_storage)
        return 1;
    return int(std::min<qint64>(m_storage->string().lineCount(), INT_MAX));
}

QString StorageLines::paragraphText(int index) const {
    if (!m_storage || index < 0 || index >= paragraphCount())
        return QString();
    const TextSnapshot &text = m_storage->string();
    qint64 start = 0;
    qint64 end = 0;
    qint64 contentsEnd = 0;
    text.getLineStart(&start, &end, &contentsEnd, Range(text.offsetForLineIndex(index), 0));
    return text.substring(Range(start, contentsEnd - start));
}

qint64 StorageLines::paragraphStart(int index) const {
    return m_storage ? m_storage->string().offsetForLineIndex(index) : 0;
}

int StorageLines::paragraphForOffset(qint64 offset) const {
    if (!m_storage)
        return 0;
    const TextSnapshot &text = m_storage->string();
    return int(text.lineIndexForOffset(std::clamp<qint64>(offset, 0, text.length())));
}

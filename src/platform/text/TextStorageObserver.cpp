/*
 * Holds the link from an observer to its text storage as a guarded pointer, so the destructor
 * unregisters only from a storage that still exists.
 */
#include "platform/text/TextStorageObserver.h"

#include "platform/text/TextStorageBase.h"

TextStorageObserver::~TextStorageObserver() {
    if (m_textStorage)
        m_textStorage->removeLayoutManager(this);
}

TextStorageBase *TextStorageObserver::textStorage() const {
    return m_textStorage.data();
}

void TextStorageObserver::setTextStorage(TextStorageBase *storage) {
    m_textStorage = storage;
}

#pragma once

#include "platform/text/TextStorageBase.h"

// Groups the edits of a scope into one processed edit: beginEditing now, endEditing on every way out.
class TextEditingGuard {
public:
    explicit TextEditingGuard(TextStorageBase &storage)
        : m_storage(storage) {
        m_storage.beginEditing();
    }
    ~TextEditingGuard() { m_storage.endEditing(); }
    TextEditingGuard(const TextEditingGuard &) = delete;
    TextEditingGuard &operator=(const TextEditingGuard &) = delete;

private:
    TextStorageBase &m_storage;
};

#pragma once

#include "platform/text/TextStorageBase.h"

#include <memory>

// A storage that keeps its characters and attributes in an inner platform storage and forwards the
// four primitives to it, reporting each change with edited(). The primitives open no editing group.
class ObjCTextStorage : public TextStorageBase {
    Q_OBJECT

public:
    explicit ObjCTextStorage(QObject *parent = nullptr);
    ~ObjCTextStorage() override;

    // The inner storage that holds the real text; nothing else edits it.
    TextStorageBase &attributedTextStorageString() const noexcept { return *m_attributedTextStorageString; }

    const TextBuffer &string() const override;
    AttributeDictionary attributesAtIndex(qint64 index, Range *effectiveRange) const override;
    void replaceCharacters(Range range, QStringView string) override;
    void replaceCharactersWithSnapshot(Range range, const TextSnapshot &text) override;
    void setAttributes(const AttributeDictionary &attributes, Range range) override;

private:
    std::unique_ptr<TextStorageBase> m_attributedTextStorageString;
};

/*
 * Wraps an owned inner storage: reads pass straight through, while each edit changes the inner
 * storage first and then calls edited() on the outer one. Ranges are clamped to the text before
 * either step, so the change made and the change reported agree.
 */
#include "documents/ObjCTextStorage.h"

ObjCTextStorage::ObjCTextStorage(QObject *parent)
    : TextStorageBase(parent)
    , m_attributedTextStorageString(std::make_unique<TextStorageBase>()) {
    setStoredAttributesStorage(m_attributedTextStorageString.get());
}

ObjCTextStorage::~ObjCTextStorage() = default;

const TextBuffer &ObjCTextStorage::string() const {
    return m_attributedTextStorageString->string();
}

AttributeDictionary ObjCTextStorage::attributesAtIndex(qint64 index, Range *effectiveRange) const {
    return m_attributedTextStorageString->attributesAtIndex(index, effectiveRange);
}

void ObjCTextStorage::replaceCharacters(Range range, QStringView string) {
    // Report what the inner storage changed: the range as it clamps it to the text.
    const qint64 start = std::clamp<qint64>(range.location, 0, length());
    // With 10 characters, a range at 8 of length 5 becomes 8 with length 2; putting "abc" there
    // reports a length change of +1.
    const Range replaced(start, std::clamp<qint64>(range.end(), start, length()) - start);
    m_attributedTextStorageString->replaceCharacters(replaced, string);
    edited(EditedCharacters, replaced, string.size() - replaced.length);
}

void ObjCTextStorage::replaceCharactersWithSnapshot(Range range, const TextSnapshot &text) {
    const qint64 start = std::clamp<qint64>(range.location, 0, length());
    const Range replaced(start, std::clamp<qint64>(range.end(), start, length()) - start);
    m_attributedTextStorageString->replaceCharactersWithSnapshot(replaced, text);
    edited(EditedCharacters, replaced, text.length() - replaced.length);
}

void ObjCTextStorage::setAttributes(const AttributeDictionary &attributes, Range range) {
    const Range clamped = range.intersection(Range(0, length()));
    // A range wholly outside the text ends here, so edited() is not called for it.
    if (clamped.length == 0)
        return;
    m_attributedTextStorageString->setAttributes(attributes, clamped);
    edited(EditedAttributes, clamped, 0);
}

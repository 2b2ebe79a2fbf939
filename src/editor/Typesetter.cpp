/*
 * Both overrides defer to the platform typesetter and add folding behaviour only while the
 * storage's static ignore switch is off; with that switch on, the text is laid out unfolded.
 */
#include "editor/Typesetter.h"

#include "documents/TextStorage.h"
#include "pavisk/Const.h"

namespace Editor {

ControlCharacterAction Typesetter::actionForControlCharacterAtIndex(qint64 characterIndex) {
    TextStorageBase *storage = attributedString();
    if (!TextStorage::ignoreFoldingAttributes() && storage &&
        storage->attribute(Const::textFoldingAttributeName, characterIndex, nullptr).isValid())
        return ControlCharacterAction::zeroAdvancement;
    return ::Typesetter::actionForControlCharacterAtIndex(characterIndex);
}

void Typesetter::layoutParagraphAtPoint(QPointF *lineFragmentOrigin) {
    auto *storage = dynamic_cast<TextStorage *>(attributedString());
    if (TextStorage::ignoreFoldingAttributes() || !storage) {
        ::Typesetter::layoutParagraphAtPoint(lineFragmentOrigin);
        return;
    }
    // Folding is on just for the base call, so whatever reads the storage after this paragraph is
    // laid out finds the flag off again.
    storage->setLineFoldingEnabled(true);
    ::Typesetter::layoutParagraphAtPoint(lineFragmentOrigin);
    storage->setLineFoldingEnabled(false);
}

} // namespace Editor

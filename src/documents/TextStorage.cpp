/*
 * Adds line folding and period-aware word boundaries to the inherited text storage. With folding
 * in force, attribute lookups present a fold's first unit as an attachment, and attribute fixing
 * keeps the closing line ending out of the fold. A switch shared by all storages, which starts out
 * ignoring folds, governs both; lookups also need this storage's own folding flag. Double-clicks
 * and word movement start from the inherited result and then look for a period inside it.
 */
#include "documents/TextStorage.h"

#include "pavisk/Const.h"
#include "platform/text/AttributeName.h"
#include "platform/text/TextStorageObserver.h"

namespace {
bool s_ignoreFoldingAttributes = true;
} // namespace

TextStorage::TextStorage(QObject *parent)
    : ObjCTextStorage(parent) {}

bool TextStorage::ignoreFoldingAttributes() noexcept {
    return s_ignoreFoldingAttributes;
}

void TextStorage::setIgnoreFoldingAttributes(bool ignore) noexcept {
    s_ignoreFoldingAttributes = ignore;
}

// Built on the first call and shared from then on by the placeholders of all folds.
const TextAttachment &TextStorage::attachment() {
    static const TextAttachment shared = [] {
        auto cell = std::make_unique<AttachmentCell>();
        cell->setHorizontalInset(4.0);
        cell->setMaxWidth(20.0);
        cell->setBackgroundColor(QColor::fromRgbF(1.0, 0.84, 0.23, 1.0));
        return TextAttachment(std::move(cell));
    }();
    return shared;
}

AttributeDictionary TextStorage::attributesAtIndex(qint64 index, Range *effectiveRange) const {
    AttributeDictionary attributes = ObjCTextStorage::attributesAtIndex(index, effectiveRange);
    if (s_ignoreFoldingAttributes || !m_lineFoldingEnabled ||
        !attributes.contains(Const::textFoldingAttributeName))
        return attributes;
    // Searched over the whole text, because the range from the inherited lookup can end where some
    // other attribute changes, and the test below needs the fold's true start.
    Range fold;
    attributedTextStorageString().attribute(Const::textFoldingAttributeName, index, &fold,
                                            Range(0, length()));
    // A fold at 10 of length 5 reports the attachment for index 10 with range (10, 1), while 11 to
    // 14 report (11, 4) without it. The two ranges must not merge, or the attachment would seem to
    // cover the whole fold.
    if (index == fold.location) {
        attributes = attributes.adding(AttributeName::attachment, QVariant::fromValue(attachment()));
        if (effectiveRange)
            *effectiveRange = Range(index, 1);
    } else if (effectiveRange) {
        *effectiveRange = Range(fold.location + 1, fold.length - 1);
    }
    return attributes;
}

void TextStorage::fixAttributesInRange(Range range) {
    ObjCTextStorage::fixAttributesInRange(range);
    if (s_ignoreFoldingAttributes)
        return;
    enumerateAttribute(Const::textFoldingAttributeName, range, [&](const QVariant &value, Range run, bool *) {
        if (!value.isValid() || run.length < 2)
            return;
        qint64 end = 0;
        qint64 contentsEnd = 0;
        // The bounds are those of the whole fixed range, not of the run. For "abc\n" fixed as (0,
        // 4), end is 4 and contentsEnd 3, so unit 3 leaves the fold; a last line without a
        // terminator has both equal and keeps its fold.
        string().getParagraphStart(nullptr, &end, &contentsEnd, range);
        // The fixed paragraphs end with a terminator: it leaves the fold, so that the next line
        // still starts on a line of its own after the placeholder.
        if (range.end() == end && contentsEnd < end)
            removeAttribute(Const::textFoldingAttributeName, Range(contentsEnd, end - contentsEnd));
    });
}

Range TextStorage::doubleClickAtIndex(qint64 index) const {
    const Range word = ObjCTextStorage::doubleClickAtIndex(index);
    if (index < 0 || index >= length())
        return word;
    if (string().unitAt(index) == Const::UniChar::period)
        return Range(index, 1);
    // The inherited word may not hold the index (then the windows below would be negative).
    if (!word.contains(index))
        return word;
    // In "foo.bar.baz" with an inherited word of (0, 11) and index 5, the period at 3 moves the
    // start to 4 and the one at 7 cuts the length to 3, leaving "bar".
    Range selection = word;
    const qint64 before =
        string().lastIndexOf(Const::UniChar::period, Range(word.location, index - word.location));
    if (before != Range::notFound)
        selection = Range(before + 1, word.end() - (before + 1));
    const qint64 after = string().indexOf(Const::UniChar::period, Range(index + 1, word.end() - index - 1));
    if (after != Range::notFound)
        selection.length = after - selection.location;
    return selection;
}

qint64 TextStorage::nextWordFromIndex(qint64 index, bool forward) const {
    const qint64 inherited = ObjCTextStorage::nextWordFromIndex(index, forward);
    const qint64 textLength = length();
    const TextBuffer &text = string();
    Range window;
    if (forward) {
        if (textLength == 0 || index < 0 || index >= textLength)
            return inherited;
        // A period at the index itself is left out of the window; otherwise the search would find
        // it again at once.
        if (text.unitAt(index) == Const::UniChar::period && index + 1 < textLength)
            window = Range(index + 1, inherited - index - 1);
        else
            window = Range(index, inherited - index);
    } else if (index >= 2) {
        if (index - 1 >= textLength)
            return inherited;
        // Likewise going backward: the window ends before the period that directly precedes the
        // index.
        if (text.unitAt(index - 1) == Const::UniChar::period) {
            const qint64 start = std::max<qint64>(inherited - 1, 0);
            window = Range(start, index - 1 - start);
        } else {
            window = Range(inherited, index - inherited);
        }
    } else {
        window = Range(inherited, index - inherited);
    }
    // An inherited result on the wrong side of the index leaves no window to search.
    if (window.length < 0)
        return inherited;
    // Forward stops just past a period and backward on it: in "foo.bar" with inherited ends 7 and
    // 0, moving from 0 gives 4 and moving back from 7 gives 3. A period that ends the text is
    // passed over in favour of the inherited result.
    if (forward) {
        const qint64 period = text.indexOf(Const::UniChar::period, window);
        return period != Range::notFound && period + 1 < textLength ? period + 1 : inherited;
    }
    const qint64 period = text.lastIndexOf(Const::UniChar::period, window);
    return period != Range::notFound ? period : inherited;
}

bool TextStorage::shouldAllowNonContiguousLayout() const {
    // The first layout manager speaks for all of them; with none attached the answer is yes.
    return layoutManagers().isEmpty() || layoutManagers().first()->allowsNonContiguousLayout();
}

void TextStorage::turnOffNonContiguousLayout() {
    for (TextStorageObserver *layoutManager : layoutManagers())
        layoutManager->setAllowsNonContiguousLayout(false);
}

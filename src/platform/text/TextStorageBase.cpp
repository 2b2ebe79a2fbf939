/*
 * Keeps a text and its attribute runs in step, gathers edits into one changed range, and tells
 * layout managers about it. The mutators change the text or the runs and then call edited(), which
 * merges the change into the pending mask, range and length; processEditing runs once no group is
 * open and clears that state at the end. Attribute changes made by name go through
 * changeAttributes, which rewrites stored runs piece by piece inside one group. Word selection and
 * word movement use an ICU iterator built for each call.
 */
#include "platform/text/TextStorageBase.h"

#include "platform/text/RopeNode.h"
#include "platform/text/TextEditingGuard.h"
#include "platform/text/TextStorageObserver.h"
#include "platform/text/TextUText.h"

#include <limits>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/ubrk.h>

namespace {

// ICU's iterators count in int32_t: they are given at most this many units of a text, and
// positions from here on are beyond them (past it their boundaries wrap and the cache spins).
constexpr qint64 icuLimit = std::numeric_limits<int32_t>::max();

// The part of a text ICU can iterate: all of it, or its first icuLimit units.
class IcuReach : public TextSnapshot {
public:
    // Deriving from TextSnapshot gives access to its protected constructor that takes a root. A
    // text within the limit shares its root as it is, and only a longer one is sliced.
    explicit IcuReach(const TextSnapshot &text)
        : TextSnapshot(text.length() > icuLimit ? RopeNode::slice(text.root(), 0, icuLimit) : text.root()) {}
};

// A word iterator over a snapshot of text (as far as ICU reaches), or null when ICU cannot make one.
std::unique_ptr<icu::BreakIterator> wordIterator(const TextSnapshot &text, icu::LocalUTextPointer &utext) {
    // ICU calls do nothing when status already holds a failure, so the single check after creation
    // also covers the opening of the UText. The caller owns utext, and both callers declare it
    // before the iterator so that it is destroyed after it.
    UErrorCode status = U_ZERO_ERROR;
    // The UText keeps its own snapshot of the reach.
    utext.adoptInstead(TextUText::open(nullptr, IcuReach(text), &status));
    // The root rules whatever the process locale: ICU's POSIX tailoring splits words at periods.
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !iterator)
        return {};
    iterator->setText(utext.getAlias(), status);
    return U_SUCCESS(status) ? std::move(iterator) : nullptr;
}

bool isWordSegment(const icu::BreakIterator &iterator) {
    // The rule status describes the segment that ends at the iterator's current boundary, so the
    // iterator must stand at the end of the segment in question. Values below UBRK_WORD_NONE_LIMIT
    // mark spaces, punctuation and the like.
    return iterator.getRuleStatus() >= UBRK_WORD_NONE_LIMIT;
}

} // namespace

TextStorageBase::TextStorageBase(QObject *parent)
    : QObject(parent) {}

TextStorageBase::~TextStorageBase() {
    // The layout managers are not owned here and may live on, so their pointers back to this
    // storage are cleared before it goes away.
    for (TextStorageObserver *layoutManager : std::as_const(m_layoutManagers))
        layoutManager->setTextStorage(nullptr);
}

const TextBuffer &TextStorageBase::string() const {
    return m_text;
}

AttributeDictionary TextStorageBase::attributesAtIndex(qint64 index, Range *effectiveRange) const {
    return m_runs.attributesAt(index, effectiveRange);
}

void TextStorageBase::replaceCharacters(Range range, QStringView string) {
    const qint64 start = std::clamp<qint64>(range.location, 0, m_text.length());
    const Range replaced(start, std::clamp<qint64>(range.end(), start, m_text.length()) - start);
    // Text and runs both take the same clamped range before edited() is called. Outside a group
    // edited() processes at once, and its listeners would otherwise read attributes for a text of
    // another length. Replacing 3 units with 5 reports the old range and a change of +2.
    m_text.replace(replaced, string);
    m_runs.replaceCharacters(replaced, string.size());
    edited(EditedCharacters, replaced, string.size() - replaced.length);
}

void TextStorageBase::replaceCharactersWithSnapshot(Range range, const TextSnapshot &text) {
    const qint64 start = std::clamp<qint64>(range.location, 0, m_text.length());
    const Range replaced(start, std::clamp<qint64>(range.end(), start, m_text.length()) - start);
    m_text.replaceWithSnapshot(replaced, text);
    m_runs.replaceCharacters(replaced, text.length());
    edited(EditedCharacters, replaced, text.length() - replaced.length);
}

void TextStorageBase::setAttributes(const AttributeDictionary &attributes, Range range) {
    const Range clamped = range.intersection(Range(0, m_text.length()));
    // A range with nothing inside the text returns without calling edited(), so no processing
    // starts and no layout manager is told.
    if (clamped.length == 0)
        return;
    m_runs.setAttributes(attributes, clamped);
    edited(EditedAttributes, clamped, 0);
}

AttributeDictionary TextStorageBase::storedAttributesAtIndex(qint64 index, Range *effectiveRange) const {
    return m_storedAttributesStorage
               ? m_storedAttributesStorage->storedAttributesAtIndex(index, effectiveRange)
               : m_runs.attributesAt(index, effectiveRange);
}

QVariant TextStorageBase::attribute(const QString &name, qint64 index, Range *effectiveRange) const {
    return attributesAtIndex(index, effectiveRange).value(name);
}

QVariant TextStorageBase::attribute(const QString &name, qint64 index, Range *longestEffectiveRange,
                                    Range inRange) const {
    Range run;
    const QVariant value = attributesAtIndex(index, &run).value(name);
    if (!longestEffectiveRange)
        return value;
    const Range within = inRange.intersection(Range(0, length()));
    // An index outside the limits still gets its value, but the range reported is empty.
    if (run.length == 0 || !within.contains(index)) {
        *longestEffectiveRange = Range(index, 0);
        return value;
    }
    qint64 start = std::max(run.location, within.location);
    qint64 end = std::min(run.end(), within.end());
    // Each step looks at the unit just outside the range found so far and takes in its whole run
    // when this one attribute matches, whatever the others are. If 0 to 4 is bold red and 4 to 9
    // bold blue, asking for the weight at 5 gives 0 to 9. Two absent values compare equal, so
    // stretches without the attribute join as well.
    while (start > within.location) {
        Range previous;
        if (attributesAtIndex(start - 1, &previous).value(name) != value)
            break;
        start = std::max(previous.location, within.location);
    }
    while (end < within.end()) {
        Range next;
        if (attributesAtIndex(end, &next).value(name) != value)
            break;
        end = std::min(next.end(), within.end());
    }
    *longestEffectiveRange = Range(start, end - start);
    return value;
}

void TextStorageBase::enumerateAttribute(
    const QString &name, Range range,
    const std::function<void(const QVariant &, Range, bool *)> &visit) const {
    const Range within = range.intersection(Range(0, length()));
    qint64 position = within.location;
    while (position < within.end()) {
        Range run;
        // The limit starts at position, so a run cannot reach back over units already visited, and
        // consecutive calls get ranges that do not overlap.
        const QVariant value = attribute(name, position, &run, Range(position, within.end() - position));
        bool stop = false;
        visit(value, run, &stop);
        if (stop)
            return;
        position = run.end();
    }
}

void TextStorageBase::changeAttributes(
    Range range, const std::function<AttributeDictionary(const AttributeDictionary &)> &change) {
    const Range within = range.intersection(Range(0, length()));
    if (within.length == 0)
        return;
    // The group joins the pieces into one edit, so layout managers are told once and not for each
    // run.
    const TextEditingGuard group(*this);
    qint64 position = within.location;
    while (position < within.end()) {
        Range run;
        const AttributeDictionary attributes = storedAttributesAtIndex(position, &run);
        // Stored runs are clipped to the requested range: for 2 to 8 over runs 0 to 4 and 4 to 10,
        // the pieces are 2 to 4 and 4 to 8. If the stored run does not overlap the range at all, a
        // single unit is taken so that the loop still moves forward.
        const Range piece =
            run.intersection(within).length > 0 ? run.intersection(within) : Range(position, 1);
        setAttributes(change(attributes), piece);
        position = piece.end();
    }
}

void TextStorageBase::addAttribute(const QString &name, const QVariant &value, Range range) {
    changeAttributes(range,
                     [&](const AttributeDictionary &attributes) { return attributes.adding(name, value); });
}

void TextStorageBase::addAttributes(const QVariantMap &added, Range range) {
    changeAttributes(range, [&](const AttributeDictionary &attributes) { return attributes.adding(added); });
}

void TextStorageBase::removeAttribute(const QString &name, Range range) {
    changeAttributes(range, [&](const AttributeDictionary &attributes) { return attributes.removing(name); });
}

void TextStorageBase::beginEditing() {
    ++m_editingDepth;
}

void TextStorageBase::endEditing() {
    Q_ASSERT_X(m_editingDepth > 0, "TextStorageBase::endEditing", "no editing group is open");
    // With assertions compiled out, an unmatched call returns here and the depth never goes
    // negative.
    if (m_editingDepth == 0)
        return;
    // A group that recorded no change closes silently. One that closes during processing starts no
    // second pass, because its changes have already been merged into the pending edit.
    if (--m_editingDepth == 0 && m_editedMask != 0 && !m_processing)
        processEditing();
}

void TextStorageBase::edited(int mask, Range range, qint64 changeInLength) {
    // range is in positions before this change, while changed covers the same place afterwards.
    // Inserting 3 units at 10 passes an empty range at 10 and gives 10 to 13.
    const Range changed(range.location, range.length + changeInLength);
    if (m_editedMask == 0) {
        m_editedRange = changed;
        m_changeInLength = changeInLength;
    } else {
        // Carry the range edited so far through this change, then add what this change touched.
        const auto carried = [&](qint64 position, bool isEnd) {
            if (position <= range.location)
                return position;
            if (position >= range.end())
                return position + changeInLength;
            return isEnd ? changed.end() : range.location;
        };
        // The earlier range is in positions from before this change, so its ends are moved first.
        // With 10 to 13 pending, replacing the unit at 0 with 3 units shifts it to 12 to 15;
        // joined with 0 to 3 this gives 0 to 15 and a total change of +5. An end that falls inside
        // the replaced units moves out to the edge of the new text, so nothing edited is lost.
        const qint64 start = carried(m_editedRange.location, false);
        m_editedRange = Range(start, carried(m_editedRange.end(), true) - start).united(changed);
        m_changeInLength += changeInLength;
    }
    m_editedMask |= mask;
    if (m_editingDepth == 0 && !m_processing)
        processEditing();
}

void TextStorageBase::processEditing() {
    // While this is set, edited() and endEditing() do not call back into this method. Changes made
    // by fixAttributesInRange still widen the pending range, and they are finished before the
    // signal goes out, so listeners see the corrected attributes.
    m_processing = true;
    fixAttributesInRange(m_editedRange);
    Q_EMIT didProcessEditing();
    // A layout manager may leave while it is told; the copy keeps the walk valid.
    const QList<TextStorageObserver *> layoutManagers = m_layoutManagers;
    for (TextStorageObserver *layoutManager : layoutManagers) {
        if (m_layoutManagers.contains(layoutManager))
            layoutManager->processEditingForTextStorage(this, m_editedMask, m_editedRange, m_changeInLength,
                                                        m_editedRange);
    }
    // This state is cleared only after the last layout manager, since the signal's receivers read
    // it through the accessors. A mask of 0 is also what makes edited() start a new range instead
    // of merging.
    m_editedMask = 0;
    m_editedRange = Range();
    m_changeInLength = 0;
    m_processing = false;
}

void TextStorageBase::fixAttributesInRange(Range) {}

void TextStorageBase::checkInvariants() const {
    m_text.checkInvariants();
    m_runs.checkInvariants();
    // Both are indexed by the same UTF-16 units, so every replacement must change the two lengths
    // equally.
    if (m_runs.length() != m_text.length())
        qFatal("TextStorageBase: %lld units but runs over %lld", m_text.length(), m_runs.length());
    if (m_editingDepth == 0 && !m_processing && m_editedMask != 0)
        qFatal("TextStorageBase: an edit was left unprocessed");
}

void TextStorageBase::addLayoutManager(TextStorageObserver *layoutManager) {
    if (!layoutManager || m_layoutManagers.contains(layoutManager))
        return;
    // A layout manager belongs to one storage at a time. It leaves the old one first because
    // removal sets its storage to null; done after the link below, that would wipe out the new
    // storage.
    if (TextStorageBase *previous = layoutManager->textStorage())
        previous->removeLayoutManager(layoutManager);
    m_layoutManagers.append(layoutManager);
    layoutManager->setTextStorage(this);
}

void TextStorageBase::removeLayoutManager(TextStorageObserver *layoutManager) {
    // The link is cleared only if the layout manager was in this list, so a call on the wrong
    // storage does not detach it from the one it belongs to.
    if (m_layoutManagers.removeAll(layoutManager) > 0)
        layoutManager->setTextStorage(nullptr);
}

Range TextStorageBase::doubleClickAtIndex(qint64 index) const {
    const qint64 textLength = length();
    if (textLength == 0)
        return Range(0, 0);
    icu::LocalUTextPointer utext;
    const std::unique_ptr<icu::BreakIterator> words = wordIterator(string(), utext);
    const qint64 at = std::clamp<qint64>(index, 0, textLength - 1);
    // Beyond the iterators' reach the click selects the one unit.
    if (!words || at >= icuLimit)
        return Range(at, 1);
    // following() gives the first boundary strictly after the unit and previous() the one before
    // that, which together enclose it. In "foo bar", index 5 gives 7 and 4, the word "bar"; index
    // 3 gives 4 and 3, just the space.
    const int32_t end = words->following(int32_t(at));
    const int32_t start = words->previous();
    if (end == icu::BreakIterator::DONE || start == icu::BreakIterator::DONE)
        return Range(at, 1);
    return Range(start, end - start);
}

qint64 TextStorageBase::nextWordFromIndex(qint64 index, bool forward) const {
    // Without an iterator the move goes to the end or the start of the text.
    const qint64 textLength = length();
    qint64 position = std::clamp<qint64>(index, 0, textLength);
    icu::LocalUTextPointer utext;
    const std::unique_ptr<icu::BreakIterator> words = wordIterator(string(), utext);
    if (!words)
        return forward ? textLength : 0;
    while (true) {
        // Beyond the iterators' reach the move stays where it is.
        if (position >= icuLimit)
            return position;
        if (forward) {
            // Segments that are not words are passed over. In "foo bar" from 3, the first boundary
            // is 4, which ends the space, so the search goes on from there and returns 7.
            const int32_t boundary = words->following(int32_t(position));
            if (boundary == icu::BreakIterator::DONE)
                return textLength;
            if (isWordSegment(*words))
                return boundary;
            position = boundary;
        } else {
            const int32_t boundary = words->preceding(int32_t(position));
            if (boundary == icu::BreakIterator::DONE)
                return 0;
            // preceding() stops at a segment's start, where the rule status describes the segment
            // before it. Stepping forward to the segment's end makes the status apply to the right
            // one, and the start kept in boundary is returned. In "foo bar" from 4, boundary 3
            // turns out to start the space, so the search goes on and returns 0.
            words->following(boundary);
            if (isWordSegment(*words))
                return boundary;
            position = boundary;
        }
    }
}

/*
 * Lays out the text of a storage into one container, on demand and piece by piece. Stored
 * paragraphs (lines of the text) are joined into displayed paragraphs where a terminator is hidden
 * or breaks no line, and long ones are split into segments laid out separately. A height index
 * holds an estimated or exact height for each stored paragraph, so positions are known before
 * everything is laid out. Queries first find the displayed paragraph, then its segment, then ask
 * that segment's layout. Edits and invalidations put estimates back, and a timer replaces them
 * with exact heights in short slices.
 */
#include "platform/text/LayoutManager.h"

#include "platform/core/LineTerminator.h"
#include "platform/text/AttachmentCell.h"
#include "platform/text/AttributeName.h"
#include "platform/text/DisplayedParagraph.h"
#include "platform/text/GlyphGenerator.h"
#include "platform/text/GlyphRunCollector.h"
#include "platform/text/ParagraphHeightIndex.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextLayoutView.h"
#include "platform/text/TextStorageBase.h"
#include "platform/text/Typesetter.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// Laid-out displayed paragraphs kept around the last one asked for; segments kept per paragraph.
constexpr std::size_t maximumCachedParagraphs = 2048;
// Long paragraphs would otherwise keep a layout for each segment scrolled past. A dropped layout
// is made again by ensureSegmentLayout when it is next needed.
constexpr std::size_t maximumSegmentLayouts = 64;
// How far back from a segment's nominal end a break opportunity is looked for.
constexpr qint64 segmentBreakSearch = 256;
// Background layout works in slices of this many milliseconds.
constexpr qint64 backgroundSliceMs = 4;

// An invalid colour stands for "not set": the drawing methods test isValid() to fall back from the
// temporary attributes to the stored ones.
QColor colorValue(const AttributeDictionary &attributes, const QString &name) {
    const QVariant value = attributes.value(name);
    return value.canConvert<QColor>() ? value.value<QColor>() : QColor();
}
} // namespace

LayoutManager::LayoutManager(QObject *parent)
    : QObject(parent)
    , m_typesetter(std::make_unique<Typesetter>())
    , m_glyphGenerator(std::make_unique<GlyphGenerator>())
    , m_heights(std::make_unique<ParagraphHeightIndex>()) {
    // One shot with no delay: a step runs when control returns to the event loop, and
    // backgroundLayoutStep starts the timer again while work is left. Starting a timer that is
    // already pending just restarts it, so a burst of edits leads to one step.
    m_backgroundTimer.setSingleShot(true);
    m_backgroundTimer.setInterval(0);
    connect(&m_backgroundTimer, &QTimer::timeout, this, [this] { backgroundLayoutStep(); });
}

// The container points back at this manager, so that pointer is cleared before the members are
// destroyed.
LayoutManager::~LayoutManager() {
    if (m_container)
        m_container->setLayoutManager(nullptr);
}

// MARK: storage, container, components

void LayoutManager::replaceTextStorage(TextStorageBase *storage) {
    // Moves the whole group of managers that share the old storage, not this one alone, so that
    // views of the same text stay on the same text.
    TextStorageBase *old = textStorage();
    if (old == storage)
        return;
    // A list of its own, because removeLayoutManager changes the storage's list while the loop
    // runs.
    QList<TextStorageObserver *> managers;
    if (old)
        managers = old->layoutManagers();
    // With no old storage, or one that does not list this manager, the manager still has to be
    // attached to the new one.
    if (!managers.contains(this))
        managers.push_back(this);
    for (TextStorageObserver *manager : managers) {
        if (old)
            old->removeLayoutManager(manager);
        if (storage)
            storage->addLayoutManager(manager);
        // Other kinds of observer may be in the list; only layout managers have a layout to start
        // over.
        if (auto *layoutManager = dynamic_cast<LayoutManager *>(manager))
            layoutManager->resetLayout();
    }
}

// Takes ownership. The old container is detached before the assignment destroys it, and the new
// one is attached before resetLayout reads its width and wrapping. Null is allowed: queries then
// return empty results until a container is set.
void LayoutManager::setTextContainer(std::unique_ptr<TextContainer> container) {
    if (m_container)
        m_container->setLayoutManager(nullptr);
    m_container = std::move(container);
    if (m_container)
        m_container->setLayoutManager(this);
    resetLayout();
}

// Hands ownership back to the caller, or null when there is no container. The reset comes after
// the move, so the estimates are rebuilt as for unwrapped text, one line a paragraph.
std::unique_ptr<TextContainer> LayoutManager::takeTextContainer() {
    if (m_container)
        m_container->setLayoutManager(nullptr);
    std::unique_ptr<TextContainer> container = std::move(m_container);
    resetLayout();
    return container;
}

TextLayoutView *LayoutManager::firstTextView() const {
    return m_container ? m_container->textView() : nullptr;
}

void LayoutManager::textContainerChangedGeometry(TextContainer *container) {
    if (container != m_container.get())
        return;
    // m_wrapsLines is the mode at the last reset and container->wrapsLines() the mode now. Both
    // must be unwrapped: a switch from wrapped to unwrapped leaves heights of several lines in the
    // index, which need the full reset below.
    if (!m_wrapsLines && !container->wrapsLines() && m_knownStorage == textStorage()) {
        // Unwrapped heights do not depend on the width: only the laid-out fragments go.
        m_paragraphs.clear();
        Q_EMIT layoutChanged();
        return;
    }
    resetLayout();
}

// Null brings back the standard typesetter, so m_typesetter can be used without a check.
void LayoutManager::setTypesetter(std::unique_ptr<Typesetter> typesetter) {
    m_typesetter = typesetter ? std::move(typesetter) : std::make_unique<Typesetter>();
    resetLayout();
}

// The generator decides which characters are hidden and so which paragraphs join; a change
// therefore drops the displayed paragraphs as well as their heights. Null brings back the standard
// one.
void LayoutManager::setGlyphGenerator(std::unique_ptr<GlyphGenerator> generator) {
    m_glyphGenerator = generator ? std::move(generator) : std::make_unique<GlyphGenerator>();
    resetLayout();
}

void LayoutManager::setAllowsNonContiguousLayout(bool allows) {
    m_allowsNonContiguousLayout = allows;
}

// nextEstimated gives the paragraph count when no estimate is left, so a smaller result means some
// height is still a guess.
bool LayoutManager::hasNonContiguousLayout() const {
    return m_allowsNonContiguousLayout && m_heights->nextEstimated(0) < m_heights->count();
}

// Stopping keeps m_backgroundNext, so enabling again goes on from where the work stopped.
void LayoutManager::setBackgroundLayoutEnabled(bool enabled) {
    m_backgroundLayoutEnabled = enabled;
    if (enabled)
        m_backgroundTimer.start();
    else
        m_backgroundTimer.stop();
}

// The application's font family at a fixed 12 pixels, whatever size the application font has.
QFont LayoutManager::defaultFont() {
    QFont font = QGuiApplication::font();
    font.setPixelSize(12);
    return font;
}

// An ascent of 11.2 and a descent of 3.1 add up to 14.3 and give a line of 15 pixels. Without the
// rounding each paragraph would shift the ones below it when its estimate became exact.
qreal LayoutManager::defaultLineHeightForFont(const QFont &font) {
    // QTextLine rounds a line's height up to whole pixels; estimates must match laid-out lines.
    const QFontMetricsF metrics(font);
    return std::ceil(metrics.ascent() + metrics.descent());
}

// MARK: stored paragraphs and estimates

qint64 LayoutManager::storedParagraphForCharacterIndex(qint64 characterIndex) const {
    // The index may equal the length (a caret at the end), which gives the last paragraph. There
    // must be a storage: callers check that first.
    const TextSnapshot &text = textStorage()->string();
    return text.lineIndexForOffset(std::clamp<qint64>(characterIndex, 0, text.length()));
}

qint64 LayoutManager::characterIndexForStoredParagraph(qint64 storedParagraph) const {
    return textStorage()->string().offsetForLineIndex(storedParagraph);
}

// With a line height of 15, characters 6 wide and 600 usable pixels, 250 characters need 1500 /
// 600 = 2.5 lines, rounded up to 3, so 45 pixels. An empty paragraph still gets one line.
qreal LayoutManager::estimatedHeight(qint64 length) const {
    if (!m_container || !m_container->wrapsLines())
        return m_lineHeight;
    // At least 1, so that padding wider than the container cannot lead to a division by zero or a
    // negative height.
    const qreal width =
        std::max<qreal>(m_container->size().width() - 2 * m_container->lineFragmentPadding(), 1);
    return m_lineHeight * std::max<qreal>(1, std::ceil(qreal(length) * m_characterWidth / width));
}

std::vector<ParagraphHeightIndex::Entry> LayoutManager::estimatesForStoredParagraphs(qint64 first,
                                                                                     qint64 last) const {
    // Returns one entry for each paragraph from first to last, both included, none of them exact.
    // A last before first is a valid way to ask for nothing, as when an edit only removes
    // paragraphs.
    std::vector<ParagraphHeightIndex::Entry> entries;
    if (last < first)
        return entries;
    entries.reserve(std::size_t(last - first + 1));
    // Unwrapped paragraphs are one line high whatever their length, so the text need not be read.
    if (!m_container || !m_container->wrapsLines()) {
        entries.assign(std::size_t(last - first + 1), {m_lineHeight, false});
        return entries;
    }
    // One pass over the characters: lengths without a lookup per paragraph. The last paragraph's
    // length is known from its start: a long last paragraph is not scanned.
    const TextSnapshot &text = textStorage()->string();
    // The scan covers first up to the start of last: the terminators in there end every paragraph
    // but the last.
    const qint64 start = text.offsetForLineIndex(first);
    const qint64 lastStart = text.offsetForLineIndex(last);
    qint64 paragraphStart = start;
    qint64 position = start;
    // Kept outside the callback because a carriage return may end one chunk and its line feed
    // begin the next.
    qint64 lineFeedOfCrlf = -1;
    text.forEachChunk(Range(start, lastStart - start), [&](QStringView piece) {
        const char16_t *units = reinterpret_cast<const char16_t *>(piece.data());
        const qsizetype count = piece.size();
        for (qsizetype i = 0; i < count; ++i) {
            // The subtraction below wraps for units under U+000E: a line feed, 0x0A, becomes
            // 0xFFFC, fails the short comparison and goes on to the full check.
            const char16_t u = units[i];
            // Units from U+000E to U+0084 end no line: one comparison for almost every unit.
            if (char16_t(u - 0x0E) < 0x77 || !LineTerminator::isLineTerminator(u))
                continue;
            const qint64 at = position + i;
            // This line feed was counted together with the carriage return before it; counting it
            // again would add an empty paragraph.
            if (at == lineFeedOfCrlf)
                continue;
            // The next unit comes from the chunk when it is there and from the text when the chunk
            // ends at the carriage return.
            const bool crlf =
                u == LineTerminator::carriageReturn && at + 1 < lastStart &&
                (i + 1 < count ? units[i + 1] : text.unitAt(at + 1)) == LineTerminator::lineFeed;
            // The length includes the terminator: "ab" with CR and LF starting at 10 has its CR at
            // 12, so it ends at 14 and counts 4 characters.
            const qint64 paragraphEnd = at + (crlf ? 2 : 1);
            entries.push_back({estimatedHeight(paragraphEnd - paragraphStart), false});
            paragraphStart = paragraphEnd;
            if (crlf)
                lineFeedOfCrlf = at + 1;
        }
        position += count;
        return true;
    });
    // The index must get one entry per paragraph. Should the scan and the text's own line index
    // disagree, the list is padded or cut to last - first entries before the last one is added.
    entries.resize(std::size_t(last - first), {m_lineHeight, false});
    entries.push_back({estimatedHeight(text.offsetForLineIndex(last + 1) - lastStart), false});
    return entries;
}

void LayoutManager::replaceWithEstimates(qint64 first, qint64 removed, qint64 last) {
    // In batches: the estimates of a whole text at once take 16 bytes a paragraph beside the
    // index's 4 (30 MB more at the open of a 100 MB text).
    constexpr qint64 batch = 65536;
    // Takes out `removed` entries at first and puts in estimates for first to last, numbered as in
    // the current text. The two counts may differ, which is how an edit changes the number of
    // paragraphs.
    if (last - first < batch) {
        m_heights->replace(first, removed, estimatesForStoredParagraphs(first, last));
        return;
    }
    // The old entries go once, before the batches; each batch then only inserts. Paragraphs 0 to
    // 149999 go in at 0, 65536 and 131072, the last batch ending at 149999. Going upwards keeps
    // each insertion point right behind the entries already in place.
    m_heights->replace(first, removed, {});
    for (qint64 from = first; from <= last; from += batch)
        m_heights->replace(from, 0, estimatesForStoredParagraphs(from, std::min(last, from + batch - 1)));
}

TextStorageBase *LayoutManager::currentStorage() {
    // A storage may add this manager itself (addLayoutManager): start over on a storage not seen yet.
    if (textStorage() != m_knownStorage.data())
        resetLayout();
    return textStorage();
}

// Drops all laid-out paragraphs and refills the height index with estimates. Pointers to displayed
// paragraphs or segment layouts obtained earlier are invalid afterwards.
void LayoutManager::resetLayout() {
    m_paragraphs.clear();
    // updateHeight only ever raises this value, so a reset is where it can shrink.
    m_maximumWidth = 0;
    TextStorageBase *storage = textStorage();
    // Temporary attributes belong to the text: they survive a new container, typesetter or generator.
    if (storage != m_knownStorage.data() || !storage || m_temporaryAttributes.length() != storage->length()) {
        // The runs must cover exactly as many characters as the storage has, since later edits are
        // applied to them by position. A new storage starts with empty attributes over its full
        // length.
        m_temporaryAttributes = AttributeRuns();
        if (storage)
            m_temporaryAttributes.replaceCharacters(Range(0, 0), storage->length());
    }
    // Remembered so that currentStorage and processEditingForTextStorage can tell when another
    // storage has been attached.
    m_knownStorage = storage;
    m_heights = std::make_unique<ParagraphHeightIndex>();
    m_wrapsLines = m_container && m_container->wrapsLines();
    if (storage) {
        // Has to come before the estimates, which are computed from the line height and character
        // width set here.
        updateEstimateMetrics();
        // With a new, empty index nothing is removed; all lines from 0 to the last are inserted.
        replaceWithEstimates(0, 0, storage->string().lineCount() - 1);
    }
    m_backgroundNext = 0;
    if (m_backgroundLayoutEnabled)
        m_backgroundTimer.start();
    Q_EMIT layoutChanged();
}

// One font, that of the first character, stands for the whole text in the estimates. An empty text
// or a first character without a font uses the default font. invalidateLayoutForCharacterRange
// calls this again when a change reaches index 0.
void LayoutManager::updateEstimateMetrics() {
    TextStorageBase *storage = textStorage();
    const QVariant font = storage && storage->length() > 0
                              ? storage->attributesAtIndex(0, nullptr).value(AttributeName::font)
                              : QVariant();
    const QFont estimateFont = font.canConvert<QFont>() ? font.value<QFont>() : defaultFont();
    m_lineHeight = defaultLineHeightForFont(estimateFont);
    m_characterWidth = QFontMetricsF(estimateFont).averageCharWidth();
}

// MARK: displayed paragraphs

GlyphKind LayoutManager::glyphKindAtIndex(qint64 glyphIndex) {
    // Glyph and character indexes are the same numbers throughout this class, so the storage's
    // length bounds both. An index outside the text gives the null kind.
    TextStorageBase *storage = currentStorage();
    if (!storage || glyphIndex < 0 || glyphIndex >= storage->length())
        return GlyphKind::null;
    const qint64 stored = storedParagraphForCharacterIndex(glyphIndex);
    // upper_bound finds the first cached paragraph after `stored`; the one before it is the only
    // one that can cover it. A paragraph cached at 10 with a count of 3 covers 10 to 12, so it
    // answers for 12 but not for 13.
    auto it = m_paragraphs.upper_bound(stored);
    if (it != m_paragraphs.begin()) {
        --it;
        if (it->first + it->second->storedParagraphCount() > stored)
            return it->second->glyphKindAt(glyphIndex - characterIndexForStoredParagraph(it->first));
    }
    // Nothing cached covers the index: one glyph is generated for the answer and not kept.
    // Building the whole paragraph here would recurse, since finding where a paragraph starts or
    // ends needs this method.
    GlyphRunCollector collector(storage, glyphIndex);
    qint64 glyph = glyphIndex;
    qint64 character = glyphIndex;
    m_glyphGenerator->generateGlyphsForGlyphStorage(&collector, 1, &glyph, &character);
    return collector.kindAt(0);
}

qint64 LayoutManager::terminatorStart(qint64 storedParagraph) const {
    // Gives the index of the paragraph's terminator. The answer is meaningful only when another
    // paragraph follows: the last one has no terminator, and its last character would be returned.
    // Callers check that before they use it.
    const TextSnapshot &text = textStorage()->string();
    const qint64 next = text.offsetForLineIndex(storedParagraph + 1);
    // An empty paragraph has no character to point at; its end is returned.
    if (next <= text.offsetForLineIndex(storedParagraph))
        return next;
    // CR and LF are one terminator that starts at the CR: for "ab" with CR and LF from 10, the
    // next paragraph starts at 14 and the result is 12, not 13.
    if (next >= 2 && text.unitAt(next - 1) == LineTerminator::lineFeed &&
        text.unitAt(next - 2) == LineTerminator::carriageReturn)
        return next - 2;
    return next - 1;
}

bool LayoutManager::terminatorEndsDisplayedParagraph(qint64 terminator, GlyphKind kind) {
    // A hidden terminator, as inside a fold, joins the paragraphs around it. A control glyph
    // leaves the choice to the typesetter, and other kinds end the line.
    if (kind == GlyphKind::null)
        return false;
    return kind != GlyphKind::control || m_typesetter->controlCharacterBreaksLine(this, terminator);
}

qint64 LayoutManager::displayedStartForStoredParagraph(qint64 storedParagraph) {
    // A paragraph goes on from the one before while that one's terminator ends no line.
    while (storedParagraph > 0) {
        // A cached paragraph that covers this one already knows its start, which saves walking
        // back through a long fold one paragraph at a time.
        auto it = m_paragraphs.upper_bound(storedParagraph);
        if (it != m_paragraphs.begin()) {
            --it;
            if (it->first + it->second->storedParagraphCount() > storedParagraph)
                return it->first;
        }
        // If the terminators of 4 and 5 are hidden and that of 3 is not, a search from 6 steps
        // back to 5 and 4 and stops there.
        const qint64 terminator = terminatorStart(storedParagraph - 1);
        if (terminatorEndsDisplayedParagraph(terminator, glyphKindAtIndex(terminator)))
            break;
        --storedParagraph;
    }
    return storedParagraph;
}

std::vector<DisplayedParagraph::Segment>
LayoutManager::segmentsForRange(Range characterRange,
                                const std::vector<ParagraphLayout::GlyphRun> &glyphRuns) const {
    // Splits a displayed paragraph into segments that follow each other without gaps and together
    // cover the range. Offsets in the runs and in the result count from the start of the range.
    // The sizes are estimates, marked as not exact, and no segment has a layout yet.
    std::vector<DisplayedParagraph::Segment> segments;
    const TextSnapshot &text = textStorage()->string();
    const bool wraps = m_container && m_container->wrapsLines();
    // Segments are measured in characters shown: hidden ones take no room and never start a segment.
    std::vector<Range> hidden;
    // The runs must be in ascending order, because the hidden ones are searched by bisection
    // below.
    qint64 hiddenTotal = 0;
    for (const ParagraphLayout::GlyphRun &run : glyphRuns) {
        if (run.kind == GlyphKind::null) {
            hidden.push_back(Range(run.offset, run.length));
            hiddenTotal += run.length;
        }
    }
    // A run that ends exactly at the position is passed over: its end is exclusive, so it hides
    // nothing from there on.
    auto firstHiddenEndingAfter = [&](qint64 position) {
        return std::upper_bound(hidden.begin(), hidden.end(), position,
                                [](qint64 value, const Range &run) { return value < run.end(); });
    };
    // Takes off the overlap with each hidden run. With 10 to 15 hidden, the span from 0 to 12
    // shows 12 - 2 = 10 characters.
    auto shownIn = [&](qint64 from, qint64 to) {
        qint64 shown = to - from;
        for (auto it = firstHiddenEndingAfter(from); it != hidden.end() && it->location < to; ++it)
            shown -= std::min(it->end(), to) - std::max(it->location, from);
        return shown;
    };
    // Where count characters shown from `from` end.
    auto afterShown = [&](qint64 from, qint64 count) {
        qint64 position = from;
        // With 10 to 15 hidden, 20 characters from 0 use up the 10 before the run, jump to 15 and
        // take 10 more, ending at 25. When the count runs out exactly at a hidden run, the result
        // stays in front of it.
        for (auto it = firstHiddenEndingAfter(from); it != hidden.end(); ++it) {
            // Zero when the start lies inside a hidden run, which would otherwise give a negative
            // gap.
            const qint64 gap = std::max<qint64>(it->location - position, 0);
            if (gap >= count)
                break;
            count -= gap;
            position = std::max(position, it->end());
        }
        return position + count;
    };
    // Returns the number of characters shown, so that the loop can subtract it from what is left
    // without counting again.
    auto add = [&](qint64 offset, qint64 length) {
        const qint64 shown = shownIn(offset, offset + length);
        const qreal width = qreal(shown) * m_characterWidth;
        segments.push_back(
            {offset, length, QSizeF(width, wraps ? estimatedHeight(shown) : m_lineHeight), false, {}});
        return shown;
    };
    qint64 offset = 0;
    qint64 shownLeft = characterRange.length - hiddenTotal;
    // Splitting goes on only while more than two segments' worth is left, so the last piece is not
    // a tiny remainder. The same bound of twice segmentLength lets editInsideSegment grow a
    // segment in place.
    while (shownLeft > 2 * segmentLength) {
        qint64 cut = afterShown(offset, segmentLength);
        // Prefer to cut after a space, and never inside a surrogate pair or a hidden run.
        const QString window =
            text.substring(Range(characterRange.location + cut - segmentBreakSearch, segmentBreakSearch));
        // The window ends at the cut, and its last space wins. For a cut at 5000 the window starts
        // at 4744; a space at window index 200 is character 4944, so the cut moves to 4945. The
        // lower limit of offset + 1 keeps each segment at one character or more, and so the loop
        // moving.
        for (qsizetype i = window.size() - 1; i >= 0; --i) {
            if (window.at(i).isSpace()) {
                cut = std::max(offset + 1, cut - segmentBreakSearch + i + 1);
                break;
            }
        }
        if (QChar::isLowSurrogate(text.unitAt(characterRange.location + cut)))
            --cut;
        // A cut strictly inside a hidden run moves to the run's end, so the run stays whole in the
        // segment before.
        if (const auto it = firstHiddenEndingAfter(cut); it != hidden.end() && it->location < cut)
            cut = it->end();
        // A hidden run that reaches the end leaves nothing for another segment; the final add
        // takes the rest.
        if (cut >= characterRange.length)
            break;
        shownLeft -= add(offset, cut - offset);
        offset = cut;
    }
    // Runs for an empty range too, so a paragraph has at least one segment and callers may ask for
    // segment 0.
    add(offset, characterRange.length - offset);
    return segments;
}

DisplayedParagraph *LayoutManager::displayedParagraphForStoredParagraph(qint64 storedParagraph) {
    // The argument must be the first stored paragraph of a displayed one, as
    // displayedStartForStoredParagraph returns it; a paragraph from the middle of a fold would be
    // cached as a start of its own. The cache owns the result, so the pointer lasts until an edit,
    // an invalidation, a reset or eviction drops it.
    if (auto it = m_paragraphs.find(storedParagraph); it != m_paragraphs.end())
        return it->second.get();
    TextStorageBase *storage = currentStorage();
    const TextSnapshot &text = storage->string();
    const qint64 length = text.length();
    const qint64 lastStored = text.lineCount() - 1;
    const qint64 start = text.offsetForLineIndex(storedParagraph);
    // The collector counts from the paragraph's start, hence the "- start" in the lookups below.
    GlyphRunCollector collector(storage, start);
    qint64 position = start;
    qint64 stored = storedParagraph;
    qint64 end = start;
    // Each round adds the glyphs up to the end of one stored paragraph, then either stops at its
    // terminator or looks for the next visible character and goes on from that character's
    // paragraph.
    for (;;) {
        end = text.offsetForLineIndex(stored + 1);
        qint64 glyph = position;
        qint64 character = position;
        m_glyphGenerator->generateGlyphsForGlyphStorage(&collector, end - position, &glyph, &character);
        // At the end of the text no terminator is asked for, because the last paragraph has none.
        if (stored >= lastStored || end >= length)
            break;
        const qint64 terminator = terminatorStart(stored);
        if (terminatorEndsDisplayedParagraph(terminator, collector.kindAt(terminator - start)))
            break;
        // A terminator that ends no line: the null run after it may go on into the next paragraphs;
        // find where it stops.
        position = end;
        // notFound means that no visible character has turned up yet; it is tested again after the
        // search.
        qint64 visible = Range::notFound;
        while (position < length && visible == Range::notFound) {
            // A fold may run to the end of a large text, so glyphs are asked for in limited chunks
            // until something visible appears.
            const qint64 chunkEnd = std::min(length, position + GlyphGenerator::maximumRunLength);
            glyph = position;
            character = position;
            m_glyphGenerator->generateGlyphsForGlyphStorage(&collector, chunkEnd - position, &glyph,
                                                            &character);
            for (qint64 i = position; i < character; ++i) {
                if (collector.kindAt(i - start) != GlyphKind::null) {
                    visible = i;
                    break;
                }
                // Skip the rest of a null run at once.
                const auto &runs = collector.runs();
                // Searched from the back, for the last run that starts at or before i. Moving i to
                // that run's last character makes the loop's increment land just behind it, so a
                // run costs one step and not one per character.
                const auto run = std::find_if(runs.rbegin(), runs.rend(),
                                              [&](const auto &r) { return r.offset <= i - start; });
                if (run != runs.rend())
                    i = std::max(i, start + run->offset + run->length - 1);
            }
            // Goes on from where the generator says it stopped, which may differ from the end of
            // the chunk.
            position = character;
        }
        // Everything to the end of the text is hidden: this displayed paragraph takes in all the
        // remaining stored ones.
        if (visible == Range::notFound) {
            end = length;
            stored = lastStored;
            break;
        }
        // The next round generates again from the visible character, so what the search collected
        // beyond it is cut off first; it would otherwise be in the runs twice.
        collector.truncate(visible - start);
        position = visible;
        stored = text.lineIndexForOffset(visible);
    }
    const Range range(start, end - start);
    const bool wraps = m_container && m_container->wrapsLines();
    // Needs the runs, so it has to come before they are moved into the paragraph.
    auto segments = segmentsForRange(range, collector.runs());
    auto paragraph = std::make_unique<DisplayedParagraph>(stored - storedParagraph + 1, range.length, wraps,
                                                          std::move(segments), std::move(collector.runs()));
    // The stored paragraphs it goes on with take no height of their own: one replacement, not one
    // update per paragraph (a fold may hide millions).
    if (stored > storedParagraph)
        m_heights->replace(
            storedParagraph + 1, stored - storedParagraph,
            std::vector<ParagraphHeightIndex::Entry>(std::size_t(stored - storedParagraph), {0, true}));
    // Cached paragraphs inside the new span are part of it now.
    for (auto it = m_paragraphs.upper_bound(storedParagraph);
         it != m_paragraphs.end() && it->first <= stored;)
        it = m_paragraphs.erase(it);
    // Taken before the unique_ptr moves into the cache, which leaves `paragraph` null.
    DisplayedParagraph *result = paragraph.get();
    m_paragraphs.emplace(storedParagraph, std::move(paragraph));
    // Replaces the estimate made from the raw length by one made from the segments, in which
    // hidden characters no longer count.
    updateHeight(storedParagraph, result);
    // The new paragraph is named as the one to keep, so the returned pointer survives the
    // eviction.
    evictLayouts(storedParagraph);
    return result;
}

// Brings the index in line with the paragraph. Its height is exact once each of its segments is,
// even if their layouts have been dropped since.
void LayoutManager::updateHeight(qint64 storedParagraph, DisplayedParagraph *paragraph) {
    bool exact = true;
    for (std::size_t i = 0; i < paragraph->segmentCount(); ++i)
        exact = exact && paragraph->segment(i).exact;
    const ParagraphHeightIndex::Entry before = m_heights->entry(storedParagraph);
    const qreal height = paragraph->height();
    // The widest paragraph met since the last reset; usedRectForTextContainer takes the unwrapped
    // width from it.
    m_maximumWidth = std::max(m_maximumWidth, paragraph->width());
    // A height that only turns from estimated to exact is stored without a signal, because nothing
    // on screen moves. The tolerance keeps rounding noise from announcing a change.
    if (std::abs(before.height - height) > 1e-6 || before.exact != exact) {
        m_heights->setEntry(storedParagraph, {height, exact});
        if (std::abs(before.height - height) > 1e-6)
            Q_EMIT layoutChanged();
    }
}

const ParagraphLayout *LayoutManager::ensureSegmentLayout(qint64 storedParagraph,
                                                          DisplayedParagraph *paragraph,
                                                          std::size_t segment) {
    // Returns the segment's layout, making it if needed. Making one may change the paragraph's
    // height, move everything below and emit layoutChanged. The segment owns the layout, so the
    // pointer lasts until it is trimmed, reset or evicted.
    DisplayedParagraph::Segment &piece = paragraph->segment(segment);
    if (!piece.layout) {
        // The typesetter gets a range in the whole text, while the glyph runs are looked up by
        // offset in the paragraph.
        const qint64 start = characterIndexForStoredParagraph(storedParagraph) + piece.offset;
        std::unique_ptr<ParagraphLayout> layout =
            m_typesetter->layoutCharacterRange(this, m_container.get(), Range(start, piece.length),
                                               paragraph->glyphRunsIn(Range(piece.offset, piece.length)));
        paragraph->setLayout(segment, std::move(layout));
        if (paragraph->layoutCount() > maximumSegmentLayouts) {
            // Keep the segments nearest to the one just laid out.
            for (std::size_t i = 0; i < paragraph->segmentCount(); ++i) {
                // Keeps 32 segments on either side: after laying out segment 100, layouts from 68
                // to 132 stay. The addition on the left avoids a subtraction that would wrap below
                // zero with unsigned indexes. The segment just laid out is inside the span, so the
                // returned pointer is valid.
                if (i + maximumSegmentLayouts / 2 < segment || i > segment + maximumSegmentLayouts / 2)
                    paragraph->segment(i).layout.reset();
            }
        }
        updateHeight(storedParagraph, paragraph);
    }
    return piece.layout.get();
}

// Bounds the cache by distance and not by time of use, since the work stays around the visible
// text. Heights live in the index, so eviction moves nothing.
void LayoutManager::evictLayouts(qint64 keepStoredParagraph) {
    while (m_paragraphs.size() > maximumCachedParagraphs) {
        // Drop the paragraph farthest from the one in use.
        auto first = m_paragraphs.begin();
        // The map is ordered, so the farthest paragraph is at one of its ends. With 10 to keep, 0
        // first and 5000 last, the distances are 10 and 4990 and the last one goes. The kept
        // paragraph cannot be chosen while another is there.
        auto last = std::prev(m_paragraphs.end());
        if (keepStoredParagraph - first->first > last->first - keepStoredParagraph)
            m_paragraphs.erase(first);
        else
            m_paragraphs.erase(last);
    }
}

// With non-contiguous layout the result may rest on estimates above and change as they are
// replaced. Otherwise everything above is laid out first, which can take long near the end of a
// large text.
qreal LayoutManager::yForStoredParagraph(qint64 storedParagraph) {
    if (!m_allowsNonContiguousLayout)
        ensureContiguousLayoutBefore(storedParagraph);
    return qreal(m_heights->yForParagraph(storedParagraph));
}

void LayoutManager::ensureContiguousLayoutBefore(qint64 storedParagraph) {
    // Lays out every paragraph before this one that still has an estimated height.
    for (qint64 p = m_heights->nextEstimated(0); p < storedParagraph; p = m_heights->nextEstimated(p + 1)) {
        // An estimated paragraph may belong to a displayed one that starts earlier, and layout
        // works on whole displayed paragraphs.
        const qint64 start = displayedStartForStoredParagraph(p);
        DisplayedParagraph *paragraph = displayedParagraphForStoredParagraph(start);
        for (std::size_t i = 0; i < paragraph->segmentCount(); ++i)
            ensureSegmentLayout(start, paragraph, i);
        // Moves to the last stored paragraph covered, so the loop's p + 1 starts behind it: a
        // start of 4 with a count of 3 gives 6, and the search goes on at 7.
        p = start + paragraph->storedParagraphCount() - 1;
    }
}

// The common way from a character to its layout: stored paragraph, displayed start, segment,
// position. Without a storage or a container the layout in the result is null, which is what
// callers test.
LayoutManager::Location LayoutManager::locate(qint64 characterIndex) {
    Location location;
    TextStorageBase *storage = currentStorage();
    if (!storage || !m_container)
        return location;
    // The length itself is a valid index, for the place behind the last character.
    const qint64 index = std::clamp<qint64>(characterIndex, 0, storage->length());
    const qint64 stored = displayedStartForStoredParagraph(storedParagraphForCharacterIndex(index));
    DisplayedParagraph *paragraph = displayedParagraphForStoredParagraph(stored);
    const std::size_t segment = paragraph->segmentForOffset(index - characterIndexForStoredParagraph(stored));
    return segmentLocation(stored, paragraph, segment, yForStoredParagraph(stored));
}

// The layout in the result counts characters from segmentStart and positions from origin; callers
// subtract the one and add the other.
LayoutManager::Location LayoutManager::segmentLocation(qint64 storedParagraph, DisplayedParagraph *paragraph,
                                                       std::size_t segment, qreal paragraphTop) {
    Location location;
    location.storedParagraph = storedParagraph;
    location.paragraph = paragraph;
    location.segment = segment;
    location.layout = ensureSegmentLayout(storedParagraph, paragraph, segment);
    location.segmentStart =
        characterIndexForStoredParagraph(storedParagraph) + paragraph->segment(segment).offset;
    location.origin = QPointF(0, paragraphTop) + paragraph->segmentOrigin(segment);
    return location;
}

// MARK: glyph and character ranges

qint64 LayoutManager::numberOfGlyphs() const {
    return textStorage() ? textStorage()->length() : 0;
}

// Clamps a range to the text. With 100 characters, (90, 20) becomes (90, 10) and (150, 5) becomes
// (100, 0). Most methods here pass their ranges through it first, so the steps after it need no
// bounds checks.
Range LayoutManager::glyphRangeForCharacterRange(Range characterRange, Range *actualCharacterRange) const {
    const qint64 length = numberOfGlyphs();
    const qint64 start = std::clamp<qint64>(characterRange.location, 0, length);
    // Lengths are clamped before adding: a range at notFound must not overflow.
    const qint64 count = std::clamp<qint64>(characterRange.length, 0, length - start);
    const Range range(start, characterRange.location > length ? 0 : count);
    if (actualCharacterRange)
        *actualCharacterRange = range;
    return range;
}

// One glyph index per character, so the mapping is the same in both directions.
Range LayoutManager::characterRangeForGlyphRange(Range glyphRange, Range *actualGlyphRange) const {
    return glyphRangeForCharacterRange(glyphRange, actualGlyphRange);
}

// Glyphs are generated as part of a displayed paragraph, so laying the range out is what makes
// them.
void LayoutManager::ensureGlyphsForGlyphRange(Range glyphRange) {
    ensureLayoutForCharacterRange(glyphRange);
}

// MARK: layout

void LayoutManager::ensureLayoutForCharacterRange(Range characterRange) {
    TextStorageBase *storage = currentStorage();
    if (!storage || !m_container)
        return;
    // An empty range still lays out the segment at its location.
    const Range range = glyphRangeForCharacterRange(characterRange, nullptr);
    qint64 stored = displayedStartForStoredParagraph(storedParagraphForCharacterIndex(range.location));
    const qint64 last = storedParagraphForCharacterIndex(range.end());
    if (!m_allowsNonContiguousLayout)
        ensureContiguousLayoutBefore(stored);
    while (stored <= last) {
        DisplayedParagraph *paragraph = displayedParagraphForStoredParagraph(stored);
        const qint64 start = characterIndexForStoredParagraph(stored);
        // For a paragraph after the first, range.location - start is negative, and for one before
        // the last, range.end() - start lies past its end. segmentForOffset is relied on to give
        // the first and last segment for these.
        const std::size_t first = paragraph->segmentForOffset(range.location - start);
        const std::size_t end = paragraph->segmentForOffset(range.end() - start);
        for (std::size_t i = first; i <= end && i < paragraph->segmentCount(); ++i)
            ensureSegmentLayout(stored, paragraph, i);
        // Steps over the stored paragraphs joined to this one; adding 1 would land inside a fold.
        stored += paragraph->storedParagraphCount();
    }
}

void LayoutManager::ensureLayoutForBoundingRect(QRectF bounds, TextContainer *container) {
    // The query lays out each segment it looks at, so the returned range is not needed.
    glyphRangeForBoundingRect(bounds, container);
}

// Finds the characters whose lines meet a rectangle, laying them out on the way. The result is one
// range from the first to the last such character, so for unwrapped text it may take in characters
// between that lie outside the rectangle.
Range LayoutManager::glyphRangeForBoundingRect(QRectF bounds, TextContainer *container) {
    TextStorageBase *storage = currentStorage();
    if (!storage || !m_container || (container && container != m_container.get()))
        return {};
    double top = 0;
    qint64 stored = m_heights->paragraphAtY(std::max<qreal>(bounds.top(), 0), &top);
    if (stored < 0)
        return {};
    // The paragraph found by height may belong to a displayed one that starts earlier; y is taken
    // from that start below.
    stored = displayedStartForStoredParagraph(stored);
    if (!m_allowsNonContiguousLayout)
        ensureContiguousLayoutBefore(stored);
    qint64 first = Range::notFound;
    qint64 end = 0;
    const qint64 count = m_heights->count();
    qreal y = yForStoredParagraph(stored);
    while (stored < count) {
        DisplayedParagraph *paragraph = displayedParagraphForStoredParagraph(stored);
        const qint64 start = characterIndexForStoredParagraph(stored);
        // The rectangle in the paragraph's own coordinates, in which its segments are placed.
        const QRectF local = bounds.translated(0, -y);
        auto [from, to] = paragraph->segmentsInRect(local);
        for (std::size_t i = from; i <= to; ++i) {
            const ParagraphLayout *layout = ensureSegmentLayout(stored, paragraph, i);
            const QPointF origin = paragraph->segmentOrigin(i);
            const qint64 segmentStart = start + paragraph->segment(i).offset;
            // The lines of the segment that meet the rectangle.
            for (int line = 0; line < layout->lineCount(); ++line) {
                const QRectF fragment = layout->lineFragmentRect(line).translated(origin);
                // Lines above the rectangle are skipped except the segment's last, and the test
                // below stops only after something was found. A segment that has lines therefore
                // contributes a range even when none of them truly meets the rectangle.
                if (fragment.bottom() <= local.top() && line + 1 < layout->lineCount())
                    continue;
                if (fragment.top() >= local.bottom() && first != Range::notFound)
                    break;
                const Range chars = layout->lineCharacterRange(line);
                if (first == Range::notFound)
                    first = segmentStart + chars.location;
                end = std::max(end, segmentStart + chars.end());
            }
        }
        // Read after the segments were laid out, so y follows the corrected height and not the
        // estimate from before.
        y += paragraph->height();
        stored += paragraph->storedParagraphCount();
        if (y >= bounds.bottom())
            break;
    }
    if (first == Range::notFound)
        return {};
    return {first, end - first};
}

// Throws away the layout of the range and puts estimates in its place. It works on whole displayed
// paragraphs, and actualCharacterRange tells the caller how far that reached.
void LayoutManager::invalidateLayoutForCharacterRange(Range characterRange, Range *actualCharacterRange) {
    TextStorageBase *storage = currentStorage();
    if (!storage) {
        if (actualCharacterRange)
            *actualCharacterRange = {};
        return;
    }
    const Range range = glyphRangeForCharacterRange(characterRange, nullptr);
    if (range.location == 0)
        updateEstimateMetrics(); // the first character's font sets the estimates
    qint64 firstStored = storedParagraphForCharacterIndex(range.location);
    qint64 lastStored = storedParagraphForCharacterIndex(range.end());
    // Displayed paragraphs that meet the stored ones go in whole, folds included.
    auto it = m_paragraphs.upper_bound(firstStored);
    if (it != m_paragraphs.begin() &&
        std::prev(it)->first + std::prev(it)->second->storedParagraphCount() > firstStored)
        --it;
    else
        it = m_paragraphs.lower_bound(firstStored);
    // The span widens as cached paragraphs are dropped: invalidating 5 when a fold covers 3 to 8
    // resets all of 3 to 8. The zero heights of the folded paragraphs are then replaced too; left
    // in place, they would hide text that has been unfolded.
    while (it != m_paragraphs.end() && it->first <= lastStored) {
        firstStored = std::min(firstStored, it->first);
        lastStored = std::max(lastStored, it->first + it->second->storedParagraphCount() - 1);
        it = m_paragraphs.erase(it);
    }
    // The text is the same length in paragraphs, so as many entries go in as come out.
    replaceWithEstimates(firstStored, lastStored - firstStored + 1, lastStored);
    const qint64 start = characterIndexForStoredParagraph(firstStored);
    const qint64 end = characterIndexForStoredParagraph(lastStored + 1);
    if (actualCharacterRange)
        *actualCharacterRange = Range(start, end - start);
    // Background work goes back to the first paragraph that lost its exact height, unless it was
    // to start earlier anyway.
    m_backgroundNext = std::min(m_backgroundNext, firstStored);
    if (m_backgroundLayoutEnabled)
        m_backgroundTimer.start();
    Q_EMIT layoutChanged();
}

QRectF LayoutManager::lineFragmentRectForGlyphAtIndex(qint64 glyphIndex, Range *effectiveGlyphRange) {
    return fragmentRect(glyphIndex, effectiveGlyphRange, false);
}

QRectF LayoutManager::lineFragmentUsedRectForGlyphAtIndex(qint64 glyphIndex, Range *effectiveGlyphRange) {
    return fragmentRect(glyphIndex, effectiveGlyphRange, true);
}

QRectF LayoutManager::fragmentRect(qint64 glyphIndex, Range *effectiveGlyphRange, bool used) {
    const Location location = locate(glyphIndex);
    if (!location.layout) {
        if (effectiveGlyphRange)
            *effectiveGlyphRange = {};
        return {};
    }
    // Layouts count from the segment's start, so the index is made relative here and the effective
    // range absolute again below.
    const qint64 offset = glyphIndex - location.segmentStart;
    const int line = location.layout->lineForOffset(offset);
    if (effectiveGlyphRange) {
        const Range chars = location.layout->lineCharacterRange(line);
        *effectiveGlyphRange = Range(location.segmentStart + chars.location, chars.length);
    }
    QRectF rect =
        used ? location.layout->lineFragmentUsedRect(line) : location.layout->lineFragmentRect(line);
    // With wrapping, segments are stacked and the line's own rectangle is right once moved into
    // place.
    if (location.paragraph->wraps())
        return rect.translated(location.origin);
    // Without wrapping a segment's line continues the row: the fragment spans the whole paragraph.
    rect.moveTop(rect.top() + location.origin.y());
    // The full fragment reaches across the container or the paragraph with its padding, whichever
    // is wider. The used one runs from the left edge to the end of this segment: an origin at 3000
    // and a width of 500 give 3500.
    if (!used)
        rect.setWidth(std::max(m_container->size().width(),
                               location.paragraph->width() + 2 * m_container->lineFragmentPadding()));
    else
        rect.setWidth(location.origin.x() + rect.width());
    return rect;
}

QPointF LayoutManager::locationForGlyphAtIndex(qint64 glyphIndex) {
    const Location location = locate(glyphIndex);
    if (!location.layout)
        return {};
    const QPointF local = location.layout->locationForOffset(glyphIndex - location.segmentStart);
    // Relative to the line fragment, which starts at the paragraph's left edge.
    return {local.x() + location.origin.x(), local.y()};
}

std::vector<LayoutManager::GlyphPlace>
LayoutManager::placesForGlyphs(const std::vector<qint64> &ascendingGlyphIndexes) {
    // Entries for indexes outside the text keep their default place, so the result lines up with
    // the input one to one.
    std::vector<GlyphPlace> places(ascendingGlyphIndexes.size());
    TextStorageBase *storage = currentStorage();
    if (!storage || !m_container)
        return places;
    Location location;
    Range segment;
    qint64 paragraphStart = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const qint64 glyph = ascendingGlyphIndexes[i];
        if (glyph < 0 || glyph >= storage->length())
            continue;
        // Ascending input keeps neighbours in the same segment, so the search is repeated only
        // when an index leaves it. Unsorted input still gives right answers, at the cost of more
        // searches.
        if (!location.layout || !segment.contains(glyph)) {
            location = locate(glyph);
            if (!location.layout)
                continue;
            segment = Range(location.segmentStart, location.paragraph->segment(location.segment).length);
            // Glyph kinds are looked up from the paragraph's start and positions from the
            // segment's, so both starts are needed.
            paragraphStart = location.segmentStart - location.paragraph->segment(location.segment).offset;
        }
        const QPointF local = location.layout->locationForOffset(glyph - location.segmentStart);
        places[i].location = QPointF(local.x() + location.origin.x(), local.y());
        places[i].kind = location.paragraph->glyphKindAt(glyph - paragraphStart);
    }
    return places;
}

LayoutManager::Location LayoutManager::locateAtPoint(QPointF point) {
    Location location;
    TextStorageBase *storage = currentStorage();
    if (!storage || !m_container)
        return location;
    // Laying a paragraph out may correct its height and so move the point onto another: settle first.
    for (int attempt = 0; attempt < 4; ++attempt) {
        qint64 stored = m_heights->paragraphAtY(point.y(), nullptr);
        if (stored < 0)
            return location;
        stored = displayedStartForStoredParagraph(stored);
        DisplayedParagraph *paragraph = displayedParagraphForStoredParagraph(stored);
        const qreal top = yForStoredParagraph(stored);
        // An empty rectangle at the point, in paragraph coordinates, selects the one segment
        // there.
        const QRectF probe(point.x(), point.y() - top, 0, 0);
        const std::size_t segment = paragraph->segmentsInRect(probe).first;
        const qreal heightBefore = paragraph->height();
        location = segmentLocation(stored, paragraph, segment, top);
        // A paragraph at the top estimated at 100 pixels may turn out 45 high; a point at 80 then
        // belongs further down, and the next attempt finds that. An unchanged height means that
        // the answer stands. Four attempts bound the work, and the last result is used.
        if (paragraph->height() == heightBefore)
            break;
    }
    return location;
}

qint64 LayoutManager::indexForPoint(QPointF point, TextContainer *container, qreal *fraction, bool caret) {
    // Set before the early returns, so the caller's value is defined in each case.
    if (fraction)
        *fraction = 0;
    if (container && container != m_container.get())
        return 0;
    const Location location = locateAtPoint(point);
    if (!location.layout)
        return 0;
    // The two lookups share the search for the segment and differ in the last step: one asks for
    // the glyph under the point, the other for the nearest place for a caret.
    const QPointF local = point - location.origin;
    const qint64 offset = caret ? location.layout->caretOffsetForPoint(local, fraction)
                                : location.layout->offsetForPoint(local, fraction);
    // Never past the end of the text, which is itself a valid caret position.
    return std::min(location.segmentStart + offset, numberOfGlyphs());
}

qint64 LayoutManager::glyphIndexForPoint(QPointF point, TextContainer *container,
                                         qreal *fractionOfDistanceThroughGlyph) {
    return indexForPoint(point, container, fractionOfDistanceThroughGlyph, false);
}

qint64 LayoutManager::characterIndexForPoint(QPointF point, TextContainer *container,
                                             qreal *fractionOfDistanceBetweenInsertionPoints) {
    return indexForPoint(point, container, fractionOfDistanceBetweenInsertionPoints, true);
}

QRectF LayoutManager::boundingRectForGlyphRange(Range glyphRange, TextContainer *container) {
    QRectF bounds;
    // The first rectangle replaces the null one; uniting with a null rectangle at the origin is
    // avoided by the test.
    for (const QRectF &rect : rectsForCharacterRange(glyphRange, Range(Range::notFound, 0), container))
        bounds = bounds.isNull() ? rect : bounds.united(rect);
    return bounds;
}

// Gives rectangles in container coordinates. An empty range is passed on to the one segment that
// holds it, so a caret position can be asked for as well.
QVector<QRectF> LayoutManager::rectsForCharacterRange(Range characterRange, Range, TextContainer *container) {
    QVector<QRectF> rects;
    if (container && container != m_container.get())
        return rects;
    const Range range = glyphRangeForCharacterRange(characterRange, nullptr);
    forEachSegmentInRange(range, [&](const SegmentVisit &visit) {
        const DisplayedParagraph::Segment &segment = visit.paragraph->segment(visit.segment);
        const QPointF origin = QPointF(0, visit.paragraphTop) + visit.paragraph->segmentOrigin(visit.segment);
        // A segment of a very long paragraph that lies between the range's ends need not be laid out:
        // its box is enough.
        const qint64 start = characterIndexForStoredParagraph(visit.storedParagraph);
        // Only segments holding one of the range's ends need character positions. Selecting all of
        // a paragraph of a thousand segments then lays out two of them and not a thousand.
        const bool between = visit.segment != visit.paragraph->segmentForOffset(range.location - start) &&
                             visit.segment != visit.paragraph->segmentForOffset(range.end() - start);
        // A segment that already has a layout goes the exact way, as that costs little.
        if (between && !segment.layout) {
            rects.push_back(QRectF(origin, segment.size));
            return;
        }
        const ParagraphLayout *layout =
            ensureSegmentLayout(visit.storedParagraph, visit.paragraph, visit.segment);
        for (const QRectF &rect : layout->rectsForRange(visit.local))
            rects.push_back(rect.translated(origin));
    });
    return rects;
}

QSizeF LayoutManager::attachmentSizeForGlyphAtIndex(qint64 glyphIndex) {
    const Location location = locate(glyphIndex);
    if (!location.layout)
        return {};
    const ParagraphLayout::Attachment *attachment =
        location.layout->attachmentAt(glyphIndex - location.segmentStart);
    // An empty size means that the glyph has no attachment.
    return attachment ? attachment->frame.size() : QSizeF();
}

QRectF LayoutManager::usedRectForTextContainer(TextContainer *container) {
    // Called for its effect: a storage attached since the last call resets the index before its
    // total is read.
    currentStorage();
    if (!m_container || (container && container != m_container.get()))
        return {};
    // Unwrapped text is as wide as the widest paragraph met so far, so the width can grow while
    // scrolling. The height likewise includes estimates until everything is laid out.
    const qreal width = m_container->wrapsLines() ? m_container->size().width()
                                                  : m_maximumWidth + 2 * m_container->lineFragmentPadding();
    return {0, 0, width, qreal(m_heights->totalHeight())};
}

// MARK: display

void LayoutManager::invalidateDisplayForCharacterRange(Range characterRange) {
    // Announces a repaint only; layouts and heights stay as they are.
    Q_EMIT displayInvalidated(glyphRangeForCharacterRange(characterRange, nullptr));
}

void LayoutManager::forEachSegmentInRange(Range glyphRange,
                                          const std::function<void(const SegmentVisit &)> &visit) {
    TextStorageBase *storage = currentStorage();
    if (!storage || !m_container)
        return;
    const Range range = glyphRangeForCharacterRange(glyphRange, nullptr);
    qint64 stored = displayedStartForStoredParagraph(storedParagraphForCharacterIndex(range.location));
    const qint64 count = m_heights->count();
    while (stored < count) {
        DisplayedParagraph *paragraph = displayedParagraphForStoredParagraph(stored);
        const qint64 start = characterIndexForStoredParagraph(stored);
        // Paragraphs from the range's end on are not visited. An empty range passes this test and
        // ends the walk at its first visit instead.
        if (range.length > 0 && start >= range.end())
            break;
        // Taken before the visits, so all segments of a paragraph are given the same top even if
        // laying one out changes its height.
        const qreal top = yForStoredParagraph(stored);
        const std::size_t first = paragraph->segmentForOffset(range.location - start);
        const std::size_t last = paragraph->segmentForOffset(range.end() - start);
        for (std::size_t i = first; i <= last && i < paragraph->segmentCount(); ++i) {
            const DisplayedParagraph::Segment &segment = paragraph->segment(i);
            // Negative when the range starts before the segment; the intersection cuts that part
            // off. For a range of 20 characters from 10 and a segment of 100 from 15, the offset
            // is -5 and the visited part is 0 to 15.
            const qint64 offset = range.location - start - segment.offset;
            // An empty range (a caret) visits the one segment that holds it.
            const Range local = range.length == 0
                                    ? Range(offset, 0)
                                    : Range(offset, range.length).intersection(Range(0, segment.length));
            // The segment that begins exactly at the range's end is found by the search above but
            // holds none of its characters.
            if (range.length > 0 && local.length == 0)
                continue;
            visit({stored, paragraph, i, top, local});
            if (range.length == 0)
                return;
        }
        stored += paragraph->storedParagraphCount();
    }
}

void LayoutManager::drawBackgroundForGlyphRange(Range glyphRange, QPointF origin, QPainter *painter) {
    TextStorageBase *storage = currentStorage();
    if (!painter || !storage)
        return;
    const Range range = glyphRangeForCharacterRange(glyphRange, nullptr);
    for (qint64 i = range.location; i < range.end();) {
        Range stored;
        Range temporary;
        const AttributeDictionary attributes = storage->attributesAtIndex(i, &stored);
        const AttributeDictionary overlay = m_temporaryAttributes.attributesAt(i, &temporary);
        // Both attribute sources have their own runs, so each step ends at the nearer of the two
        // ends. The lower limit of i + 1 keeps the loop moving.
        const qint64 next = std::clamp<qint64>(std::min(stored.end(), temporary.end()), i + 1, range.end());
        // The temporary colour wins over the stored one where both are set.
        QColor color = colorValue(overlay, AttributeName::backgroundColor);
        if (!color.isValid())
            color = colorValue(attributes, AttributeName::backgroundColor);
        if (color.isValid()) {
            for (const QRectF &rect :
                 rectsForCharacterRange(Range(i, next - i), Range(Range::notFound, 0), nullptr))
                painter->fillRect(rect.translated(origin), color);
        }
        i = next;
    }
}

void LayoutManager::drawGlyphsForGlyphRange(Range glyphRange, QPointF origin, QPainter *painter) {
    TextStorageBase *storage = currentStorage();
    if (!painter || !storage)
        return;
    // Kept because drawing sets other pens; the caller gets its own back at the end.
    const QPen pen = painter->pen();
    forEachSegmentInRange(glyphRange, [&](const SegmentVisit &visit) {
        const Range local = visit.local;
        if (local.length == 0)
            return;
        // Drawing needs the real layout, so the segment is laid out here if it was only estimated.
        const Location location =
            segmentLocation(visit.storedParagraph, visit.paragraph, visit.segment, visit.paragraphTop);
        const ParagraphLayout *layout = location.layout;
        // Colours: the storage's foreground overlaid by the temporary one, in display units.
        QVector<QTextLayout::FormatRange> colours;
        QColor defaultColour = Qt::black;
        for (qint64 i = local.location; i < local.end();) {
            Range stored;
            Range temporary;
            const qint64 index = location.segmentStart + i;
            const AttributeDictionary attributes = storage->attributesAtIndex(index, &stored);
            const AttributeDictionary overlay = m_temporaryAttributes.attributesAt(index, &temporary);
            // Run ends are positions in the text and i counts from the segment's start, hence the
            // subtraction before the comparison.
            const qint64 next = std::clamp<qint64>(
                std::min(stored.end(), temporary.end()) - location.segmentStart, i + 1, local.end());
            QColor colour = colorValue(overlay, AttributeName::foregroundColor);
            if (!colour.isValid())
                colour = colorValue(attributes, AttributeName::foregroundColor);
            // What is shown may differ in length from the stored characters, so the colour is
            // applied to the display units. Hidden characters give a count of 0 and no format.
            const auto [from, count] = layout->displayRange(Range(i, next - i));
            if (count > 0) {
                QTextLayout::FormatRange format;
                format.start = from;
                format.length = count;
                format.format.setForeground(colour.isValid() ? colour : defaultColour);
                colours.push_back(format);
            }
            i = next;
        }
        // The layout draws whole lines, so a clip around the requested characters keeps the rest
        // from being painted. The extra half pixel below leaves room at the lower edge.
        QRectF clip;
        for (const QRectF &rect : layout->rectsForRange(local))
            clip = clip.isNull() ? rect : clip.united(rect);
        const QPointF at = origin + location.origin;
        layout->draw(painter, at, colours, clip.adjusted(0, 0, 0, 0.5));
        // Attachments come after the text and so are painted over it.
        for (const ParagraphLayout::Attachment &attachment : layout->attachments()) {
            if (!local.contains(attachment.offset))
                continue;
            if (AttachmentCell *cell = attachment.attachment.attachmentCell()) {
                // There may be no view, as when drawing elsewhere; the cell is then given a null
                // widget.
                TextLayoutView *view = firstTextView();
                cell->drawWithFrame(painter, attachment.frame.translated(at),
                                    view ? view->layoutViewWidget() : nullptr,
                                    location.segmentStart + attachment.offset, this);
            }
        }
    });
    painter->setPen(pen);
}

// MARK: temporary attributes

AttributeDictionary LayoutManager::temporaryAttributesAtCharacterIndex(qint64 characterIndex,
                                                                       Range *effectiveRange) const {
    return m_temporaryAttributes.attributesAt(characterIndex, effectiveRange);
}

QVariant LayoutManager::temporaryAttribute(const QString &name, qint64 characterIndex,
                                           Range *effectiveRange) const {
    return m_temporaryAttributes.attributesAt(characterIndex, effectiveRange).value(name);
}

void LayoutManager::changeTemporaryAttributes(
    Range characterRange, const std::function<AttributeDictionary(const AttributeDictionary &)> &change) {
    // Must come first: a storage not seen yet replaces the temporary attributes, which would
    // discard a change made before that.
    currentStorage();
    const Range range = glyphRangeForCharacterRange(characterRange, nullptr);
    if (range.length == 0)
        return;
    // Works run by run, so that `change` sees the attributes in force on each part, and adding one
    // attribute leaves the others alone.
    for (qint64 i = range.location; i < range.end();) {
        Range run;
        const AttributeDictionary attributes = m_temporaryAttributes.attributesAt(i, &run);
        const qint64 next = std::min(run.end(), range.end());
        const AttributeDictionary changed = change(attributes);
        // Unchanged runs are not written back.
        if (changed != attributes)
            m_temporaryAttributes.setAttributes(changed, Range(i, next - i));
        i = next;
    }
    // Temporary attributes affect drawing and not positions, so a repaint is enough and no height
    // is touched.
    invalidateDisplayForCharacterRange(range);
}

// Replaces all temporary attributes of the range: the old dictionary is ignored, unlike in the
// methods that add or remove.
void LayoutManager::setTemporaryAttributes(const QVariantMap &attributes, Range characterRange) {
    const AttributeDictionary dictionary(attributes);
    changeTemporaryAttributes(characterRange, [&](const AttributeDictionary &) { return dictionary; });
}

void LayoutManager::addTemporaryAttribute(const QString &name, const QVariant &value, Range characterRange) {
    changeTemporaryAttributes(characterRange, [&](const AttributeDictionary &attributes) {
        return attributes.adding(name, value);
    });
}

void LayoutManager::addTemporaryAttributes(const QVariantMap &attributes, Range characterRange) {
    changeTemporaryAttributes(characterRange,
                              [&](const AttributeDictionary &current) { return current.adding(attributes); });
}

void LayoutManager::removeTemporaryAttribute(const QString &name, Range characterRange) {
    changeTemporaryAttributes(
        characterRange, [&](const AttributeDictionary &attributes) { return attributes.removing(name); });
}

// MARK: edits

bool LayoutManager::editInsideSegment(qint64 storedParagraph, Range newCharacterRange, qint64 changeInLength,
                                      Range invalidatedRange) {
    // Handles an edit within one segment of a long paragraph by changing that segment alone. False
    // tells processEditingForTextStorage to try another way, and the index is not touched in that
    // case.
    auto it = m_paragraphs.find(storedParagraph);
    // A paragraph with one segment gains nothing, as that segment is the whole paragraph. One that
    // spans several stored paragraphs may change where it ends.
    if (it == m_paragraphs.end() || it->second->storedParagraphCount() != 1 || it->second->segmentCount() < 2)
        return false;
    DisplayedParagraph *paragraph = it->second.get();
    const qint64 start = characterIndexForStoredParagraph(storedParagraph);
    // The edit in the old text, relative to the paragraph. One character typed at 500 in a
    // paragraph from 100 has a new range of (500, 1) and a change of 1, so the old range is (400,
    // 0).
    const Range oldRange(newCharacterRange.location - start, newCharacterRange.length - changeInLength);
    const std::size_t index = paragraph->segmentForOffset(oldRange.location);
    const DisplayedParagraph::Segment &segment = paragraph->segment(index);
    const qint64 newSegmentLength = segment.length + changeInLength;
    const Range invalidated(invalidatedRange.location - start, invalidatedRange.length);
    // The old characters must lie in the segment, its new length must stay between 1 and twice
    // segmentLength, and the invalidated range must not reach a neighbour whose layout would be
    // kept.
    if (oldRange.end() > segment.offset + segment.length || newSegmentLength <= 0 ||
        newSegmentLength > 2 * segmentLength || invalidated.location < segment.offset ||
        invalidated.end() > segment.offset + newSegmentLength)
        return false;
    GlyphRunCollector collector(currentStorage(), newCharacterRange.location);
    qint64 glyph = newCharacterRange.location;
    qint64 character = newCharacterRange.location;
    m_glyphGenerator->generateGlyphsForGlyphStorage(&collector, newCharacterRange.length, &glyph, &character);
    // Only the new characters were generated; the collector counts from their start.
    paragraph->replaceInSegment(index, oldRange, newCharacterRange.length, collector.runs());
    // The paragraph's end must still end the line, or it now runs on into the next one.
    const qint64 terminator = terminatorStart(storedParagraph);
    if (paragraph->length() > 0 && storedParagraph + 1 < m_heights->count() &&
        !terminatorEndsDisplayedParagraph(terminator, glyphKindAtIndex(terminator))) {
        // The glyph runs were already changed, so the paragraph cannot stay in the cache; the
        // caller rebuilds it from the text.
        m_paragraphs.erase(it);
        return false;
    }
    return true;
}

bool LayoutManager::appendToParagraph(qint64 storedParagraph, Range newCharacterRange,
                                      qint64 changeInLength) {
    // Text added at the end of a long last paragraph (a file read in steps): only the added text and
    // the last segment are redone, not the whole paragraph.
    auto it = m_paragraphs.find(storedParagraph);
    // Only a pure insertion qualifies: then the change in length equals the new range's length. It
    // must also reach the end of the text.
    if (it == m_paragraphs.end() || it->second->storedParagraphCount() != 1 ||
        changeInLength != newCharacterRange.length || newCharacterRange.end() != textStorage()->length())
        return false;
    DisplayedParagraph *paragraph = it->second.get();
    const qint64 start = characterIndexForStoredParagraph(storedParagraph);
    // The new text has to begin exactly where the paragraph as cached ended.
    if (start + paragraph->length() != newCharacterRange.location)
        return false;
    GlyphRunCollector collector(currentStorage(), newCharacterRange.location);
    qint64 glyph = newCharacterRange.location;
    qint64 character = newCharacterRange.location;
    m_glyphGenerator->generateGlyphsForGlyphStorage(&collector, newCharacterRange.length, &glyph, &character);
    const DisplayedParagraph::Segment &last = paragraph->segment(paragraph->segmentCount() - 1);
    const Range lastRange(last.offset, paragraph->length() - last.offset);
    // The last segment is split again together with the added text, so small steps fill it up
    // before a new one begins.
    std::vector<ParagraphLayout::GlyphRun> runs = paragraph->glyphRunsIn(lastRange);
    // The new runs count from the added text and are moved behind the old ones: after a last
    // segment of 300 characters, offset 0 becomes 300.
    for (const auto &run : collector.runs())
        runs.push_back({run.offset + lastRange.length, run.length, run.kind});
    auto segments = segmentsForRange(
        Range(start + lastRange.location, lastRange.length + newCharacterRange.length), runs);
    // segmentsForRange counted from the old last segment; the paragraph wants offsets from its own
    // start.
    for (auto &segment : segments)
        segment.offset += lastRange.location;
    paragraph->append(newCharacterRange.length, collector.runs(), std::move(segments));
    updateHeight(storedParagraph, paragraph);
    m_backgroundNext = std::min(m_backgroundNext, storedParagraph);
    return true;
}

void LayoutManager::processEditingForTextStorage(TextStorageBase *storage, int editMask,
                                                 Range newCharacterRange, qint64 changeInLength,
                                                 Range invalidatedRange) {
    // Called after the text has changed: the storage already has the new characters, while the
    // heights, cached paragraphs and temporary attributes here still describe the old ones.
    if (!storage || storage != textStorage())
        return;
    // A storage not seen before has no old state to adjust; the reset reads it as it is now.
    if (storage != m_knownStorage.data()) {
        resetLayout();
        return;
    }
    const TextSnapshot &text = storage->string();
    if (editMask & TextStorageBase::EditedCharacters) {
        // Three characters replaced by five at 10 arrive as (10, 5) with a change of 2, so the old
        // range is (10, 3).
        const Range oldRange(newCharacterRange.location, newCharacterRange.length - changeInLength);
        // Comes first and for each character edit, also on the fast paths, so that the runs stay
        // as long as the text.
        m_temporaryAttributes.replaceCharacters(oldRange, newCharacterRange.length);
        const qint64 newCount = text.lineCount();
        const qint64 oldCount = m_heights->count();
        // Starts from the character before the edit, because the edit can alter how the preceding
        // terminator reads: a line feed typed after a lone carriage return joins it.
        const qint64 first = text.lineIndexForOffset(std::max<qint64>(newCharacterRange.location - 1, 0));
        const qint64 newLast =
            std::max(first, text.lineIndexForOffset(std::min(newCharacterRange.end(), text.length())));
        // Paragraphs behind the edit are the same in both numberings, so counting from the end
        // gives the old last one. With 10 paragraphs and two breaks typed inside number 4, there
        // are now 12, the edit covers 4 to 6, 5 follow, and oldLast is 10 - 1 - 5 = 4.
        const qint64 tail = newCount - 1 - newLast;
        const qint64 oldLast = std::max(first - 1, oldCount - 1 - tail);
        // The fast paths need one paragraph before and after the edit, since no entry may be added
        // to or taken from the index.
        if (newCount == oldCount && first == newLast && oldLast == first &&
            (editInsideSegment(first, newCharacterRange, changeInLength, invalidatedRange) ||
             appendToParagraph(first, newCharacterRange, changeInLength))) {
            invalidateDisplayForCharacterRange(invalidatedRange);
            Q_EMIT layoutChanged();
            return;
        }
        // Drop the displayed paragraphs that met the edited stored ones and move the later ones.
        qint64 resetFrom = first;
        qint64 resetTo = oldLast;
        // One step back, because a displayed paragraph that starts earlier may reach into the
        // edited ones.
        auto it = m_paragraphs.upper_bound(first);
        if (it != m_paragraphs.begin())
            --it;
        while (it != m_paragraphs.end() && it->first <= oldLast) {
            // One that ends before the edit is left alone.
            const qint64 last = it->first + it->second->storedParagraphCount() - 1;
            if (last < first) {
                ++it;
                continue;
            }
            resetFrom = std::min(resetFrom, it->first);
            resetTo = std::max(resetTo, last);
            it = m_paragraphs.erase(it);
        }
        // The map's keys cannot be changed in place, so later paragraphs are moved out, renumbered
        // and put back. Their layouts count from the paragraph's start and stay valid. The order
        // is kept, so inserting at the end is right each time.
        if (newCount != oldCount) {
            std::vector<std::pair<qint64, std::unique_ptr<DisplayedParagraph>>> later;
            for (auto moved = it; moved != m_paragraphs.end(); ++moved)
                later.emplace_back(moved->first + newCount - oldCount, std::move(moved->second));
            m_paragraphs.erase(it, m_paragraphs.end());
            for (auto &[stored, paragraph] : later)
                m_paragraphs.emplace_hint(m_paragraphs.end(), stored, std::move(paragraph));
        }
        // The same last paragraph in the new numbering: in the example above, 4 becomes 6, so one
        // entry is removed and three estimates go in.
        const qint64 newResetTo = resetTo + newCount - oldCount;
        replaceWithEstimates(resetFrom, resetTo - resetFrom + 1, newResetTo);
        m_backgroundNext = std::min(m_backgroundNext, resetFrom);
    }
    Range actual;
    // Must follow the steps above: it converts positions with the new text, so the index has to
    // have the new number of paragraphs by then.
    invalidateLayoutForCharacterRange(invalidatedRange, &actual);
    // Edited characters can move all lines below, so the repaint runs to the end of the text. A
    // change of attributes repaints the invalidated paragraphs.
    const bool movedLines = (editMask & TextStorageBase::EditedCharacters) != 0;
    invalidateDisplayForCharacterRange(movedLines ? Range(actual.location, text.length() - actual.location)
                                                  : actual);
}

// MARK: background layout

void LayoutManager::backgroundLayoutStep() {
    // Replaces estimates by exact heights for one short slice, then starts the timer again if any
    // are left. Texts longer than the limit keep their estimates until they are looked at.
    if (!m_backgroundLayoutEnabled || !currentStorage() || !m_container ||
        currentStorage()->length() > backgroundLayoutLimit)
        return;
    QElapsedTimer timer;
    timer.start();
    const double heightBefore = m_heights->totalHeight();
    qint64 stored = m_heights->nextEstimated(m_backgroundNext);
    // updateHeight would announce each corrected paragraph; one signal after the loop stands for
    // them all. The earlier state is kept, because signals may already have been blocked by a
    // caller.
    const bool signals = blockSignals(true);
    while (stored < m_heights->count() && timer.elapsed() < backgroundSliceMs) {
        const qint64 start = displayedStartForStoredParagraph(stored);
        const bool cached = m_paragraphs.count(start) != 0;
        DisplayedParagraph *paragraph = displayedParagraphForStoredParagraph(start);
        bool laidOut = false;
        // The time is checked only after a segment has been laid out, so each visit makes progress
        // even with a slow segment.
        for (std::size_t i = 0;
             i < paragraph->segmentCount() && (!laidOut || timer.elapsed() < backgroundSliceMs); ++i) {
            // Finished in an earlier slice; its size was kept when its layout was dropped.
            if (paragraph->segment(i).exact)
                continue;
            laidOut = true;
            const bool hadLayout = paragraph->segment(i).layout != nullptr;
            ensureSegmentLayout(start, paragraph, i);
            // Only the height was wanted: keep no layout that was not there.
            if (!hadLayout)
                paragraph->segment(i).layout.reset();
        }
        // Read before the paragraph may be erased; the index keeps the answer either way.
        const bool finished = m_heights->entry(start).exact;
        // Plain paragraphs that were not cached before go again, so that the pass does not push
        // out those in use. Ones with several segments stay, as they hold the sizes measured so
        // far, and so do joined ones, which hold the span found.
        if (!cached && paragraph->segmentCount() == 1 && paragraph->storedParagraphCount() == 1)
            m_paragraphs.erase(start);
        if (!finished) {
            // The slice ended inside this paragraph: go on with it next time.
            stored = start;
            break;
        }
        // Goes on behind this paragraph; stored ones joined to it are marked exact with no height
        // and are passed over.
        stored = m_heights->nextEstimated(start + 1);
    }
    // The end is reached, but estimates may remain above the starting point, so the search begins
    // again at the top. If it finds none, the timer is not started.
    if (stored >= m_heights->count())
        stored = m_heights->nextEstimated(0);
    // Has to come before the signal below, which would otherwise be swallowed.
    blockSignals(signals);
    m_backgroundNext = stored;
    if (m_heights->totalHeight() != heightBefore)
        Q_EMIT layoutChanged();
    if (stored < m_heights->count())
        m_backgroundTimer.start();
}

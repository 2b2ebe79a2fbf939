#include "vintrel/ColoringEngine.h"

#include "vintrel/ParagraphCache_p.h"
#include "vintrel/PendingSpans_p.h"
#include "vintrel/RunCollector_p.h"
#include "vintrel/SyntaxRepository_p.h"
#include "vintrel/VintrelLog_p.h"

#include <algorithm>
#include <vector>

namespace {

const ColorRuns noRuns;

} // namespace

// The cache covers the paragraphs coloured so far and grows with the colouring, so opening a huge
// text costs only what is coloured. Every paragraph beyond it is pending.
struct ColoringEngine::Private {
    const LineProvider &lines;
    std::unique_ptr<RunCollector> collector;
    ParagraphCache cache;
    PendingSpans pending;
    int count = 0;
    int colored = 0;
    int runsFirst = 0;
    int runsEnd = INT_MAX;

    explicit Private(const LineProvider &lines)
        : lines(lines) {}

    void reset() {
        cache = ParagraphCache();
        count = std::max(lines.paragraphCount(), 0);
        cache.reserve(size_t(count) + size_t(count) / 8);
        pending.reset(count);
        colored = 0;
    }

    bool wantsRuns(int index) const { return index >= runsFirst && index < runsEnd; }

    void colorParagraph(int index, ParagraphEntry &entry, const KSyntaxHighlighting::State &state) {
        const QString text = lines.paragraphText(index);
        entry.runs.clear();
        entry.input = state;
        if (text.size() > longParagraphLimit) {
            entry.output = state;
            return;
        }
        KSyntaxHighlighting::State output =
            collector->collect(text, state, wantsRuns(index) ? &entry.runs : nullptr);
        // The library hands back a state of its own for every line, even an unchanged one: equal
        // states share the one coming in, so millions of lines keep only the states that differ.
        entry.output = output == state ? state : std::move(output);
    }

    // Grows by steps of a few thousand entries: the room is taken at once (reset), so a step costs
    // only its own entries, and the first edit after colouring millions of lines moves only the
    // entries between it and the coloured end, not half as many again beyond it.
    ParagraphEntry &entry(int index) {
        const int cached = cache.size();
        if (index >= cached)
            cache.replace(cached, 0, std::min(count - cached, std::max(index + 1 - cached, 4096)));
        return cache[index];
    }
};

ColoringEngine::ColoringEngine(SyntaxType type, const LineProvider &lines)
    : d(std::make_unique<Private>(lines)) {
    const KSyntaxHighlighting::Definition definition = SyntaxRepository::definition(type);
    if (definition.isValid()) {
        d->collector = std::make_unique<RunCollector>(definition);
        d->reset();
    }
}

ColoringEngine::~ColoringEngine() = default;

bool ColoringEngine::colorsAnything() const {
    return d->collector != nullptr;
}

void ColoringEngine::paragraphsReplaced(int first, int removed, int inserted) {
    if (!d->collector)
        return;
    if (first < 0 || removed < 0 || inserted < 0 || first + removed > d->count ||
        d->count - removed + inserted != d->lines.paragraphCount()) {
        qCWarning(lcVintrel) << "Paragraph change" << first << removed << inserted << "does not fit"
                             << d->count << "paragraphs; colouring again from the start";
        d->reset();
        return;
    }
    d->runsFirst = movedParagraph(d->runsFirst, false, first, removed, inserted);
    d->runsEnd = d->runsEnd == INT_MAX ? INT_MAX : movedParagraph(d->runsEnd, true, first, removed, inserted);
    const int cached = d->cache.size();
    d->pending.replace(first, removed, inserted);
    d->count += inserted - removed;
    if (first + removed < cached) {
        d->cache.replace(first, removed, inserted);
    } else if (first < cached) {
        // The change reaches the cache's end (text added at the end, as a file read in batches
        // is): the cache ends where it starts, since everything after it is pending. Keeping the
        // new entries would fill the cache with millions that the next edit above has to move.
        d->cache.replace(first, cached - first, 0);
    }
    // A removal that inserts nothing joins two coloured neighbours whose states were never
    // compared: the one after the gap must be looked at again.
    if (inserted == 0 && first < d->count)
        d->pending.replace(first, 1, 1);
    d->colored = std::min(d->colored, first);
}

void ColoringEngine::reset() {
    if (d->collector)
        d->reset();
}

int ColoringEngine::movedParagraph(int paragraph, bool isEnd, int first, int removed, int inserted) {
    if (paragraph <= first)
        return paragraph;
    if (paragraph >= first + removed)
        return paragraph + inserted - removed;
    return isEnd ? first + inserted : first;
}

void ColoringEngine::setRunsWindow(int first, int end) {
    if (!d->collector)
        return;
    const int oldFirst = d->runsFirst;
    const int oldEnd = std::min(d->runsEnd, d->cache.size());
    d->runsFirst = first;
    d->runsEnd = end;
    for (int i = oldFirst; i < oldEnd; ++i) {
        if (!d->wantsRuns(i))
            d->cache[i].runs.clear();
    }
    // Below coloredCount() every entry is current; beyond it, entries not pending are coloured
    // again only if their state turns out to have changed, so they need their runs now too.
    const int entering = std::min(end, d->cache.size());
    for (int i = std::max(first, 0); i < entering; ++i) {
        if ((i < oldFirst || i >= oldEnd) && (i < d->colored || !d->pending.contains(i))) {
            ParagraphEntry &entry = d->cache[i];
            d->colorParagraph(i, entry, entry.input);
        }
    }
}

ColoringPass ColoringEngine::colorUntil(int end, int budget) {
    ColoringPass pass;
    if (!d->collector)
        return pass;
    const int count = d->count;
    end = std::min(end, count);
    int index = d->colored;
    KSyntaxHighlighting::State state = index > 0 ? d->cache[index - 1].output : KSyntaxHighlighting::State();
    pass.first = pass.end = index;
    while (index < end && budget > 0) {
        ParagraphEntry &entry = d->entry(index);
        if (!d->pending.contains(index) && entry.input == state) {
            // Same text, same state in: everything up to the next changed paragraph stands.
            index = d->pending.nextFrom(index, count);
            state = d->cache[index - 1].output;
            continue;
        }
        d->colorParagraph(index, entry, state);
        d->pending.done(index);
        if (pass.isEmpty())
            pass.first = index;
        pass.end = index + 1;
        state = entry.output;
        ++index;
        --budget;
    }
    // Stopping short leaves the next paragraph coloured from a state that may have changed; later
    // jumps over cached paragraphs must not pass it unchecked.
    if (index < count && !d->pending.contains(index) && d->cache[index].input != state)
        d->pending.replace(index, 1, 1);
    d->colored = index;
    return pass;
}

int ColoringEngine::coloredCount() const {
    return d->collector ? d->colored : d->lines.paragraphCount();
}

bool ColoringEngine::isComplete() const {
    return !d->collector || d->colored >= d->count;
}

const ColorRuns &ColoringEngine::runs(int paragraph) const {
    if (!d->collector || paragraph < 0 || paragraph >= d->colored)
        return noRuns;
    return d->cache[paragraph].runs;
}

#include "vintrel/ColoringEngine.h"

#include "vintrel/ParagraphCache_p.h"
#include "vintrel/PendingSpans_p.h"
#include "vintrel/RunCollector_p.h"
#include "vintrel/StateCheckpoints_p.h"
#include "vintrel/SyntaxRepository_p.h"
#include "vintrel/VintrelLog_p.h"

#include <algorithm>
#include <vector>

namespace {

const ColorRuns noRuns;

} // namespace

// The cache covers the paragraphs coloured so far from `base`, whose state coming in is
// `baseState`, and grows with the colouring, so opening a huge text costs only what is coloured.
// Every paragraph beyond it is pending.
struct ColoringEngine::Private {
    const LineProvider &lines;
    std::unique_ptr<RunCollector> collector;
    std::unique_ptr<StateCheckpoints> checkpoints;
    ParagraphCache cache;
    PendingSpans pending;
    int count = 0;
    int base = 0;
    KSyntaxHighlighting::State baseState;
    int colored = 0;
    int runsFirst = 0;
    int runsEnd = INT_MAX;
    bool waiting = false;
    std::function<void()> statesArrived;

    explicit Private(const LineProvider &lines)
        : lines(lines) {}

    void reset() {
        count = std::max(lines.paragraphCount(), 0);
        checkpoints->reset();
        rebase(StateCheckpoint());
        scanIfLong();
    }

    // Colouring starts again at a checkpoint; the runs coloured so far go.
    void rebase(const StateCheckpoint &checkpoint) {
        base = checkpoint.line;
        baseState = checkpoint.state;
        cache = ParagraphCache();
        const size_t rest = size_t(count - base);
        cache.reserve(rest + rest / 8);
        pending.reset(base, count);
        colored = base;
    }

    // A long text gets its checkpoints once it is in, and again as it grows at its end (as a file
    // read in batches does); other edits make them wanted only when the window goes far.
    void scanIfLong() {
        if (count > 8 * checkpoints->interval())
            checkpoints->request();
    }

    // Moves the coloured stretch to the checkpoint above a window far below it or above its
    // start. Sets `waiting` while no checkpoint near enough is known but a scan will bring one.
    void followWindow() {
        waiting = false;
        if (count == 0)
            return;
        const int target = std::min(runsFirst, count - 1);
        const int reach = 2 * checkpoints->interval();
        if (target >= base && target - colored <= reach)
            return;
        const StateCheckpoint &nearest = checkpoints->exactAtOrBefore(target);
        const bool near = target - nearest.line <= reach;
        if (target < base || (near && nearest.line > colored))
            rebase(nearest);
        if (!near && checkpoints->request())
            waiting = checkpoints->isScanning();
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

    // The cache entry of a paragraph at or after the base.
    ParagraphEntry &at(int index) { return cache[index - base]; }
    int cachedEnd() const { return base + cache.size(); }

    // Grows by steps of a few thousand entries: the room is taken at once (rebase), so a step costs
    // only its own entries, and the first edit after colouring millions of lines moves only the
    // entries between it and the coloured end, not half as many again beyond it.
    ParagraphEntry &entry(int index) {
        const int cached = cache.size();
        const int wanted = index - base;
        if (wanted >= cached)
            cache.replace(cached, 0, std::min(count - base - cached, std::max(wanted + 1 - cached, 4096)));
        return at(index);
    }
};

ColoringEngine::ColoringEngine(SyntaxType type, const LineProvider &lines, int checkpointInterval)
    : d(std::make_unique<Private>(lines)) {
    const KSyntaxHighlighting::Definition definition = SyntaxRepository::definition(type);
    if (!definition.isValid())
        return;
    d->collector = std::make_unique<RunCollector>(definition);
    // The first line loads the definition and those it includes here; worker threads only read them.
    d->collector->collect(QStringView(), KSyntaxHighlighting::State(), nullptr);
    d->checkpoints = std::make_unique<StateCheckpoints>(definition, lines, checkpointInterval);
    d->checkpoints->setArrivedHandler([this] {
        if (d->waiting && d->statesArrived)
            d->statesArrived();
    });
    d->reset();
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
    const bool atEnd = first + removed >= d->count;
    d->count += inserted - removed;
    d->checkpoints->paragraphsReplaced(first, removed, inserted);
    if (first < d->base) {
        // The base's state may have changed: colour again from a checkpoint that still holds.
        d->rebase(d->checkpoints->exactAtOrBefore(first));
    } else {
        const int cached = d->cachedEnd();
        d->pending.replace(first, removed, inserted);
        if (first + removed < cached) {
            d->cache.replace(first - d->base, removed, inserted);
        } else if (first < cached) {
            // The change reaches the cache's end (text added at the end, as a file read in batches
            // is): the cache ends where it starts, since everything after it is pending. Keeping the
            // new entries would fill the cache with millions that the next edit above has to move.
            d->cache.replace(first - d->base, cached - first, 0);
        }
        // A removal that inserts nothing joins two coloured neighbours whose states were never
        // compared: the one after the gap must be looked at again.
        if (inserted == 0 && first < d->count)
            d->pending.replace(first, 1, 1);
        d->colored = std::min(d->colored, first);
    }
    if (atEnd)
        d->scanIfLong();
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
    const int oldEnd = std::min(d->runsEnd, d->cachedEnd());
    d->runsFirst = first;
    d->runsEnd = end;
    for (int i = std::max(oldFirst, d->base); i < oldEnd; ++i) {
        if (!d->wantsRuns(i))
            d->at(i).runs.clear();
    }
    // Below coloredCount() every entry is current; beyond it, entries not pending are coloured
    // again only if their state turns out to have changed, so they need their runs now too.
    const int entering = std::min(end, d->cachedEnd());
    for (int i = std::max(first, d->base); i < entering; ++i) {
        if ((i < oldFirst || i >= oldEnd) && (i < d->colored || !d->pending.contains(i))) {
            ParagraphEntry &entry = d->at(i);
            d->colorParagraph(i, entry, entry.input);
        }
    }
}

ColoringPass ColoringEngine::colorUntil(int end, int budget) {
    ColoringPass pass;
    if (!d->collector)
        return pass;
    d->followWindow();
    int index = d->colored;
    pass.first = pass.end = index;
    if (d->waiting)
        return pass;
    const int count = d->count;
    end = std::min(end, count);
    KSyntaxHighlighting::State state = index > d->base ? d->at(index - 1).output : d->baseState;
    while (index < end && budget > 0) {
        ParagraphEntry &entry = d->entry(index);
        if (!d->pending.contains(index) && entry.input == state) {
            // Same text, same state in: everything up to the next changed paragraph stands.
            index = d->pending.nextFrom(index, count);
            state = d->at(index - 1).output;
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
    if (index < count && !d->pending.contains(index) && d->at(index).input != state)
        d->pending.replace(index, 1, 1);
    d->colored = index;
    return pass;
}

int ColoringEngine::coloredFirst() const {
    return d->collector ? d->base : 0;
}

int ColoringEngine::coloredCount() const {
    return d->collector ? d->colored : d->lines.paragraphCount();
}

bool ColoringEngine::isComplete() const {
    return !d->collector || (d->base == 0 && d->colored >= d->count);
}

bool ColoringEngine::isWaitingForStates() const {
    return d->collector && d->waiting;
}

void ColoringEngine::setStatesArrivedHandler(std::function<void()> handler) {
    d->statesArrived = std::move(handler);
}

const ColorRuns &ColoringEngine::runs(int paragraph) const {
    if (!d->collector || paragraph < d->base || paragraph >= d->colored)
        return noRuns;
    return d->cache[paragraph - d->base].runs;
}

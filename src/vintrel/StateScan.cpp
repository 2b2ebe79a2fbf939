#include "vintrel/ColoringEngine.h"
#include "vintrel/LineSnapshot.h"
#include "vintrel/RunCollector_p.h"
#include "vintrel/StateScan_p.h"

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <functional>

using KSyntaxHighlighting::State;

namespace {

// A sequential stretch that does not come back to the earlier states (a comment opened above and
// left open) is handed to the parallel scan after this many intervals.
constexpr int convergenceIntervals = 16;
// Chunks of the parallel scan are at least this many intervals long, and there are a few per
// thread, so a slow thread does not hold up the rest.
constexpr int chunkIntervals = 16;
constexpr int chunksPerThread = 4;

// The chunks run in a pool of their own: a scan waits for its chunks on a thread of the global
// pool, and chunks queued behind scans that wait could never start there. Made after the
// definitions' repository, so it is gone, its threads joined, before the repository is.
class ChunkPool : public QThreadPool {
public:
    ChunkPool() { setMaxThreadCount(StateScan::workerCount()); }
};

QThreadPool &chunkPool() {
    static ChunkPool pool;
    return pool;
}

// One thread's walker: its own highlighter over the shared, read-only definition.
class Walker {
public:
    Walker(const LineSnapshot &text, const KSyntaxHighlighting::Definition &definition,
           const std::atomic<bool> &cancel)
        : m_text(text)
        , m_collector(definition)
        , m_cancel(cancel) {}

    bool isCancelled() const { return m_cancel.load(std::memory_order_relaxed); }

    // The state after paragraphs [first, end) coming in with `state`. `before` sees the state each
    // paragraph begins in and ends the walk by returning false; `*stopped` then says so. Long
    // paragraphs leave the state as it was, as the engine leaves it.
    State walk(int first, int end, State state, const std::function<bool(int, const State &)> &before,
               bool *stopped = nullptr) {
        int line = first;
        bool ended = false;
        m_text.forEachParagraph(first, end, [&](QStringView paragraph) {
            if (((line - first) & 255) == 0 && isCancelled()) {
                ended = true;
                return false;
            }
            if (before && !before(line, state)) {
                ended = true;
                return false;
            }
            if (paragraph.size() <= ColoringEngine::longParagraphLimit) {
                State next = m_collector.collect(paragraph, state, nullptr);
                if (!(next == state))
                    state = std::move(next);
            }
            ++line;
            return true;
        });
        if (stopped)
            *stopped = ended;
        return state;
    }

private:
    const LineSnapshot &m_text;
    RunCollector m_collector;
    const std::atomic<bool> &m_cancel;
};

// Appends a checkpoint, sharing the previous one's state when they are equal: most of a text's
// checkpoints hold the same few states.
void append(std::vector<StateCheckpoint> &checkpoints, int line, const State &state) {
    if (!checkpoints.empty() && checkpoints.back().state == state)
        checkpoints.push_back({line, checkpoints.back().state});
    else
        checkpoints.push_back({line, state});
}

// A stretch of the parallel scan, coloured from a guessed state.
struct Chunk {
    int first = 0;
    int end = 0;
    State start;
    std::vector<StateCheckpoint> checkpoints; // at first, first + interval, …
    State afterFirst;                         // the state after paragraph `first`
    State endState;
};

class Scan {
public:
    Scan(const LineSnapshot &text, const KSyntaxHighlighting::Definition &definition, int interval,
         const std::atomic<bool> &cancel)
        : m_text(text)
        , m_definition(definition)
        , m_interval(interval)
        , m_cancel(cancel)
        , m_walker(text, definition, cancel)
        , m_count(text.paragraphCount()) {}

    std::vector<StateCheckpoint> run(const StateCheckpoint &from,
                                     const std::vector<EarlierCheckpoint> &earlier) {
        append(m_result, from.line, from.state);
        StateCheckpoint current = followEarlier(from, earlier);
        if (current.line < m_count)
            scanInParallel(current);
        if (m_walker.isCancelled())
            return {};
        return std::move(m_result);
    }

private:
    // Walks from `current` to `end`, appending checkpoints on the way; the state at `end`.
    State walkTo(const StateCheckpoint &current, int end) {
        return m_walker.walk(current.line, end, current.state, [&](int line, const State &state) {
            if (line > current.line && (line - current.line) % m_interval == 0)
                append(m_result, line, state);
            return true;
        });
    }

    // Checks the earlier checkpoints in order; returns where the rest must be scanned from.
    StateCheckpoint followEarlier(StateCheckpoint current, const std::vector<EarlierCheckpoint> &earlier) {
        bool vouched = false;
        int unconvergedSince = current.line;
        for (const EarlierCheckpoint &checkpoint : earlier) {
            if (checkpoint.line <= current.line || checkpoint.line >= m_count || m_walker.isCancelled())
                continue;
            if (vouched && !checkpoint.afterEdit) {
                current = {checkpoint.line, checkpoint.state};
                append(m_result, current.line, current.state);
                continue;
            }
            const State state = walkTo(current, checkpoint.line);
            vouched = state == checkpoint.state;
            current = {checkpoint.line, state};
            append(m_result, current.line, current.state);
            if (vouched)
                unconvergedSince = current.line;
            else if (current.line - unconvergedSince > convergenceIntervals * m_interval)
                return current;
        }
        // Vouched up to the last one: only what follows it needs walking.
        return current;
    }

    void scanInParallel(const StateCheckpoint &from) {
        const int remaining = m_count - from.line;
        const int threads = std::max(chunkPool().maxThreadCount(), 1);
        int chunkLines = std::max(remaining / (threads * chunksPerThread), chunkIntervals * m_interval);
        chunkLines = (chunkLines + m_interval - 1) / m_interval * m_interval;
        std::vector<Chunk> chunks;
        for (int first = from.line; first < m_count; first += chunkLines)
            chunks.push_back({first, std::min(first + chunkLines, m_count), State(), {}, State(), State()});
        chunks.front().start = from.state;
        std::vector<QFuture<void>> colored;
        for (Chunk &chunk : chunks)
            colored.push_back(QtConcurrent::run(&chunkPool(), [this, &chunk] { color(chunk); }));
        for (QFuture<void> &future : colored)
            future.waitForFinished();
        if (m_walker.isCancelled())
            return;
        State incoming = chunks.front().endState;
        for (size_t i = 1; i < chunks.size(); ++i)
            incoming = verify(chunks[i], incoming);
        for (const Chunk &chunk : chunks) {
            for (const StateCheckpoint &checkpoint : chunk.checkpoints) {
                if (checkpoint.line > m_result.back().line)
                    append(m_result, checkpoint.line, checkpoint.state);
            }
        }
    }

    void color(Chunk &chunk) const {
        Walker walker(m_text, m_definition, m_cancel);
        chunk.endState = walker.walk(chunk.first, chunk.end, chunk.start, [&](int line, const State &state) {
            if ((line - chunk.first) % m_interval == 0)
                chunk.checkpoints.push_back({line, state});
            if (line == chunk.first + 1)
                chunk.afterFirst = state;
            return true;
        });
        if (chunk.end - chunk.first == 1)
            chunk.afterFirst = chunk.endState;
    }

    // Puts the state the chunk really begins in at its start; where the guess made a difference,
    // walks it again until its states agree with the guessed ones. Returns the state after it.
    State verify(Chunk &chunk, const State &incoming) {
        chunk.checkpoints.front().state = incoming;
        if (m_walker.walk(chunk.first, chunk.first + 1, incoming, {}) == chunk.afterFirst)
            return chunk.endState;
        size_t next = 1;
        bool agreed = false;
        const State end = m_walker.walk(chunk.first, chunk.end, incoming, [&](int line, const State &state) {
            if (next >= chunk.checkpoints.size() || chunk.checkpoints[next].line != line)
                return true;
            if (state == chunk.checkpoints[next].state) {
                agreed = true;
                return false;
            }
            chunk.checkpoints[next++].state = state;
            return true;
        });
        return agreed ? chunk.endState : end;
    }

    const LineSnapshot &m_text;
    const KSyntaxHighlighting::Definition m_definition;
    const int m_interval;
    const std::atomic<bool> &m_cancel;
    Walker m_walker;
    const int m_count;
    std::vector<StateCheckpoint> m_result;
};

} // namespace

// One: the library runs on one thread at a time (RunCollector), so more workers would only queue
// for it, and beside the main thread's colouring a single worker keeps the wait for it short.
int StateScan::workerCount() {
    return 1;
}

std::vector<StateCheckpoint> StateScan::run(const LineSnapshot &text,
                                            const KSyntaxHighlighting::Definition &definition,
                                            const StateCheckpoint &from,
                                            const std::vector<EarlierCheckpoint> &earlier, int interval,
                                            const std::atomic<bool> &cancel) {
    return Scan(text, definition, std::max(interval, 1), cancel).run(from, earlier);
}

#include "platform/core/Dispatch.h"
#include "vintrel/LineProvider.h"
#include "vintrel/StateCheckpoints_p.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <tuple>

struct StateCheckpoints::Scan {
    std::atomic<bool> cancel{false};
    QFuture<void> future;
    std::vector<StateCheckpoint> kept; // the exact checkpoints above where it starts
    std::vector<StateCheckpoint> result;
    std::vector<std::tuple<int, int, int>> edits; // made since it started, in order
};

StateCheckpoints::StateCheckpoints(const KSyntaxHighlighting::Definition &definition,
                                   const LineProvider &lines, int interval)
    : m_definition(definition)
    , m_lines(lines)
    , m_interval(std::max(interval, 1)) {
    reset();
}

// A scan stops within a few hundred paragraphs of being cancelled; it reads the definition, which
// must not go away under it.
StateCheckpoints::~StateCheckpoints() {
    if (m_scan)
        m_scan->cancel = true;
    for (QFuture<void> &future : m_cancelled)
        future.waitForFinished();
    if (m_scan)
        m_scan->future.waitForFinished();
}

void StateCheckpoints::setArrivedHandler(std::function<void()> handler) {
    m_arrived = std::move(handler);
}

void StateCheckpoints::reset() {
    if (m_scan) {
        m_scan->cancel = true;
        m_cancelled.erase(std::remove_if(m_cancelled.begin(), m_cancelled.end(),
                                         [](const QFuture<void> &future) { return future.isFinished(); }),
                          m_cancelled.end());
        m_cancelled.push_back(m_scan->future);
        m_scan.reset();
    }
    m_exact = {StateCheckpoint()};
    m_earlier.clear();
}

void StateCheckpoints::paragraphsReplaced(int first, int removed, int inserted) {
    if (m_scan)
        m_scan->edits.emplace_back(first, removed, inserted);
    moveAfterEdit(first, removed, inserted);
}

// The exact checkpoints after `first` become earlier ones; earlier ones inside the replaced
// paragraphs go, those after them move, and the first of those is marked as following an edit.
// A checkpoint at `first` stays exact: the state a paragraph begins in depends only on those above.
void StateCheckpoints::moveAfterEdit(int first, int removed, int inserted) {
    const auto after = std::upper_bound(m_exact.begin(), m_exact.end(), first,
                                        [](int line, const StateCheckpoint &c) { return line < c.line; });
    std::vector<EarlierCheckpoint> earlier;
    earlier.reserve(size_t(m_exact.end() - after) + m_earlier.size());
    for (auto it = after; it != m_exact.end(); ++it)
        earlier.push_back({it->line, std::move(it->state), false});
    m_exact.erase(after, m_exact.end());
    bool marked = false;
    for (EarlierCheckpoint &checkpoint : m_earlier)
        earlier.push_back(std::move(checkpoint));
    m_earlier.clear();
    for (EarlierCheckpoint &checkpoint : earlier) {
        if (checkpoint.line > first && checkpoint.line < first + removed)
            continue;
        if (checkpoint.line >= first + removed && checkpoint.line > first) {
            checkpoint.line += inserted - removed;
            checkpoint.afterEdit = checkpoint.afterEdit || !marked;
            marked = true;
        }
        m_earlier.push_back(std::move(checkpoint));
    }
}

const StateCheckpoint &StateCheckpoints::exactAtOrBefore(int line) const {
    const auto after = std::upper_bound(m_exact.begin(), m_exact.end(), line,
                                        [](int line, const StateCheckpoint &c) { return line < c.line; });
    return after == m_exact.begin() ? m_exact.front() : *(after - 1);
}

bool StateCheckpoints::isComplete() const {
    return m_earlier.empty() && m_lines.paragraphCount() - m_exact.back().line <= m_interval;
}

bool StateCheckpoints::isScanning() const {
    return m_scan != nullptr;
}

bool StateCheckpoints::request() {
    if (m_scan || isComplete())
        return true;
    std::shared_ptr<const LineSnapshot> snapshot = m_lines.snapshot();
    if (!snapshot)
        return false;
    auto scan = std::make_shared<Scan>();
    scan->kept.assign(m_exact.begin(), m_exact.end() - 1);
    const StateCheckpoint from = m_exact.back();
    m_scan = scan;
    scan->future = QtConcurrent::run([this, scan, snapshot = std::move(snapshot), definition = m_definition,
                                      from, earlier = m_earlier, interval = m_interval] {
        scan->result = StateScan::run(*snapshot, definition, from, earlier, interval, scan->cancel);
        if (!scan->cancel)
            Main(&m_receiver, [this, scan] { finished(scan); });
    });
    return true;
}

// The scan's checkpoints hold for the text it read; the edits made since are applied to them.
void StateCheckpoints::finished(const std::shared_ptr<Scan> &scan) {
    if (scan != m_scan)
        return;
    m_scan.reset();
    if (scan->result.empty())
        return;
    m_exact = std::move(scan->kept);
    m_exact.insert(m_exact.end(), std::make_move_iterator(scan->result.begin()),
                   std::make_move_iterator(scan->result.end()));
    m_earlier.clear();
    for (const auto &[first, removed, inserted] : scan->edits)
        moveAfterEdit(first, removed, inserted);
    if (m_arrived)
        m_arrived();
}

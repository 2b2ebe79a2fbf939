#pragma once

#include "vintrel/StateScan_p.h"

#include <QFuture>
#include <QObject>
#include <functional>
#include <memory>

class LineProvider;

// The engine's state every few thousand paragraphs of a text, computed on worker threads over a
// snapshot, so a jump far into a long text is coloured from the checkpoint just above it instead of
// from the top. `exact` checkpoints hold for the text as it is now; an edit moves those after it to
// the earlier ones, which the next scan checks (usually one interval past the edit, where the
// state comes out the same again) instead of walking the whole rest. One scan at a time; edits
// made while it runs are applied to its result when it comes back. Costs a few states per
// interval: a few hundred kilobytes for a gigabyte of text. Main thread; the provider must outlive
// this object.
class StateCheckpoints {
public:
    StateCheckpoints(const KSyntaxHighlighting::Definition &definition, const LineProvider &lines,
                     int interval);
    ~StateCheckpoints();
    StateCheckpoints(const StateCheckpoints &) = delete;
    StateCheckpoints &operator=(const StateCheckpoints &) = delete;

    int interval() const { return m_interval; }

    // Called on the main thread when a scan's checkpoints have been taken in.
    void setArrivedHandler(std::function<void()> handler);

    // Forget everything but the start, as after the whole text was replaced.
    void reset();
    // The old paragraphs [first, first + removed) are now [first, first + inserted).
    void paragraphsReplaced(int first, int removed, int inserted);

    // The last exact checkpoint at or before `line` (the start of the text at least).
    const StateCheckpoint &exactAtOrBefore(int line) const;
    // Every part of the text has an exact checkpoint within an interval above it.
    bool isComplete() const;
    bool isScanning() const;
    // Starts a scan unless one runs or the checkpoints are complete; false when none can run (the
    // provider has no snapshot).
    bool request();

private:
    struct Scan;
    void moveAfterEdit(int first, int removed, int inserted);
    void finished(const std::shared_ptr<Scan> &scan);

    const KSyntaxHighlighting::Definition m_definition;
    const LineProvider &m_lines;
    const int m_interval;
    std::vector<StateCheckpoint> m_exact;     // sorted, the first at line 0
    std::vector<EarlierCheckpoint> m_earlier; // sorted, all after the last exact one
    std::shared_ptr<Scan> m_scan;
    std::vector<QFuture<void>> m_cancelled; // scans still stopping
    std::function<void()> m_arrived;
    QObject m_receiver; // what the scan's result is handed to
};

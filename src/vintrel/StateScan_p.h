#pragma once

#include <KSyntaxHighlighting/Definition>
#include <KSyntaxHighlighting/State>
#include <atomic>
#include <vector>

class LineSnapshot;

// The state the engine is in as paragraph `line` begins.
struct StateCheckpoint {
    int line = 0;
    KSyntaxHighlighting::State state;
};

// A checkpoint of the text before its latest edits, moved to the line it is on now: right as long
// as the state at an earlier one is, unless `afterEdit` (an edit lies between the two).
struct EarlierCheckpoint {
    int line = 0;
    KSyntaxHighlighting::State state;
    bool afterEdit = false;
};

// Computes the engine's state at paragraphs of a text that does not change, on worker threads.
// Nothing here touches the repository: the definition must have been used once already (so it and
// what it includes are loaded), after which the library only reads it, and every worker has a
// highlighter of its own.
class StateScan {
public:
    // Threads that colour chunks at the same time.
    static int workerCount();

    // Checkpoints from `from` (whose state is right) to the end of the text, at most `interval`
    // paragraphs apart. The earlier checkpoints after `from` are checked where they follow an edit:
    // one whose state comes out the same again vouches for those after it. Where none are left,
    // the rest is split into chunks coloured in parallel from the default state; each chunk is then
    // checked against the state its predecessor really ended in, and walked again only as far as
    // the guess was wrong. Returns nothing once `cancel` is set.
    static std::vector<StateCheckpoint> run(const LineSnapshot &text,
                                            const KSyntaxHighlighting::Definition &definition,
                                            const StateCheckpoint &from,
                                            const std::vector<EarlierCheckpoint> &earlier, int interval,
                                            const std::atomic<bool> &cancel);
};

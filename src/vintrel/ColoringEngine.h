#pragma once

#include "vintrel/ColorRun.h"
#include "vintrel/LineProvider.h"
#include "vintrel/SyntaxType.h"

#include <climits>
#include <functional>
#include <memory>

// The paragraphs one colouring pass recoloured: [first, end); empty when nothing needed colour.
struct ColoringPass {
    int first = 0;
    int end = 0;

    bool isEmpty() const { return end <= first; }
};

// Colours a text paragraph by paragraph without a view. It keeps the engine's state after every
// paragraph it coloured, so an edit recolours from its first changed paragraph only until the state
// after a paragraph equals the cached one; from there on the cached runs stand. A caller colours as
// far as it shows (`colorUntil`, in slices with a budget per call) and reads the runs of coloured
// paragraphs. Runs are kept only for the paragraphs of the runs window (all by default): a caller
// that shows a few pages of a huge text keeps a few pages of runs, and states for the rest.
// The coloured paragraphs are one stretch, [coloredFirst(), coloredCount()). It starts at the top,
// unless the runs window lies far below it in a long text: the states of a few paragraphs every
// checkpoint interval are then computed on worker threads (when the provider gives snapshots), and
// the stretch starts again at the checkpoint just above the window, in the state a walk from the
// top would have reached there.
// Main thread; the provider must outlive the engine and report every change through
// `paragraphsReplaced` before the next `colorUntil`.
class ColoringEngine {
public:
    // Longer paragraphs are not given to the engine: its cost grows faster than the length, so one
    // minified line could stall the editor. They show in the text colour and leave the state as it was.
    static constexpr int longParagraphLimit = 20000;
    // Paragraphs between two checkpoints; a text longer than a few of them is scanned for
    // checkpoints once it is in, and the window is coloured from the nearest one when it lies
    // farther than two of them below what is coloured.
    static constexpr int defaultCheckpointInterval = 1024;

    // The plain type, or a type whose definition is missing, colours nothing.
    ColoringEngine(SyntaxType type, const LineProvider &lines,
                   int checkpointInterval = defaultCheckpointInterval);
    ~ColoringEngine();
    ColoringEngine(const ColoringEngine &) = delete;
    ColoringEngine &operator=(const ColoringEngine &) = delete;

    bool colorsAnything() const;

    // The old paragraphs [first, first + removed) are now [first, first + inserted); the provider
    // already hands out the new text. Cost: the distance from the previous edit, not the text length.
    void paragraphsReplaced(int first, int removed, int inserted);
    // Forget everything, as after the whole text was replaced.
    void reset();

    // Where paragraph `paragraph` (a start of a range, or its end when `isEnd`) is after the old
    // paragraphs [first, first + removed) became [first, first + inserted).
    static int movedParagraph(int paragraph, bool isEnd, int first, int removed, int inserted);

    // Keeps runs only for paragraphs [first, end): those leaving it drop theirs, coloured ones
    // entering it are coloured again from their kept state. The window follows later edits.
    void setRunsWindow(int first, int end);

    // Colours until paragraphs [coloredFirst(), end) are coloured, highlighting at most `budget`
    // paragraphs. Colours nothing while it waits for the checkpoints near the runs window.
    ColoringPass colorUntil(int end, int budget = INT_MAX);
    // Paragraphs [coloredFirst(), coloredCount()) are coloured and their runs are current.
    int coloredFirst() const;
    int coloredCount() const;
    bool isComplete() const;
    // The runs window is far from any state known yet; the handler is called when states arrive.
    bool isWaitingForStates() const;
    void setStatesArrivedHandler(std::function<void()> handler);
    // Runs of a paragraph below coloredCount() in the runs window, empty otherwise; valid until the
    // next change.
    const ColorRuns &runs(int paragraph) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

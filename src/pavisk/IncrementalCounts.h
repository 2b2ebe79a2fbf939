#pragma once

#include "pavisk/TextCounter.h"
#include "platform/core/Range.h"
#include "platform/text/TextSnapshot.h"

#include <optional>

// The counts of the whole of a text that changes, kept by counting only what changed: the text
// counted last with its counts (the base), and the span where the text of now differs from it,
// which the edits widen as they come. A recount reads that span, widened to places where counting
// may split the text (after a line feed, or between a space and a printable ASCII character,
// looked for close by first), once in the base and once in the new text, so typing in a huge text
// costs what its line costs, not what the text does. The edits are noted and the base kept on the
// main thread; count() runs anywhere, on what request() took.
class IncrementalCounts {
public:
    // How far around a change a split place is looked for before falling back to line feeds.
    static constexpr qint64 splitWindow = 4096;

    // The changed span: the text before `start` and the last `suffix` units are the base's own.
    struct Change {
        qint64 start = 0;
        qint64 suffix = 0;
    };
    // What a count needs; without a base the whole text is counted.
    struct Request {
        std::optional<TextSnapshot> base;
        TextCounter::Counts baseCounts;
        std::optional<Change> change; // none: the text is the base's
        bool words = true;

        // About how many units the count reads in a text of `length` (the split places aside).
        qint64 unitsToRead(qint64 length) const;
    };

    // An edit of the text: `range` is what it became, `lengthAfter` the text's length after it.
    void noteEdit(Range range, qint64 lengthAfter);
    // Forgets the base: the next count is of the whole text (a new storage, a reload).
    void reset();

    // The request for counting the text of now; `words` as the count needs them.
    Request request(bool words);
    // The counts of `text`, the text of now when `request` was taken. None when cancelled.
    static std::optional<TextCounter::Counts> count(TextCounter &counter, const Request &request,
                                                    const TextSnapshot &text,
                                                    const TextCounter::Cancelled &cancelled);
    // The newest count has finished: its text becomes the base, and the edits noted since its
    // request are what differs from it now.
    void finished(const TextSnapshot &text, TextCounter::Counts counts, bool words);

private:
    static void merge(std::optional<Change> &change, Range range, qint64 lengthAfter);
    static qint64 splitBefore(const TextSnapshot &text, qint64 position);
    static qint64 splitAfter(const TextSnapshot &text, qint64 position);

    std::optional<TextSnapshot> m_base;
    TextCounter::Counts m_baseCounts;
    bool m_baseWords = false;
    std::optional<Change> m_sinceBase;    // what differs from the base
    std::optional<Change> m_sinceRequest; // what differs from the text of the newest request
};

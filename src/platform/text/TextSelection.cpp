/*
 * Builds selections that hold at least one range, and tidies raw ranges into sorted, separate
 * ones. The constructor does not clamp or sort; normalized does that.
 */
#include "platform/text/TextSelection.h"

#include <algorithm>

TextSelection::TextSelection(QList<Range> ranges, SelectionAffinity affinity)
    : m_ranges(ranges.isEmpty() ? QList<Range>{Range(0, 0)} : std::move(ranges))
    , m_affinity(affinity) {}

QList<Range> TextSelection::normalized(QList<Range> ranges, qint64 textLength) {
    for (Range &range : ranges) {
        const qint64 start = std::clamp<qint64>(range.location, 0, textLength);
        const qint64 end =
            std::clamp<qint64>(range.length < 0 ? start : range.location + range.length, start, textLength);
        range = Range(start, end - start);
    }
    // Taken before sorting, so the caret comes from the first range in the caller's order.
    Range caret(ranges.isEmpty() ? 0 : ranges.first().location, 0);
    ranges.erase(std::remove_if(ranges.begin(), ranges.end(), [](Range r) { return r.length == 0; }),
                 ranges.end());
    if (ranges.isEmpty())
        return {caret};
    std::sort(ranges.begin(), ranges.end(), [](Range a, Range b) { return a.location < b.location; });
    QList<Range> joined{ranges.first()};
    for (qsizetype i = 1; i < ranges.size(); ++i) {
        Range &last = joined.last();
        // Touching counts as overlapping. (2,2), (4,1), (6,3), (8,2) become (2,3) and (6,4): 4
        // meets the end at 4, 6 lies past 5, and 8 lies before 9.
        if (ranges[i].location <= last.end())
            last = last.united(ranges[i]);
        else
            joined.append(ranges[i]);
    }
    return joined;
}

#pragma once

#include "platform/core/Range.h"
#include "platform/text/SelectionAffinity.h"

#include <QList>

// The selection of a text view: one or more ranges in text order, with an affinity. There is
// always at least one range; an empty range is the caret.
class TextSelection {
public:
    TextSelection() = default;
    TextSelection(QList<Range> ranges, SelectionAffinity affinity);

    // Ranges clamped to a text of textLength, sorted, and overlapping or touching ranges joined;
    // empty ranges are kept only when nothing else is left (the first of them is the caret).
    static QList<Range> normalized(QList<Range> ranges, qint64 textLength);

    const QList<Range> &ranges() const noexcept { return m_ranges; }
    Range range() const { return m_ranges.first(); }
    SelectionAffinity affinity() const noexcept { return m_affinity; }
    bool isCaret() const { return m_ranges.size() == 1 && m_ranges.first().length == 0; }

    friend bool operator==(const TextSelection &, const TextSelection &) = default;

private:
    QList<Range> m_ranges{Range(0, 0)};
    SelectionAffinity m_affinity = SelectionAffinity::downstream;
};

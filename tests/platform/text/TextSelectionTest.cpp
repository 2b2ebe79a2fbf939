/*
 * Checks how a list of ranges becomes a valid selection. Normalizing clamps ranges to the text,
 * sorts them and joins those that overlap or touch, and the result always has at least one range.
 */
#include "platform/text/TextSelection.h"

#include <gtest/gtest.h>

namespace {
// The length is that of the text the ranges are clamped to.
struct NormalizeCase {
    const char *name;
    QList<Range> ranges;
    qint64 length;
    QList<Range> expected;
};

TEST(TextSelectionTest, NormalizedRangesAreClampedSortedAndJoined) {
    // Clamping keeps the part inside the text: {-3, 5} covers -3 to 2 and becomes {0, 2}. Carets
    // survive only when no range has any length, and then just the first one given, not the
    // lowest.
    const NormalizeCase cases[] = {
        {"none becomes a caret at 0", {}, 10, {Range(0, 0)}},
        {"caret kept", {Range(4, 0)}, 10, {Range(4, 0)}},
        {"caret past the end clamped", {Range(25, 0)}, 10, {Range(10, 0)}},
        {"range past the end clamped", {Range(8, 5)}, 10, {Range(8, 2)}},
        {"negative location clamped", {Range(-3, 5)}, 10, {Range(0, 2)}},
        {"sorted", {Range(6, 2), Range(1, 2)}, 10, {Range(1, 2), Range(6, 2)}},
        {"overlapping joined", {Range(1, 4), Range(3, 4)}, 10, {Range(1, 6)}},
        {"touching joined", {Range(1, 2), Range(3, 2)}, 10, {Range(1, 4)}},
        {"empty ranges dropped beside others", {Range(2, 0), Range(5, 1)}, 10, {Range(5, 1)}},
        {"first caret kept when all are empty", {Range(7, 0), Range(2, 0)}, 10, {Range(7, 0)}},
    };
    for (const NormalizeCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextSelection::normalized(c.ranges, c.length), c.expected);
    }
}

TEST(TextSelectionTest, NeverEmptyAndCaretOnlyForOneEmptyRange) {
    // A selection built from no ranges falls back to a caret at 0.
    EXPECT_EQ(TextSelection({}, SelectionAffinity::upstream).ranges(), QList<Range>{Range(0, 0)});
    EXPECT_EQ(TextSelection({Range(3, 0)}, SelectionAffinity::upstream).isCaret(), true);
    EXPECT_EQ(TextSelection({Range(3, 1)}, SelectionAffinity::upstream).isCaret(), false);
}
} // namespace

/*
 * Holds a chunked height index to a plain vector of entries. The random test gives the same edits
 * to both and then compares totals, tops, exact flags and lookups by height; a second test pins
 * the edges of lookup with five fixed entries. The index and the model must get each edit in the
 * same order, since one missed step would make all later comparisons meaningless.
 */
#include "platform/text/ParagraphHeightIndex.h"

#include <gtest/gtest.h>
#include <random>

namespace {
using Entry = ParagraphHeightIndex::Entry;

// A plain model to check the chunked index against.
struct Model {
    std::vector<Entry> entries;

    // Sums the heights before the paragraph, so passing the entry count gives the total height.
    double yFor(qint64 paragraph) const {
        double y = 0;
        for (qint64 i = 0; i < paragraph; ++i)
            y += entries[std::size_t(i)].height;
        return y;
    }
};

void expectSame(const ParagraphHeightIndex &index, const Model &model) {
    index.checkInvariants();
    ASSERT_EQ(index.count(), qint64(model.entries.size()));
    EXPECT_NEAR(index.totalHeight(), model.yFor(index.count()), 1e-6);
    // Each model lookup is a linear sum, so only every 97th paragraph is probed to keep 300 rounds
    // quick.
    for (qint64 i = 0; i < index.count(); i += 97) {
        EXPECT_NEAR(index.yForParagraph(i), model.yFor(i), 1e-6) << i;
        EXPECT_EQ(index.entry(i).exact, model.entries[std::size_t(i)].exact) << i;
        // The paragraph at a point inside this one's span (zero heights are never hit).
        if (model.entries[std::size_t(i)].height > 0) {
            // The heights used here are whole numbers, so half a unit below the top is still
            // inside a paragraph of height 1.
            double top = -1;
            EXPECT_EQ(index.paragraphAtY(model.yFor(i) + 0.5, &top), i);
            EXPECT_NEAR(top, model.yFor(i), 1e-6) << i;
        }
    }
}
} // namespace

TEST(ParagraphHeightIndex, followsRandomEditsAcrossChunks) {
    ParagraphHeightIndex index;
    Model model;
    std::mt19937 random(7);
    std::vector<Entry> initial(5000, Entry{14, false});
    index.replace(0, 0, initial);
    model.entries = initial;
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        const qint64 count = index.count();
        // Adding 1 lets an edit start at the very end and keeps the modulus above zero when the
        // index is empty.
        const qint64 first = qint64(random() % std::uint32_t(count + 1));
        // Most steps remove at most 39 entries, but every seventh may remove up to 3900; the clamp
        // keeps the range inside the index.
        const qint64 removed =
            std::min<qint64>(qint64(random() % 40) * (step % 7 == 0 ? 100 : 1), count - first);
        std::vector<Entry> inserted(random() % (step % 5 == 0 ? 3000 : 30));
        for (Entry &entry : inserted)
            entry = {qreal(random() % 50), random() % 2 == 0};
        index.replace(first, removed, inserted);
        model.entries.erase(model.entries.begin() + first, model.entries.begin() + first + removed);
        model.entries.insert(model.entries.begin() + first, inserted.begin(), inserted.end());
        if (index.count() > 0) {
            const qint64 changed = qint64(random() % std::uint32_t(index.count()));
            const Entry entry{qreal(random() % 30), true};
            index.setEntry(changed, entry);
            model.entries[std::size_t(changed)] = entry;
        }
        expectSame(index, model);
    }
}

TEST(ParagraphHeightIndex, findsTheParagraphAtAPointAndSkipsEmptyOnes) {
    ParagraphHeightIndex index;
    index.replace(0, 0, {{10, true}, {0, true}, {0, true}, {20, false}, {5, true}});
    struct Case {
        double y;
        qint64 paragraph;
        double top;
    };
    // The heights add up to 35. At 10 the first paragraph has ended and two of zero height are
    // passed over, which gives paragraph 3. Points above or below the text go to the first or last
    // paragraph.
    const Case cases[] = {{-5, 0, 0},    {0, 0, 0},   {9.9, 0, 0}, {10, 3, 10},
                          {29.9, 3, 10}, {30, 4, 30}, {34, 4, 30}, {500, 4, 30}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.y);
        double top = -1;
        EXPECT_EQ(index.paragraphAtY(c.y, &top), c.paragraph);
        EXPECT_EQ(top, c.top);
    }
    // The search includes its starting index and returns the count, here 5, when no estimated
    // height is left.
    EXPECT_EQ(index.nextEstimated(0), 3);
    EXPECT_EQ(index.nextEstimated(4), 5);
    EXPECT_EQ(ParagraphHeightIndex().paragraphAtY(0, nullptr), -1);
}

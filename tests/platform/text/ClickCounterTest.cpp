/*
 * Feeds ClickCounter sequences of presses and checks the count after each one, both as returned by
 * press and as read back from clickCount.
 */
#include "platform/text/ClickCounter.h"

#include <gtest/gtest.h>

namespace {
struct Press {
    qint64 time;
    QPoint position;
    Qt::MouseButton button;
    int expected;
};

struct ClickCase {
    const char *name;
    std::vector<Press> presses;
};

TEST(ClickCounterTest, CountsPressesThatFollowQuicklyAndNearby) {
    const QPoint p(10, 10);
    // Each press is judged against the one before it, so a triple click may last longer than the
    // interval: 1000, 1200 and 1400 have gaps of 200 each.
    const ClickCase cases[] = {
        {"single", {{1000, p, Qt::LeftButton, 1}}},
        {"double and triple",
         {{1000, p, Qt::LeftButton, 1}, {1200, p, Qt::LeftButton, 2}, {1400, p, Qt::LeftButton, 3}}},
        {"too slow starts again", {{1000, p, Qt::LeftButton, 1}, {1600, p, Qt::LeftButton, 1}}},
        {"too far starts again", {{1000, p, Qt::LeftButton, 1}, {1100, QPoint(30, 10), Qt::LeftButton, 1}}},
        {"small jitter continues", {{1000, p, Qt::LeftButton, 1}, {1100, QPoint(12, 11), Qt::LeftButton, 2}}},
        {"other button starts again", {{1000, p, Qt::LeftButton, 1}, {1100, p, Qt::RightButton, 1}}},
        {"clock going back starts again", {{1000, p, Qt::LeftButton, 1}, {900, p, Qt::LeftButton, 1}}},
    };
    for (const ClickCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new counter for each case, so no press carries over.
        ClickCounter counter;
        // With these limits a gap of 600 or a move of 20 starts again at 1, while a move of (2, 1)
        // still counts.
        counter.setInterval(400);
        counter.setDistance(4);
        for (const Press &press : c.presses) {
            EXPECT_EQ(counter.press(press.time, press.position, press.button), press.expected);
            EXPECT_EQ(counter.clickCount(), press.expected);
        }
    }
}
} // namespace

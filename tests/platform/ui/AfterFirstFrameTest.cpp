/*
 * Checks when AfterFirstFrame::run lets work go: held until a window has painted, and on a later
 * turn once that has happened. Paint events and work write to one vector, so its order shows which
 * came first.
 */
#include "platform/ui/AfterFirstFrame.h"

#include "support/TurnPump.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
class PaintRecorder final : public QWidget {
public:
    explicit PaintRecorder(std::vector<std::string> &events)
        : m_events(events) {
        resize(200, 100);
    }

protected:
    void paintEvent(QPaintEvent *) override { m_events.push_back("paint"); }

private:
    // The vector must outlive the widget, so the test declares it before the window.
    std::vector<std::string> &m_events;
};
} // namespace

// Both phases in one test: the first frame is drawn once per process.
TEST(AfterFirstFrame, holdsWorkUntilTheFirstWindowIsDrawnThenRunsLaterWorkOnTheNextTurn) {
    std::vector<std::string> events;
    AfterFirstFrame::run([&events] { events.push_back("first work"); });
    AfterFirstFrame::run([&events] { events.push_back("second work"); });
    // Turns alone must not release the work, since no window exists yet.
    pumpTurns(3);
    EXPECT_TRUE(events.empty()) << "ran with no window on screen";

    PaintRecorder window(events);
    window.show();
    // Three entries are one paint and the two queued pieces of work.
    ASSERT_TRUE(turnUntil([&events] { return events.size() >= 3; }));
    EXPECT_EQ(events, (std::vector<std::string>{"paint", "first work", "second work"}));

    events.clear();
    AfterFirstFrame::run([&events] { events.push_back("later work"); });
    EXPECT_TRUE(events.empty()) << "ran within the call";
    pumpTurns(1);
    EXPECT_EQ(events, std::vector<std::string>{"later work"});
}

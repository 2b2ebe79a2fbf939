#include "GeneratedCpp.h"
#include "ListSnapshot.h"
#include "vintrel/RunCollector_p.h"
#include "vintrel/StateScan_p.h"
#include "vintrel/SyntaxRepository_p.h"

#include <gtest/gtest.h>

namespace {

KSyntaxHighlighting::Definition cppDefinition() {
    return SyntaxRepository::definition(SyntaxType::fromRawValue(QStringLiteral("C++")).value());
}

// The state each line begins in, walked from the top on this thread.
std::vector<KSyntaxHighlighting::State> statesFromTheTop(const QStringList &lines) {
    RunCollector collector(cppDefinition());
    std::vector<KSyntaxHighlighting::State> states{KSyntaxHighlighting::State()};
    for (const QString &line : lines)
        states.push_back(collector.collect(line, states.back(), nullptr));
    return states;
}

// Line 0 comes in with the default state; any other line's state is compared by the colouring it
// gives the rest, which is what matters: the default state and the one after an empty line colour
// alike but do not compare equal.
void expectSameStates(const std::vector<StateCheckpoint> &checkpoints,
                      const std::vector<KSyntaxHighlighting::State> &reference, int from, int count,
                      int interval) {
    ASSERT_FALSE(checkpoints.empty());
    EXPECT_EQ(checkpoints.front().line, from);
    EXPECT_GT(checkpoints.back().line + interval, count - 1);
    for (size_t i = 0; i < checkpoints.size(); ++i) {
        const StateCheckpoint &checkpoint = checkpoints[i];
        if (i > 0) {
            EXPECT_GT(checkpoint.line, checkpoints[i - 1].line);
            EXPECT_LE(checkpoint.line - checkpoints[i - 1].line, interval);
        }
        if (checkpoint.line > 0) {
            ASSERT_TRUE(checkpoint.state == reference[size_t(checkpoint.line)]) << "line " << checkpoint.line;
        }
    }
}

} // namespace

// Chunks guessed from the default state must end up with the states of one walk from the top,
// however far a comment or raw string carries a state over their edges.
TEST(StateScan, CheckpointsHoldTheStatesOfAWalkFromTheTop) {
    const QStringList generated = generatedCpp(6000, 3);
    QStringList neverClosed = generatedCpp(3000, 5);
    neverClosed.prepend(QStringLiteral("/* opened on the first line and never closed"));
    neverClosed.replaceInStrings(QStringLiteral("*/"), QStringLiteral("* /"));
    const struct {
        const char *name;
        const QStringList &lines;
        int interval;
        int fromCheckpoint;
    } cases[] = {
        {"from the top", generated, 16, 0},
        {"from a checkpoint in the middle", generated, 16, 150},
        {"coarse checkpoints", generated, 200, 0},
        {"every chunk guessed wrong", neverClosed, 16, 0},
    };
    const std::atomic<bool> cancel{false};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<KSyntaxHighlighting::State> reference = statesFromTheTop(c.lines);
        const int from = c.fromCheckpoint * c.interval;
        const std::vector<StateCheckpoint> checkpoints = StateScan::run(
            ListSnapshot(c.lines), cppDefinition(), {from, reference[size_t(from)]}, {}, c.interval, cancel);
        expectSameStates(checkpoints, reference, from, int(c.lines.size()), c.interval);
    }
}

// Checkpoints of the text before an edit are taken where a walk from the edit comes back to them,
// and walked again where it does not.
TEST(StateScan, EarlierCheckpointsAreTakenOnlyWhereTheStateComesBackToThem) {
    const QStringList before = generatedCpp(5000, 11);
    const std::vector<KSyntaxHighlighting::State> old = statesFromTheTop(before);
    const struct {
        const char *name;
        QString inserted;
    } cases[] = {
        {"an edit that changes no state", QStringLiteral("int typed;")},
        {"an edit that opens a comment", QStringLiteral("/* opened here")},
        {"an edit that opens a string continued on the next line", QStringLiteral("\"open \\")},
    };
    const int interval = 16;
    const int edited = 1000;
    const std::atomic<bool> cancel{false};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList after = before;
        after.insert(edited, c.inserted);
        std::vector<EarlierCheckpoint> earlier;
        for (int line = edited + interval; line < before.size(); line += interval)
            earlier.push_back({line + 1, old[size_t(line)], earlier.empty()});
        const std::vector<KSyntaxHighlighting::State> reference = statesFromTheTop(after);
        const int from = edited / interval * interval;
        const std::vector<StateCheckpoint> checkpoints = StateScan::run(
            ListSnapshot(after), cppDefinition(), {from, reference[size_t(from)]}, earlier, interval, cancel);
        expectSameStates(checkpoints, reference, from, int(after.size()), interval);
    }
}

TEST(StateScan, CancelledScanGivesNothing) {
    const std::atomic<bool> cancel{true};
    EXPECT_TRUE(
        StateScan::run(ListSnapshot(generatedCpp(3000, 1)), cppDefinition(), {}, {}, 16, cancel).empty());
}

#include "output/LineDiff.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>
#include <random>

namespace {

std::vector<int> differing(const std::vector<bool> &lines) {
    std::vector<int> numbers;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i])
            numbers.push_back(int(i));
    return numbers;
}

struct Marks {
    std::vector<int> a;
    std::vector<int> b;
};

// The lines diff reports as changed, deleted or added (its normal output: "3,5c3,4", "7d6", "8a9").
Marks marksOfDiff(const QStringList &a, const QStringList &b, const QStringList &options) {
    QTemporaryDir folder;
    const QString pathA = folder.filePath(QStringLiteral("a")), pathB = folder.filePath(QStringLiteral("b"));
    for (const auto &[path, lines] : {std::pair{pathA, a}, std::pair{pathB, b}}) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString &line : lines)
            file.write(line.toUtf8() + '\n');
    }
    QProcess diff;
    diff.start(QStringLiteral("diff"), options + QStringList{pathA, pathB});
    EXPECT_TRUE(diff.waitForFinished(120000));
    Marks marks;
    static const QRegularExpression command(QStringLiteral("^(\\d+)(?:,(\\d+))?([acd])(\\d+)(?:,(\\d+))?$"));
    for (const QByteArray &line : diff.readAllStandardOutput().split('\n')) {
        const QRegularExpressionMatch match = command.match(QString::fromUtf8(line));
        if (!match.hasMatch())
            continue;
        const int fromA = match.captured(1).toInt(),
                  toA = match.captured(2).isEmpty() ? fromA : match.captured(2).toInt();
        const int fromB = match.captured(4).toInt(),
                  toB = match.captured(5).isEmpty() ? fromB : match.captured(5).toInt();
        const QChar kind = match.captured(3).front();
        if (kind != u'a')
            for (int i = fromA; i <= toA; ++i)
                marks.a.push_back(i - 1);
        if (kind != u'd')
            for (int i = fromB; i <= toB; ++i)
                marks.b.push_back(i - 1);
    }
    return marks;
}

// A text of `count` lines and an edited copy: each line is changed, removed or has a line added
// after it with the given chances. With `repeating`, lines are drawn from a few common ones
// (blank lines, braces), so that many shortest scripts exist.
std::pair<QStringList, QStringList> generatedPair(int count, double change, double remove, double add,
                                                  bool repeating, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> chance(0, 1);
    const QStringList common{QString(), QStringLiteral("}"), QStringLiteral("    return 0;"),
                             QStringLiteral("{")};
    QStringList a, b;
    for (int i = 0; i < count; ++i) {
        const QString line = repeating && chance(random) < 0.4 ? common[random() % common.size()]
                                                               : QStringLiteral("line %1 of the text").arg(i);
        a.append(line);
        const double roll = chance(random);
        if (roll < change)
            b.append(QStringLiteral("changed %1").arg(i));
        else if (roll >= change + remove)
            b.append(line);
        if (chance(random) < add)
            b.append(repeating && chance(random) < 0.4 ? common[random() % common.size()]
                                                       : QStringLiteral("added after %1").arg(i));
    }
    return {a, b};
}

} // namespace

TEST(LineDiffTest, MarksExactlyTheChangedAddedAndRemovedLines) {
    const struct {
        const char *name;
        QStringList a;
        QStringList b;
        std::vector<int> differsA;
        std::vector<int> differsB;
    } cases[] = {
        {"same", {"a", "b"}, {"a", "b"}, {}, {}},
        {"changed", {"a", "b", "c"}, {"a", "B", "c"}, {1}, {1}},
        {"added", {"a", "c"}, {"a", "b", "c"}, {}, {1}},
        {"removed", {"a", "b", "c"}, {"a", "c"}, {1}, {}},
        {"all three", {"one", "two", "three", "four"}, {"one", "TWO", "three", "new", "four"}, {1}, {1, 3}},
        {"against nothing", {"a"}, {}, {0}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const LineDiff diff = LineDiff::compare(c.a, c.b);
        EXPECT_EQ(differing(diff.differsA), c.differsA);
        EXPECT_EQ(differing(diff.differsB), c.differsB);
    }
    const LineDiff shifted = LineDiff::compare({"x", "a", "b"}, {"a", "b"});
    EXPECT_EQ(shifted.lineBForA, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(shifted.lineAForB, (std::vector<int>{1, 2}));
}

// Lines of their own on each side have one shortest script, which diff finds too: the marks are
// diff's exactly, at any size (the line diff this replaced restarted at about 4,000 lines and
// misplaced every mark after that).
TEST(LineDiffTest, MarksMatchDiffOnGeneratedPairsOfAnySize) {
    const struct {
        const char *name;
        int lines;
        double change, remove, add;
    } cases[] = {
        {"every other line changed", 20000, 0.5, 0, 0},
        {"scattered edits", 200000, 0.01, 0.01, 0.01},
        {"most lines changed", 30000, 0.8, 0.05, 0.05},
        {"lines only added", 50000, 0, 0, 0.1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto [a, b] = generatedPair(c.lines, c.change, c.remove, c.add, false, 7);
        const LineDiff diff = LineDiff::compare(a, b);
        const Marks expected = marksOfDiff(a, b, {});
        EXPECT_EQ(differing(diff.differsA), expected.a);
        EXPECT_EQ(differing(diff.differsB), expected.b);
    }
}

// With repeated lines several shortest scripts exist, and one is as good as another: as many lines
// differ as in diff's shortest script, and each side's common lines are the same text, in order.
TEST(LineDiffTest, RepeatedLinesGiveAShortestScript) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const auto [a, b] = generatedPair(20000, 0.02, 0.02, 0.02, true, seed);
        const LineDiff diff = LineDiff::compare(a, b);
        const Marks minimal = marksOfDiff(a, b, {QStringLiteral("--minimal")});
        EXPECT_EQ(differing(diff.differsA).size(), minimal.a.size());
        EXPECT_EQ(differing(diff.differsB).size(), minimal.b.size());
        QStringList commonA, commonB;
        for (int i = 0; i < a.size(); ++i)
            if (!diff.differsA[i]) {
                commonA.append(a[i]);
                EXPECT_EQ(b[diff.lineBForA[i]], a[i]);
            }
        for (int i = 0; i < b.size(); ++i)
            if (!diff.differsB[i])
                commonB.append(b[i]);
        EXPECT_EQ(commonA, commonB);
    }
}

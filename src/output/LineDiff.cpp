#include "output/LineDiff.h"

#include <QHash>
#include <algorithm>
#include <limits>

namespace {

// Two sequences of line numbers (equal numbers for equal lines) compared by Myers' linear-space
// algorithm: each part is split at the middle of a shortest edit script, found by running the
// script from both ends until they meet, and the halves are compared in turn.
class MyersDiff {
public:
    MyersDiff(const std::vector<int> &a, const std::vector<int> &b)
        : m_a(a)
        , m_b(b) {
        const std::ptrdiff_t diagonals = std::ptrdiff_t(a.size() + b.size()) + 3;
        m_forward.assign(std::size_t(diagonals), 0);
        m_backward.assign(std::size_t(diagonals), 0);
        m_offset = std::ptrdiff_t(b.size()) + 1;
        // About the square root of the number of diagonals, at least 4096 (diff's bound).
        std::ptrdiff_t bound = 1;
        for (std::ptrdiff_t d = diagonals; d != 0; d >>= 2)
            bound <<= 1;
        m_tooExpensive = std::max<std::ptrdiff_t>(4096, bound);
    }

    // The common lines, as pairs of positions in increasing order.
    std::vector<std::pair<int, int>> commonLines() {
        compareParts(0, std::ptrdiff_t(m_a.size()), 0, std::ptrdiff_t(m_b.size()), false);
        return std::move(m_common);
    }

private:
    struct Split {
        std::ptrdiff_t x;
        std::ptrdiff_t y;
        // Whether the script of the lower and of the upper half must be found exactly: a half the
        // search crossed costs at most the search's cost, so its exact script stays cheap.
        bool lowMinimal;
        bool highMinimal;
    };

    void compareParts(std::ptrdiff_t lowA, std::ptrdiff_t highA, std::ptrdiff_t lowB, std::ptrdiff_t highB,
                      bool minimal) {
        while (lowA < highA && lowB < highB && m_a[lowA] == m_b[lowB])
            m_common.emplace_back(int(lowA++), int(lowB++));
        std::ptrdiff_t suffix = 0;
        while (lowA < highA - suffix && lowB < highB - suffix &&
               m_a[highA - suffix - 1] == m_b[highB - suffix - 1])
            ++suffix;
        const std::ptrdiff_t endA = highA - suffix;
        const std::ptrdiff_t endB = highB - suffix;
        if (lowA < endA && lowB < endB) {
            const Split split = middle(lowA, endA, lowB, endB, minimal);
            compareParts(lowA, split.x, lowB, split.y, split.lowMinimal);
            compareParts(split.x, endA, split.y, endB, split.highMinimal);
        }
        for (std::ptrdiff_t i = 0; i < suffix; ++i)
            m_common.emplace_back(int(endA + i), int(endB + i));
    }

    // Diagonal k holds the points with x - y = k; forward paths start at (lowA, lowB), backward
    // ones at (highA, highB). Both ends of the part differ.
    Split middle(std::ptrdiff_t lowA, std::ptrdiff_t highA, std::ptrdiff_t lowB, std::ptrdiff_t highB,
                 bool minimal) {
        std::ptrdiff_t *const forward = m_forward.data() + m_offset;
        std::ptrdiff_t *const backward = m_backward.data() + m_offset;
        const std::ptrdiff_t minK = lowA - highB;
        const std::ptrdiff_t maxK = highA - lowB;
        const std::ptrdiff_t forwardK = lowA - lowB;
        const std::ptrdiff_t backwardK = highA - highB;
        const bool odd = ((forwardK - backwardK) & 1) != 0;
        constexpr std::ptrdiff_t unreached = std::numeric_limits<std::ptrdiff_t>::max();
        std::ptrdiff_t forwardMin = forwardK, forwardMax = forwardK;
        std::ptrdiff_t backwardMin = backwardK, backwardMax = backwardK;
        forward[forwardK] = lowA;
        backward[backwardK] = highA;
        for (std::ptrdiff_t cost = 1;; ++cost) {
            if (forwardMin > minK)
                forward[--forwardMin - 1] = -1;
            else
                ++forwardMin;
            if (forwardMax < maxK)
                forward[++forwardMax + 1] = -1;
            else
                --forwardMax;
            for (std::ptrdiff_t k = forwardMax; k >= forwardMin; k -= 2) {
                const std::ptrdiff_t below = forward[k - 1];
                const std::ptrdiff_t above = forward[k + 1];
                std::ptrdiff_t x = below < above ? above : below + 1;
                std::ptrdiff_t y = x - k;
                while (x < highA && y < highB && m_a[x] == m_b[y]) {
                    ++x;
                    ++y;
                }
                forward[k] = x;
                if (odd && backwardMin <= k && k <= backwardMax && backward[k] <= x)
                    return {x, y, true, true};
            }
            if (backwardMin > minK)
                backward[--backwardMin - 1] = unreached;
            else
                ++backwardMin;
            if (backwardMax < maxK)
                backward[++backwardMax + 1] = unreached;
            else
                --backwardMax;
            for (std::ptrdiff_t k = backwardMax; k >= backwardMin; k -= 2) {
                const std::ptrdiff_t below = backward[k - 1];
                const std::ptrdiff_t above = backward[k + 1];
                std::ptrdiff_t x = below < above ? below : above - 1;
                std::ptrdiff_t y = x - k;
                while (lowA < x && lowB < y && m_a[x - 1] == m_b[y - 1]) {
                    --x;
                    --y;
                }
                backward[k] = x;
                if (!odd && forwardMin <= k && k <= forwardMax && x <= forward[k])
                    return {x, y, true, true};
            }
            if (!minimal && cost >= m_tooExpensive)
                return furthest(lowA, highA, lowB, highB, forwardMin, forwardMax, backwardMin, backwardMax);
        }
    }

    // Gone well beyond the bound: the forward point that got furthest (largest x + y) or the
    // backward one that did (smallest), whichever covers more of the part.
    Split furthest(std::ptrdiff_t lowA, std::ptrdiff_t highA, std::ptrdiff_t lowB, std::ptrdiff_t highB,
                   std::ptrdiff_t forwardMin, std::ptrdiff_t forwardMax, std::ptrdiff_t backwardMin,
                   std::ptrdiff_t backwardMax) const {
        const std::ptrdiff_t *const forward = m_forward.data() + m_offset;
        const std::ptrdiff_t *const backward = m_backward.data() + m_offset;
        std::ptrdiff_t forwardBest = -1, forwardX = 0;
        for (std::ptrdiff_t k = forwardMax; k >= forwardMin; k -= 2) {
            std::ptrdiff_t x = std::min(forward[k], highA);
            std::ptrdiff_t y = x - k;
            if (highB < y) {
                x = highB + k;
                y = highB;
            }
            if (forwardBest < x + y) {
                forwardBest = x + y;
                forwardX = x;
            }
        }
        std::ptrdiff_t backwardBest = std::numeric_limits<std::ptrdiff_t>::max(), backwardX = 0;
        for (std::ptrdiff_t k = backwardMax; k >= backwardMin; k -= 2) {
            std::ptrdiff_t x = std::max(lowA, backward[k]);
            std::ptrdiff_t y = x - k;
            if (y < lowB) {
                x = lowB + k;
                y = lowB;
            }
            if (x + y < backwardBest) {
                backwardBest = x + y;
                backwardX = x;
            }
        }
        if ((highA + highB) - backwardBest < forwardBest - (lowA + lowB))
            return {forwardX, forwardBest - forwardX, true, false};
        return {backwardX, backwardBest - backwardX, false, true};
    }

    const std::vector<int> &m_a;
    const std::vector<int> &m_b;
    std::vector<std::ptrdiff_t> m_forward;
    std::vector<std::ptrdiff_t> m_backward;
    std::ptrdiff_t m_offset = 0;
    std::ptrdiff_t m_tooExpensive = 0;
    std::vector<std::pair<int, int>> m_common;
};

} // namespace

LineDiff LineDiff::compare(const QStringList &linesA, const QStringList &linesB) {
    LineDiff diff;
    const int countA = int(linesA.size());
    const int countB = int(linesB.size());
    diff.differsA.assign(countA, true);
    diff.differsB.assign(countB, true);
    diff.lineBForA.assign(countA, 0);
    diff.lineAForB.assign(countB, 0);

    // Equal lines get equal numbers; a line of one side only is set apart at once.
    QHash<QStringView, int> numbers;
    numbers.reserve(countA + countB);
    std::vector<int> numberA(countA), numberB(countB);
    for (int i = 0; i < countA; ++i) {
        const auto found = numbers.constFind(QStringView(linesA[i]));
        numberA[i] = found != numbers.constEnd()
                         ? *found
                         : *numbers.insert(QStringView(linesA[i]), int(numbers.size()));
    }
    for (int i = 0; i < countB; ++i) {
        const auto found = numbers.constFind(QStringView(linesB[i]));
        numberB[i] = found == numbers.constEnd() ? -1 : *found;
    }
    std::vector<bool> inB(numbers.size(), false);
    for (int number : numberB)
        if (number >= 0)
            inB[number] = true;
    std::vector<int> keptA, keptB, sequenceA, sequenceB;
    for (int i = 0; i < countA; ++i)
        if (inB[numberA[i]]) {
            keptA.push_back(i);
            sequenceA.push_back(numberA[i]);
        }
    for (int i = 0; i < countB; ++i)
        if (numberB[i] >= 0) {
            keptB.push_back(i);
            sequenceB.push_back(numberB[i]);
        }

    // Between two common lines, the lines of A are deleted before those of B are added.
    int lastA = -1;
    int lastB = -1;
    const auto fillGap = [&](int nextA, int nextB) {
        for (int a = lastA + 1; a < nextA; ++a)
            diff.lineBForA[a] = std::clamp(lastB + 1, 0, std::max(0, countB - 1));
        for (int b = lastB + 1; b < nextB; ++b)
            diff.lineAForB[b] = std::clamp(nextA, 0, std::max(0, countA - 1));
    };
    for (const auto &[reducedA, reducedB] : MyersDiff(sequenceA, sequenceB).commonLines()) {
        const int a = keptA[reducedA];
        const int b = keptB[reducedB];
        fillGap(a, b);
        diff.differsA[a] = false;
        diff.differsB[b] = false;
        diff.lineBForA[a] = b;
        diff.lineAForB[b] = a;
        lastA = a;
        lastB = b;
    }
    fillGap(countA, countB);
    return diff;
}

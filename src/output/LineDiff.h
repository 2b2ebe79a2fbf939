#pragma once

#include <QStringList>
#include <vector>

// Which lines of two texts differ, by a shortest edit script over whole lines, and which line of
// each side stands beside a line of the other. Lines found on one side only are set apart first
// (no common subsequence can hold them), then Myers' algorithm in linear space compares the rest,
// as diff does; like diff, a part whose script would cost more than a bound is split at the best
// point found so far instead of the exact one, so that no input takes quadratic time.
struct LineDiff {
    // Per line of each side: true when the line is not common to both (changed, added or removed).
    std::vector<bool> differsA;
    std::vector<bool> differsB;
    // Per line of one side, the line of the other side at the same place of the script: its
    // partner for a common line, else the next line of the other side (clamped to its last).
    std::vector<int> lineBForA;
    std::vector<int> lineAForB;

    static LineDiff compare(const QStringList &linesA, const QStringList &linesB);
};

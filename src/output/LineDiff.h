#pragma once

#include <QStringList>
#include <vector>

// Which lines of two texts differ, by a shortest edit script over whole lines (Myers' algorithm,
// from the dtl library), and which line of each side stands beside a line of the other.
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

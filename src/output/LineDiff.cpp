#include "output/LineDiff.h"

#include <algorithm>
#include <dtl/dtl.hpp>

LineDiff LineDiff::compare(const QStringList &linesA, const QStringList &linesB) {
    LineDiff diff;
    diff.differsA.assign(linesA.size(), false);
    diff.differsB.assign(linesB.size(), false);
    diff.lineBForA.assign(linesA.size(), 0);
    diff.lineAForB.assign(linesB.size(), 0);
    const std::vector<QString> a(linesA.begin(), linesA.end());
    const std::vector<QString> b(linesB.begin(), linesB.end());
    dtl::Diff<QString, std::vector<QString>> script(a, b);
    script.compose();
    const int lastA = std::max(0, int(a.size()) - 1);
    const int lastB = std::max(0, int(b.size()) - 1);
    int nextA = 0;
    int nextB = 0;
    for (const auto &[line, info] : script.getSes().getSequence()) {
        (void)line;
        switch (info.type) {
        case dtl::SES_COMMON:
            nextA = int(info.beforeIdx) - 1;
            nextB = int(info.afterIdx) - 1;
            diff.lineBForA[nextA] = nextB;
            diff.lineAForB[nextB] = nextA;
            ++nextA;
            ++nextB;
            break;
        case dtl::SES_DELETE:
            nextA = int(info.beforeIdx) - 1;
            diff.differsA[nextA] = true;
            diff.lineBForA[nextA] = std::min(nextB, lastB);
            ++nextA;
            break;
        case dtl::SES_ADD:
            nextB = int(info.afterIdx) - 1;
            diff.differsB[nextB] = true;
            diff.lineAForB[nextB] = std::min(nextA, lastA);
            ++nextB;
            break;
        }
    }
    return diff;
}

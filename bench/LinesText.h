#pragma once

#include <QString>

// The text the editor benchmarks type into: 100 MB as 2,000,000 numbered lines of 50 UTF-16 units
// (the line feed included), built once on first use.
namespace LinesText {

inline constexpr int lineCount = 2'000'000;

inline const QString &text() {
    static const QString lines = [] {
        QString result;
        result.reserve(qsizetype(lineCount) * 50);
        const QString line = QStringLiteral("%1 the quick brown fox jumps over the lazy dog\n");
        for (int i = 0; i < lineCount; ++i)
            result.append(line.arg(i % 1000, 3, 10, QLatin1Char('0')));
        return result;
    }();
    return lines;
}

} // namespace LinesText

/*
 * Times word and character counting, line numbering, sorting, removing duplicates and indenting as
 * direct calls on a generated string, with no view or document. Each benchmark builds its text
 * from its argument, a number of lines, before the timed loop, so generation stays out of the
 * result. The loop then repeats the call on that same unchanged string and hands the result to
 * DoNotOptimize, so the compiler can't drop the work.
 */
#include "pavisk/IndentCommands.h"
#include "pavisk/LineCommands.h"
#include "pavisk/LineIndex.h"
#include "pavisk/TextCounts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <benchmark/benchmark.h>
#include <random>

namespace {

// `lines` lines of four to twelve lower-case words each, the same text on every run.
QString prose(int lines) {
    // One generator feeds all three distributions, so adding or reordering a draw changes all the
    // text after it.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> wordCount(4, 12), wordLength(1, 9), letter(0, 25);
    QString text;
    for (int line = 0; line < lines; ++line) {
        for (int word = wordCount(random); word > 0; --word) {
            for (int length = wordLength(random); length > 0; --length)
                text += QChar(u'a' + letter(random));
            // The last word (word == 1) takes the line feed, so even the final line is terminated.
            text += word > 1 ? u' ' : u'\n';
        }
    }
    return text;
}

// Fixed, so that results don't follow the machine's own locale.
const QLocale english(QLocale::English, QLocale::UnitedStates);

void wordCount(benchmark::State &state) {
    const QString text = prose(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TextCounts::wordCount(text, english));
    // A QString unit is two bytes: 1,000,000 units count as 2,000,000 bytes per iteration.
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(wordCount)->Arg(20'000)->Unit(benchmark::kMillisecond);

void characterCount(benchmark::State &state) {
    const QString text = prose(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TextCounts::characterCount(text));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(characterCount)->Arg(20'000)->Unit(benchmark::kMillisecond);

void lineIndex(benchmark::State &state) {
    const QString text = prose(int(state.range(0)));
    // The index is rebuilt in each iteration, so this times construction plus one lookup at the
    // end of the text.
    for (auto _ : state)
        benchmark::DoNotOptimize(LineIndex(text).lineNumber(text.size()));
}
BENCHMARK(lineIndex)->Arg(20'000)->Unit(benchmark::kMillisecond);

void lineNumberLookup(benchmark::State &state) {
    const QString text = prose(int(state.range(0)));
    const LineIndex index(text);
    qint64 location = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.lineNumber(location));
        // Strides through the text (0, 7919, 15838, ...) and wraps below its size, so lookups are
        // scattered yet repeatable; an empty text would divide by zero.
        location = (location + 7919) % text.size();
    }
}
BENCHMARK(lineNumberLookup)->Arg(20'000);

void sortLines(benchmark::State &state) {
    const QString text = prose(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(LineCommands::sort(text, {0, 0}, false, english));
}
BENCHMARK(sortLines)->Arg(100'000)->Unit(benchmark::kMillisecond);

void uniqueLines(benchmark::State &state) {
    const QString text = prose(int(state.range(0)));
    // Doubling the text gives every line a duplicate; the concatenation is inside the timing.
    for (auto _ : state)
        benchmark::DoNotOptimize(LineCommands::unique(text + text, {0, 0}));
}
BENCHMARK(uniqueLines)->Arg(100'000)->Unit(benchmark::kMillisecond);

void shiftRight(benchmark::State &state) {
    const QString text = prose(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(IndentCommands::shiftRight(text, {0, text.size()}, QStringLiteral("    ")));
}
BENCHMARK(shiftRight)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

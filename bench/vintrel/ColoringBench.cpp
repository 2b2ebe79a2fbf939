#include "../text/Measure.h"
#include "CppSample.h"
#include "vintrel/ColoringEngine.h"
#include "vintrel/SyntaxRepository_p.h"

#include <KSyntaxHighlighting/AbstractHighlighter>
#include <KSyntaxHighlighting/Definition>
#include <KSyntaxHighlighting/State>
#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {

class Lines : public LineProvider {
public:
    int paragraphCount() const override { return int(lines.size()); }
    QString paragraphText(int index) const override { return lines[size_t(index)]; }
    std::vector<QString> lines;
};

// Ordinary C++: declarations, control flow, strings, line and block comments, preprocessor lines.
const Lines &cppText(size_t count) {
    static Lines text;
    if (text.lines.size() == count)
        return text;
    text.lines.clear();
    text.lines.reserve(count);
    for (size_t i = 0; i < count; ++i)
        text.lines.push_back(QString::fromLatin1(cppSampleLines[i % cppSampleLineCount]));
    return text;
}

// The library's engine alone, formats dropped: the ceiling for any colouring on top of it.
class NullHighlighter : public KSyntaxHighlighting::AbstractHighlighter {
public:
    NullHighlighter() {
        setDefinition(SyntaxRepository::definition(*SyntaxType::fromRawValue(QStringLiteral("C++"))));
    }
    KSyntaxHighlighting::State line(QStringView text, const KSyntaxHighlighting::State &state) {
        return highlightLine(text, state);
    }

protected:
    void applyFormat(int, int, const KSyntaxHighlighting::Format &) override {}
};

const SyntaxType cpp = *SyntaxType::fromRawValue(QStringLiteral("C++"));
constexpr size_t documentLines = 200000;

void rawHighlightLineLoop(benchmark::State &state) {
    const Lines &text = cppText(documentLines);
    NullHighlighter highlighter;
    for (auto _ : state) {
        KSyntaxHighlighting::State engineState;
        for (const QString &line : text.lines)
            engineState = highlighter.line(line, engineState);
        benchmark::DoNotOptimize(engineState);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(documentLines));
}
BENCHMARK(rawHighlightLineLoop)->Unit(benchmark::kMillisecond);

void engineColorsWholeDocument(benchmark::State &state) {
    const Lines &text = cppText(documentLines);
    std::size_t held = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        ColoringEngine engine(cpp, text);
        engine.colorUntil(INT_MAX);
        held = heapInUse() - before;
        benchmark::DoNotOptimize(engine.coloredCount());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(documentLines));
    // What the engine keeps per line once it has coloured them all (states, cache entry, runs).
    state.counters["heap_bytes_per_line"] = double(held) / double(documentLines);
}
BENCHMARK(engineColorsWholeDocument)->Unit(benchmark::kMillisecond);

// Opening a 100 MB file: the engine is made for it and colours the first page.
void visiblePageOfHundredMegabytes(benchmark::State &state) {
    const size_t lines = 100'000'000 / 40; // the sample lines average about 40 bytes
    const Lines &text = cppText(lines);
    for (auto _ : state) {
        auto engine = std::make_unique<ColoringEngine>(cpp, text);
        engine->colorUntil(60);
        benchmark::DoNotOptimize(engine->coloredCount());
        state.PauseTiming(); // closing is not part of opening
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(visiblePageOfHundredMegabytes)->Unit(benchmark::kMillisecond);

// A keystroke in the middle of a coloured document, recoloured up to the end of the visible page.
void keystrokeInTheMiddle(benchmark::State &state) {
    Lines text = cppText(documentLines);
    ColoringEngine engine(cpp, text);
    engine.colorUntil(INT_MAX);
    const int line = int(documentLines / 2) + 4; // "    T total{}; // running sum"
    const QString original = text.lines[size_t(line)];
    std::vector<double> micros;
    bool typed = false;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        text.lines[size_t(line)] = typed ? original : original + QLatin1Char('x');
        typed = !typed;
        engine.paragraphsReplaced(line, 1, 1);
        benchmark::DoNotOptimize(engine.colorUntil(line + 60));
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}
BENCHMARK(keystrokeInTheMiddle)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

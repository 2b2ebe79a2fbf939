#include "../text/Measure.h"
#include "CppSample.h"
#include "vintrel/ColoringEngine.h"
#include "vintrel/StateCheckpoints_p.h"
#include "vintrel/SyntaxRepository_p.h"

#include <KSyntaxHighlighting/AbstractHighlighter>
#include <KSyntaxHighlighting/Definition>
#include <KSyntaxHighlighting/State>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <sys/resource.h>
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

// Made on first use: the syntax list is another file's static, built after this file's would be.
SyntaxType cppSyntax() {
    return *SyntaxType::fromRawValue(QStringLiteral("C++"));
}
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
        ColoringEngine engine(cppSyntax(), text);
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
        auto engine = std::make_unique<ColoringEngine>(cppSyntax(), text);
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
    ColoringEngine engine(cppSyntax(), text);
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

// Ordinary C++ that never changes, read by the engine's worker threads too: the lines are shared
// copies of the sample's, so a gigabyte of text costs a pointer per line here.
class FrozenCpp : public LineProvider {
public:
    class Snapshot : public LineSnapshot {
    public:
        int paragraphCount() const override { return int(lines.size()); }
        void forEachParagraph(int first, int end,
                              const std::function<bool(QStringView)> &visit) const override {
            for (int i = first; i < end; ++i) {
                if (!visit(lines[size_t(i)]))
                    return;
            }
        }
        std::vector<QString> lines;
        qint64 bytes = 0; // as a UTF-8 file with line feeds
    };

    explicit FrozenCpp(size_t megabytes) {
        std::vector<QString> sample;
        for (const char *line : cppSampleLines)
            sample.push_back(QString::fromLatin1(line));
        auto text = std::make_shared<Snapshot>();
        for (size_t i = 0; text->bytes < qint64(megabytes) * 1'000'000; ++i) {
            text->lines.push_back(sample[i % sample.size()]);
            text->bytes += text->lines.back().size() + 1;
        }
        m_text = std::move(text);
    }

    int paragraphCount() const override { return m_text->paragraphCount(); }
    QString paragraphText(int index) const override { return m_text->lines[size_t(index)]; }
    std::shared_ptr<const LineSnapshot> snapshot() const override { return m_text; }
    qint64 bytes() const { return m_text->bytes; }

private:
    std::shared_ptr<const Snapshot> m_text;
};

const FrozenCpp &frozenCpp(size_t megabytes) {
    static std::unique_ptr<FrozenCpp> text;
    static size_t made = 0;
    if (made != megabytes) {
        text.reset();
        text = std::make_unique<FrozenCpp>(megabytes);
        made = megabytes;
    }
    return *text;
}

// CPU time of every thread of the process, in seconds.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The text is in (the engine is made for it, which starts the checkpoint scan) and the view jumps
// to its end at once: the time until the last page is coloured exactly, which is the scan's wall
// time plus the page. `walk_s` / `walk_cpu_s` is what walking every line on one thread costs (the
// library's raw loop over the same lines, measured here on a sample), the way the last page was
// reached before; `scan_cpu_s` is the CPU time all threads spent on the jump, so on a loaded
// machine `scan_cpu_s / threads` (the scan's worker threads) is what the jump takes when every core
// is free.
void jumpToTheEndOfTheText(benchmark::State &state) {
    const FrozenCpp &text = frozenCpp(size_t(state.range(0)));
    const int count = text.paragraphCount();
    double cpu = 0;
    for (auto _ : state) {
        const double cpuBefore = processCpuSeconds();
        ColoringEngine engine(cppSyntax(), text);
        engine.setRunsWindow(count - 60, count);
        while (true) {
            engine.colorUntil(count);
            if (!engine.isWaitingForStates() && engine.coloredCount() >= count)
                break;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        benchmark::DoNotOptimize(engine.runs(count - 1));
        cpu = processCpuSeconds() - cpuBefore;
    }
    NullHighlighter highlighter;
    QElapsedTimer walk;
    walk.start();
    const double walkCpu = processCpuSeconds();
    KSyntaxHighlighting::State engineState;
    const int sampled = std::min(count, 400'000);
    for (int i = 0; i < sampled; ++i)
        engineState = highlighter.line(text.paragraphText(i), engineState);
    const double scale = double(count) / double(sampled);
    state.counters["walk_s"] = double(walk.nsecsElapsed()) / 1e9 * scale;
    state.counters["walk_cpu_s"] = (processCpuSeconds() - walkCpu) * scale;
    state.counters["scan_cpu_s"] = cpu;
    state.counters["threads"] = StateScan::workerCount();
    state.counters["lines"] = count;
}
BENCHMARK(jumpToTheEndOfTheText)
    ->ArgName("MB")
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// What the checkpoints of a whole text hold, against the text's own size as a UTF-8 file.
void checkpointMemory(benchmark::State &state) {
    const FrozenCpp &text = frozenCpp(size_t(state.range(0)));
    const KSyntaxHighlighting::Definition definition = SyntaxRepository::definition(cppSyntax());
    NullHighlighter().line(QStringView(), KSyntaxHighlighting::State()); // loads the definition
    std::size_t held = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        StateCheckpoints checkpoints(definition, text, ColoringEngine::defaultCheckpointInterval);
        checkpoints.request();
        while (!checkpoints.isComplete())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        held = heapInUse() - before;
    }
    state.counters["held_bytes"] = double(held);
    state.counters["held_percent_of_text"] = 100.0 * double(held) / double(text.bytes());
}
BENCHMARK(checkpointMemory)->ArgName("MB")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Attribute runs as the layout manager holds syntax colours: 10 million runs of 10 units each over
// 10⁸ units (a fully coloured 100 MB file), three alternating dictionaries. Edits and lookups are
// timed one by one (median and 99th percentile); memory as heap growth per run while building.
#include "Measure.h"
#include "platform/text/AttributeRuns.h"

#include <memory>

namespace {

constexpr qint64 runCount = 10 * 1000 * 1000;
constexpr qint64 runLength = 10;
constexpr int editOps = 20000;
// Each call recolours about 100 runs into one; few enough calls to keep the run count near 10⁷.
constexpr int recolourOps = 2000;

AttributeDictionary colour(int i) {
    static const std::vector<AttributeDictionary> colours{
        AttributeDictionary({{QStringLiteral("Color"), 1}}),
        AttributeDictionary({{QStringLiteral("Color"), 2}}),
        AttributeDictionary({{QStringLiteral("Color"), 3}}),
        AttributeDictionary({{QStringLiteral("Color"), 4}})};
    return colours[std::size_t(i)];
}

// Built once, front to back, the way a colouring pass goes; the heap growth is kept for the report.
struct Coloured {
    std::unique_ptr<AttributeRuns> runs;
    std::size_t bytes = 0;
};

Coloured &coloured() {
    static Coloured built = [] {
        Coloured result;
        const std::size_t before = heapInUse();
        result.runs = std::make_unique<AttributeRuns>();
        result.runs->replaceCharacters(Range(0, 0), runCount * runLength);
        for (qint64 i = 0; i < runCount; ++i)
            result.runs->setAttributes(colour(int(i % 3)), Range(i * runLength, runLength));
        result.bytes = heapInUse() - before;
        return result;
    }();
    return built;
}

void BM_Build(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(coloured().runs->length());
    state.counters["bytes_per_run"] = double(coloured().bytes) / double(runCount);
}

void BM_InsertCharacter(benchmark::State &state) {
    AttributeRuns &runs = *coloured().runs;
    const std::vector<qint64> offsets = randomOffsets(runs.length(), editOps);
    timeEach(state, editOps, [&](int i) { runs.replaceCharacters(Range(offsets[std::size_t(i)], 0), 1); });
}

void BM_DeleteCharacter(benchmark::State &state) {
    AttributeRuns &runs = *coloured().runs;
    const std::vector<qint64> offsets = randomOffsets(runs.length(), editOps);
    timeEach(state, editOps, [&](int i) { runs.replaceCharacters(Range(offsets[std::size_t(i)], 1), 0); });
}

void BM_Lookup(benchmark::State &state) {
    const AttributeRuns &runs = *coloured().runs;
    const std::vector<qint64> offsets = randomOffsets(runs.length(), editOps);
    timeEach(state, editOps, [&](int i) {
        Range run;
        benchmark::DoNotOptimize(runs.attributesAt(offsets[std::size_t(i)], &run));
        benchmark::DoNotOptimize(run);
    });
}

void BM_Recolour100Runs(benchmark::State &state) {
    AttributeRuns &runs = *coloured().runs;
    const std::vector<qint64> offsets = randomOffsets(runs.length() - 100 * runLength, recolourOps);
    timeEach(state, recolourOps,
             [&](int i) { runs.setAttributes(colour(3), Range(offsets[std::size_t(i)], 100 * runLength)); });
}

} // namespace

int main(int argc, char **argv) {
    const auto add = [](const char *name, void (*fn)(benchmark::State &)) {
        benchmark::RegisterBenchmark(name, fn)->Iterations(1)->Unit(benchmark::kMillisecond);
    };
    add("BuildRuns", BM_Build);
    add("InsertCharacter", BM_InsertCharacter);
    add("DeleteCharacter", BM_DeleteCharacter);
    add("Lookup", BM_Lookup);
    add("Recolour100Runs", BM_Recolour100Runs);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

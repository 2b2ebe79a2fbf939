// The rope against a plain QString on generated texts of 100 MB (2 million lines) and 1 GB
// (20 million lines), one UTF-16 unit per character. Edits and lookups are timed one by one and
// reported as median and 99th percentile counters (p50_ns, p99_ns); memory as bytes per unit.
#include "Measure.h"
#include "platform/text/TextBuffer.h"

#include <memory>

namespace {

constexpr qint64 megabyte = 1000 * 1000;

// Lines of 0 to 98 letters and spaces (49 on average, 50 with the line feed).
QString generatedText(qint64 units) {
    QString text(int(units), Qt::Uninitialized);
    QChar *out = text.data();
    std::mt19937_64 random(7);
    qint64 i = 0;
    while (i < units) {
        const qint64 line = std::min<qint64>(qint64(random() % 99), units - i - 1);
        for (qint64 k = 0; k < line; ++k)
            out[i + k] = QChar(k % 7 == 6 ? u' ' : char16_t(u'a' + (i + k) % 26));
        i += line;
        if (i < units)
            out[i++] = u'\n';
    }
    return text;
}

// One text at a time: the 1 GB text and its rope take about 4 GB together.
struct Texts {
    qint64 units = 0;
    QString string;
    std::unique_ptr<TextBuffer> buffer;
};

Texts &textsOf(qint64 units) {
    static Texts texts;
    if (texts.units != units) {
        texts.buffer.reset();
        texts.string = QString();
        texts.string = generatedText(units);
        texts.buffer = std::make_unique<TextBuffer>(texts.string);
        texts.units = units;
    }
    return texts;
}

constexpr int ropeOps = 20000;
// A QString edit or scan moves or reads the whole text; a few suffice for a stable figure.
constexpr int stringOps = 20;

// Builds the container from the decoded text and reports its heap use per unit.
template <typename Make> void load(benchmark::State &state, Make make) {
    const QString &text = textsOf(state.range(0)).string;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        const auto copy = make(text);
        bytes = heapInUse() - before;
        benchmark::DoNotOptimize(copy.length());
    }
    state.counters["bytes_per_unit"] = double(bytes) / double(text.size());
    state.counters["MB_per_s"] =
        benchmark::Counter(double(text.size()) / megabyte, benchmark::Counter::kIsRate);
}

void BM_LoadRope(benchmark::State &state) {
    load(state, [](const QString &text) { return TextBuffer(text); });
}

// A deep copy: the string's own way to hold decoded text.
void BM_LoadString(benchmark::State &state) {
    load(state, [](const QString &text) { return QString(text.constData(), text.size()); });
}

void BM_InsertDeleteRope(benchmark::State &state) {
    TextBuffer &buffer = *textsOf(state.range(0)).buffer;
    const std::vector<qint64> offsets = randomOffsets(buffer.length(), ropeOps);
    // Even calls insert a character, odd ones delete it again.
    timeEach(state, ropeOps, [&](int i) {
        const qint64 at = offsets[std::size_t(i & ~1)];
        if (i % 2 == 0)
            buffer.insert(at, u"x");
        else
            buffer.remove(Range(at, 1));
    });
}

void BM_InsertDeleteString(benchmark::State &state) {
    QString &text = textsOf(state.range(0)).string;
    const std::vector<qint64> offsets = randomOffsets(text.size(), stringOps);
    timeEach(state, stringOps, [&](int i) {
        const int at = int(offsets[std::size_t(i & ~1)]);
        if (i % 2 == 0)
            text.insert(at, u'x');
        else
            text.remove(at, 1);
    });
}

void BM_OffsetToLineRope(benchmark::State &state) {
    const TextBuffer &buffer = *textsOf(state.range(0)).buffer;
    const std::vector<qint64> offsets = randomOffsets(buffer.length(), ropeOps);
    timeEach(state, ropeOps,
             [&](int i) { benchmark::DoNotOptimize(buffer.lineIndexForOffset(offsets[std::size_t(i)])); });
}

void BM_LineToOffsetRope(benchmark::State &state) {
    const TextBuffer &buffer = *textsOf(state.range(0)).buffer;
    const std::vector<qint64> lines = randomOffsets(buffer.lineCount(), ropeOps);
    timeEach(state, ropeOps,
             [&](int i) { benchmark::DoNotOptimize(buffer.offsetForLineIndex(lines[std::size_t(i)])); });
}

// A plain string has no line index: both lookups count line feeds from the start.
void BM_OffsetToLineString(benchmark::State &state) {
    const QString &text = textsOf(state.range(0)).string;
    const std::vector<qint64> offsets = randomOffsets(text.size(), stringOps);
    timeEach(state, stringOps, [&](int i) {
        const QChar *begin = text.constData();
        benchmark::DoNotOptimize(std::count(begin, begin + offsets[std::size_t(i)], QChar(u'\n')));
    });
}

void BM_LineToOffsetString(benchmark::State &state) {
    const Texts &texts = textsOf(state.range(0));
    const std::vector<qint64> lines = randomOffsets(texts.buffer->lineCount(), stringOps);
    timeEach(state, stringOps, [&](int i) {
        qint64 line = lines[std::size_t(i)];
        const QChar *begin = texts.string.constData();
        const QChar *it = begin;
        while (line > 0)
            it = std::find(it, begin + texts.string.size(), QChar(u'\n')) + 1, --line;
        benchmark::DoNotOptimize(it - begin);
    });
}

void BM_SnapshotRope(benchmark::State &state) {
    const TextBuffer &buffer = *textsOf(state.range(0)).buffer;
    timeEach(state, ropeOps, [&](int) { benchmark::DoNotOptimize(buffer.snapshot()); });
}

void BM_SnapshotAndEditRope(benchmark::State &state) {
    TextBuffer &buffer = *textsOf(state.range(0)).buffer;
    const std::vector<qint64> offsets = randomOffsets(buffer.length(), ropeOps);
    timeEach(state, ropeOps, [&](int i) {
        const TextSnapshot snapshot = buffer.snapshot();
        buffer.insert(offsets[std::size_t(i)], u"x");
        benchmark::DoNotOptimize(snapshot.length());
    });
}

// The QString way to a snapshot is an implicitly shared copy; the edit then detaches it.
void BM_SnapshotAndEditString(benchmark::State &state) {
    QString &text = textsOf(state.range(0)).string;
    const std::vector<qint64> offsets = randomOffsets(text.size(), stringOps);
    timeEach(state, stringOps, [&](int i) {
        const QString snapshot = text;
        text.insert(int(offsets[std::size_t(i)]), u'x');
        benchmark::DoNotOptimize(snapshot.size());
    });
}

} // namespace

// Registered size by size, so that one text is generated per size.
int main(int argc, char **argv) {
    for (const qint64 size : {100 * megabyte, 1000 * megabyte}) {
        const auto add = [size](const char *name, void (*fn)(benchmark::State &)) {
            benchmark::RegisterBenchmark(name, fn)->Arg(size)->Iterations(1)->Unit(benchmark::kMillisecond);
        };
        add("LoadRope", BM_LoadRope);
        add("LoadString", BM_LoadString);
        add("InsertDeleteRope", BM_InsertDeleteRope);
        add("InsertDeleteString", BM_InsertDeleteString);
        add("OffsetToLineRope", BM_OffsetToLineRope);
        add("OffsetToLineString", BM_OffsetToLineString);
        add("LineToOffsetRope", BM_LineToOffsetRope);
        add("LineToOffsetString", BM_LineToOffsetString);
        add("SnapshotRope", BM_SnapshotRope);
        add("SnapshotAndEditRope", BM_SnapshotAndEditRope);
        add("SnapshotAndEditString", BM_SnapshotAndEditString);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The layout manager alone, without a view: a 100 MB text of 2 million lines and a 50 MB single line
// (one UTF-16 unit per character), with lines not wrapped and wrapped at 800 points. A page is an
// 800 x 1000 point rectangle drawn into an image. Keystrokes are timed one by one (insert one
// character at a random place, then lay out and draw the page around it) and reported as median and
// 99th percentile counters; the resident memory the document adds (rope, attributes and layout) up to
// its first frame as document_mb.
#include "platform/text/AttributeName.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorageBase.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <random>
#include <vector>

namespace {

constexpr QSizeF pageSize(800, 1000);
constexpr qreal wrapWidth = 800;

QString linesText() {
    const QString line = QStringLiteral("%1 the quick brown fox jumps over the lazy dog\n");
    QString text;
    text.reserve(2'000'000 * 50);
    for (int i = 0; i < 2'000'000; ++i)
        text.append(line.arg(i % 1000, 3, 10, QLatin1Char('0')));
    return text;
}

QString singleLineText() {
    QString text(50'000'000, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QChar(i % 7 == 6 ? u' ' : char16_t(u'a' + i % 26));
    return text;
}

const QString &textFor(bool singleLine) {
    static const QString lines = linesText();
    static const QString line = singleLineText();
    return singleLine ? line : lines;
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * 4096.0 / 1e6;
}

struct Document {
    Document(const QString &text, bool wraps) {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(13);
        storage.replaceCharacters(Range(0, 0), text);
        storage.setAttributes(AttributeDictionary({{AttributeName::font, font}}), Range(0, storage.length()));
        manager.setTextContainer(std::make_unique<TextContainer>(
            QSizeF(wraps ? wrapWidth : TextContainer::unlimitedWidth, TextContainer::unlimitedWidth)));
        manager.replaceTextStorage(&storage);
    }
    // Lays out and draws the page whose top-left corner is at.
    void drawPage(QPointF at) {
        image.fill(Qt::white);
        QPainter painter(&image);
        const QRectF page(at, pageSize);
        const Range range = manager.glyphRangeForBoundingRect(page, nullptr);
        manager.drawBackgroundForGlyphRange(range, -at, &painter);
        manager.drawGlyphsForGlyphRange(range, -at, &painter);
    }
    // The page holding the character's line, its left edge at the character less a margin.
    QPointF pageAround(qint64 index) {
        const QRectF fragment = manager.lineFragmentRectForGlyphAtIndex(index, nullptr);
        const qreal x = fragment.x() + manager.locationForGlyphAtIndex(index).x();
        return {std::max<qreal>(0, x - pageSize.width() / 2),
                std::max<qreal>(0, fragment.y() - pageSize.height() / 2)};
    }

    TextStorageBase storage;
    LayoutManager manager;
    QImage image{pageSize.toSize(), QImage::Format_RGB32};
};

void reportPercentiles(benchmark::State &state, std::vector<double> &samples) {
    std::sort(samples.begin(), samples.end());
    state.counters["p50_ms"] = samples[samples.size() / 2];
    state.counters["p99_ms"] = samples[samples.size() * 99 / 100];
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// From setting the text into a new storage to the first page drawn.
void BM_FirstPage(benchmark::State &state) {
    const bool singleLine = state.range(0) != 0;
    const bool wraps = state.range(1) != 0;
    const QString &text = textFor(singleLine);
    double rss = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const double before = residentMegabytes();
        state.ResumeTiming();
        Document document(text, wraps);
        document.drawPage(QPointF(0, 0));
        benchmark::DoNotOptimize(document.image.bits());
        state.PauseTiming();
        rss = residentMegabytes() - before;
        state.ResumeTiming();
    }
    state.counters["document_mb"] = rss;
}

// One character typed at a random place, then the page around it laid out and drawn again.
void BM_Keystroke(benchmark::State &state) {
    const bool singleLine = state.range(0) != 0;
    const bool wraps = state.range(1) != 0;
    Document document(textFor(singleLine), wraps);
    std::mt19937_64 random(11);
    std::vector<double> samples;
    for (auto _ : state) {
        samples.clear();
        for (int i = 0; i < 1000; ++i) {
            const qint64 at = qint64(random() % quint64(document.storage.length()));
            state.PauseTiming();
            const QPointF page = document.pageAround(at);
            document.drawPage(page);
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            document.storage.replaceCharacters(Range(at, 0), QStringLiteral("x"));
            document.drawPage(page);
            samples.push_back(millisecondsSince(start));
        }
    }
    reportPercentiles(state, samples);
}

// Drawing one page at a random place of the text, laid out afresh or found in the cache.
void BM_ScrollPage(benchmark::State &state) {
    const bool singleLine = state.range(0) != 0;
    const bool wraps = state.range(1) != 0;
    Document document(textFor(singleLine), wraps);
    const QRectF used = document.manager.usedRectForTextContainer(nullptr);
    std::mt19937_64 random(13);
    std::vector<double> samples;
    for (auto _ : state) {
        samples.clear();
        for (int i = 0; i < 200; ++i) {
            const QPointF at(singleLine && !wraps ? qreal(random() % quint64(used.width() - pageSize.width()))
                                                  : 0,
                             singleLine && !wraps ? 0 : qreal(random() % quint64(used.height())));
            const auto start = std::chrono::steady_clock::now();
            document.drawPage(at);
            samples.push_back(millisecondsSince(start));
        }
    }
    reportPercentiles(state, samples);
}

void arguments(benchmark::internal::Benchmark *benchmark) {
    benchmark->ArgNames({"single_line", "wraps"});
    for (int singleLine : {0, 1})
        for (int wraps : {0, 1})
            benchmark->Args({singleLine, wraps});
    benchmark->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(BM_FirstPage)->Apply(arguments);
BENCHMARK(BM_Keystroke)->Apply(arguments);
BENCHMARK(BM_ScrollPage)->Apply(arguments);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

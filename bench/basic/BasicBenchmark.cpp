// The line questions of the base text view and the line-number ruler on a 2,000,000-line text:
// the caret's line number at random places, and the ruler painted after a jump to a random line.
// Run headless: QT_QPA_PLATFORM=offscreen bench_basic.
#include "../LinesText.h"
#include "pavisk/BasicTextView.h"
#include "pavisk/LineNumberProtocol.h"
#include "pavisk/LineNumberView.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorageBase.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <random>

namespace {

using LinesText::lineCount;
using LinesText::text;

struct IgnoreWidth : LineNumberProtocol {
    void changeWidth(qreal) override {}
};

// A 1000×800 text view with its ruler in one window, showing the whole text.
struct Fixture {
    explicit Fixture(bool wraps) {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(13);
        view.setFont(font);
        window.resize(1060, 800);
        ruler.setGeometry(0, 0, 60, 800);
        view.setGeometry(60, 0, 1000, 800);
        view.textContainer()->setWidthTracksTextView(wraps);
        if (wraps)
            view.textContainer()->setSize(QSizeF(1000, TextContainer::unlimitedWidth));
        view.setString(text());
        ruler.setUpWithTextStorage(view.textStorage(), &view, &delegate);
        window.show();
    }

    QWidget window;
    LineNumberView ruler{&window};
    BasicTextView view{&window};
    IgnoreWidth delegate;
};

void currentLineNumber(benchmark::State &state) {
    Fixture fixture(false);
    std::mt19937 random(7);
    std::uniform_int_distribution<qint64> place(0, fixture.view.textStorage()->length());
    qint64 sum = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fixture.view.setSelectedRange(Range(place(random), 0));
        state.ResumeTiming();
        sum += fixture.view.currentLineNumber();
    }
    benchmark::DoNotOptimize(sum);
}

void rulerPaint(benchmark::State &state) {
    Fixture fixture(state.range(0) != 0);
    std::mt19937 random(11);
    std::uniform_int_distribution<qint64> line(1, lineCount);
    QImage image(fixture.ruler.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        fixture.view.selectLineNumber(line(random));
        QPainter warm(&image);
        fixture.view.render(&warm); // lays out the rows now shown, as the view's own paint does
        warm.end();
        state.ResumeTiming();
        QPainter painter(&image);
        fixture.ruler.render(&painter);
    }
    state.counters["numbers"] = double(fixture.ruler.visibleLabels().size());
}

} // namespace

BENCHMARK(currentLineNumber)->Unit(benchmark::kMicrosecond);
BENCHMARK(rulerPaint)->Arg(0)->Arg(1)->ArgName("wrap")->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

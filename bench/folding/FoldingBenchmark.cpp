// Folding and invisible characters in the editor's text view on 100 MB (2,000,000 lines): folding
// and unfolding a million lines, and with invisible characters on and 1,000 folds the first
// painted frame and a keystroke to its repainted frame. Run headless: bench_folding.
#include "app/AppPrefs.h"
#include "documents/TextStorage.h"
#include "editor/TextView.h"
#include "pavisk/Defaults.h"
#include "pavisk/Prefs.h"
#include "platform/core/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "vintrel/Syntax.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <random>

namespace {
constexpr int lineCount = 2'000'000;
constexpr int lineLength = 50;

const QString &text() {
    static const QString content = [] {
        QString made;
        made.reserve(qsizetype(lineCount) * lineLength);
        const QString line = QStringLiteral("%1 the quick\tbrown fox jumps over the lazy dog\n");
        for (int i = 0; i < lineCount; ++i)
            made.append(line.arg(i % 1000, 3, 10, QLatin1Char('0')));
        return made;
    }();
    return content;
}

double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// An editor text view over a document's kind of storage, coloured by a plain syntax object (the
// folding operations need one), painted into an image as the window system would.
struct Fixture {
    Fixture() {
        view.setUndoManager(&undo);
        view.resize(1000, 800);
        view.awakeFromNib();
        view.layoutManager()->replaceTextStorage(&storage);
        view.setDelegate(&syntax);
        view.show();
        view.setFocus();
        frame = QImage(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    void paint() {
        QPainter painter(&frame);
        view.viewport()->render(&painter);
    }
    qint64 lineStart(qint64 line) const { return line * lineLength; }

    TextStorage storage;
    UndoManager undo;
    Editor::TextView view;
    Syntax syntax{SyntaxType::plain, &view};
    QImage frame;
};

// Each iteration folds lines 500,000 to 1,500,000 (50 MB) with the view on them, paints, unfolds
// and paints again; the two steps are timed apart.
void foldMillionLines(benchmark::State &state) {
    Defaults().setBool(false, Prefs::showInvisibleCharacters);
    Fixture fixture;
    fixture.view.setString(text());
    const Range range(fixture.lineStart(500'000), fixture.lineStart(1'500'000) - fixture.lineStart(500'000));
    fixture.view.setSelectedRange(Range(range.location, 0));
    fixture.view.scrollRangeToVisible(Range(range.location, 0));
    fixture.paint();
    std::vector<double> folds;
    std::vector<double> unfolds;
    for (auto _ : state) {
        fixture.view.setSelectedRange(range);
        auto start = std::chrono::steady_clock::now();
        fixture.view.fold();
        fixture.paint();
        folds.push_back(since(start));
        fixture.view.setSelectedRange(Range(range.location, 0));
        start = std::chrono::steady_clock::now();
        fixture.view.unfold();
        fixture.paint();
        unfolds.push_back(since(start));
    }
    std::sort(folds.begin(), folds.end());
    std::sort(unfolds.begin(), unfolds.end());
    state.counters["fold_ms"] = folds[folds.size() / 2];
    state.counters["unfold_ms"] = unfolds[unfolds.size() / 2];
}

// Invisible characters on, 1,000 folds of three lines spread over the text: the first frame after
// the text arrives and after the folds are made, then 1,000 keystrokes at random visible places,
// each from the key press to the repainted frame.
void invisiblesAndFolds(benchmark::State &state) {
    Defaults().setBool(true, Prefs::showInvisibleCharacters);
    Fixture fixture;
    auto start = std::chrono::steady_clock::now();
    fixture.view.setString(text());
    fixture.paint();
    state.counters["first_ms"] = since(start);
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i) {
        const qint64 line = qint64(i) * (lineCount / 1000) + 10;
        fixture.view.setSelectedRange(Range(fixture.lineStart(line), 3 * lineLength));
        fixture.view.fold();
    }
    fixture.view.setSelectedRange(Range(0, 0));
    fixture.view.scrollRangeToVisible(Range(0, 0));
    fixture.paint();
    state.counters["thousand_folds_ms"] = since(start);
    std::mt19937_64 random(42);
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (int i = 0; i < 1000; ++i) {
            // Near a fold half of the time: a few lines before one.
            const qint64 fold = std::uniform_int_distribution<qint64>(0, 999)(random);
            const qint64 line =
                fold * (lineCount / 1000) + 10 - std::uniform_int_distribution<qint64>(0, 3)(random);
            const qint64 at = fixture.lineStart(line) + std::uniform_int_distribution<qint64>(0, 20)(random);
            fixture.view.setSelectedRange(Range(at, 0));
            fixture.view.scrollRangeToVisible(Range(at, 0));
            fixture.paint();
            const auto pressed = std::chrono::steady_clock::now();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(&fixture.view, &press);
            fixture.paint();
            times.push_back(since(pressed));
        }
        std::sort(times.begin(), times.end());
    }
    state.counters["p50_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[times.size() * 99 / 100];
}
} // namespace

int main(int argc, char **argv) {
    // Settings go to a temporary home, so the user's own are neither read nor changed.
    QTemporaryDir home;
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        setenv(name, home.path().toLocal8Bit().constData(), 1);
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    Defaults().setObject(QStringLiteral("DejaVu Sans Mono 13"), Prefs::textFont);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("Fold/1Mlines_of_100MB", foldMillionLines)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("InvisiblesAnd1000Folds/100MB_2Mlines", invisiblesAndFolds)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

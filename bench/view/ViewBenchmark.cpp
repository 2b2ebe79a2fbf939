// The text view on very large texts: first painted frame, a keystroke to its repainted frame,
// a screen reader's questions, a scrolled page, resident memory. Run headless: QT_QPA_PLATFORM=offscreen bench_view.
#include "platform/core/UndoManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorageBase.h"
#include "platform/text/TextView.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>

namespace {
enum class Shape { lines, singleLine };

// 100 MB as 2,000,000 lines of 50 units, or 50 MB as one line.
QString makeText(Shape shape) {
    QString text;
    if (shape == Shape::lines) {
        constexpr int lines = 2'000'000;
        text.reserve(lines * 50);
        const QString line = QStringLiteral("%1 the quick brown fox jumps over the lazy dog\n");
        for (int i = 0; i < lines; ++i)
            text.append(line.arg(i % 1000, 3, 10, QLatin1Char('0')));
    } else {
        constexpr qint64 length = 50'000'000;
        text.reserve(length);
        const QString words = QStringLiteral("lorem ipsum dolor sit amet consectetur ");
        while (text.size() + words.size() <= length)
            text.append(words);
    }
    return text;
}

// Built once, on first use, so a run of one shape holds only its own source.
const QString &text(Shape shape) {
    if (shape == Shape::lines) {
        static const QString lines = makeText(Shape::lines);
        return lines;
    }
    static const QString single = makeText(Shape::singleLine);
    return single;
}

double residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// Paints the viewport as the window system would, into an image.
void paintFrame(TextView &view, QImage &frame) {
    QPainter painter(&frame);
    view.viewport()->render(&painter);
}

struct Fixture {
    explicit Fixture(bool wraps) {
        view.setUndoManager(&undo);
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(13);
        view.setFont(font);
        view.textContainer()->setWidthTracksTextView(wraps);
        view.resize(1000, 800);
        view.show();
        view.setFocus();
        frame = QImage(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    UndoManager undo;
    TextView view;
    QImage frame;
};

void firstFrame(benchmark::State &state, Shape shape, bool wraps) {
    const QString &content = text(shape);
    bool first = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<Fixture>(wraps);
        const double before = residentMiB();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        fixture->view.setString(content);
        paintFrame(fixture->view, fixture->frame);
        const double elapsed =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        // What holding and showing the document costs, beyond the source string the benchmark keeps;
        // measured once, before freed memory is reused.
        // scripts/bench runs each variant in a fresh process, so the first iteration is cold and
        // its growth is memory really taken, not freed memory reused.
        if (first) {
            state.counters["View_MiB"] = residentMiB() - before;
            state.counters["Process_MiB"] = residentMiB();
            state.counters["first_ms"] = elapsed;
        }
        first = false;
        fixture.reset();
        state.ResumeTiming();
    }
}

// Each iteration: 1,000 keystrokes at random places, each from the key press to the repainted
// frame; reports the median and the 99th percentile.
void keystrokes(benchmark::State &state, Shape shape, bool wraps) {
    Fixture fixture(wraps);
    fixture.view.setString(text(shape));
    paintFrame(fixture.view, fixture.frame);
    std::mt19937_64 random(42);
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (int i = 0; i < 1000; ++i) {
            const qint64 at =
                std::uniform_int_distribution<qint64>(0, fixture.view.textStorage()->length())(random);
            fixture.view.setSelectedRange(Range(at, 0));
            fixture.view.scrollRangeToVisible(Range(at, 0));
            paintFrame(fixture.view, fixture.frame);
            const auto start = std::chrono::steady_clock::now();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(&fixture.view, &press);
            paintFrame(fixture.view, fixture.frame);
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(times.begin(), times.end());
    }
    state.counters["p50_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[times.size() * 99 / 100];
}

// Each iteration: 1,000 questions a screen reader asks at random places (the line, the word and the
// character's rectangle at an offset, and the caret), each timed alone; the median and the 99th
// percentile, against the keystroke's budget.
void accessibleQueries(benchmark::State &state, Shape shape, bool wraps) {
    Fixture fixture(wraps);
    fixture.view.setString(text(shape));
    paintFrame(fixture.view, fixture.frame);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&fixture.view);
    QAccessibleTextInterface *reader = accessible->textInterface();
    std::mt19937_64 random(7);
    std::vector<double> times;
    for (auto _ : state) {
        times.clear();
        for (int i = 0; i < 1000; ++i) {
            const int at = std::uniform_int_distribution<int>(0, reader->characterCount())(random);
            const auto start = std::chrono::steady_clock::now();
            int from = 0, to = 0;
            benchmark::DoNotOptimize(reader->textAtOffset(at, QAccessible::LineBoundary, &from, &to));
            benchmark::DoNotOptimize(reader->textAtOffset(at, QAccessible::WordBoundary, &from, &to));
            benchmark::DoNotOptimize(reader->characterRect(at));
            benchmark::DoNotOptimize(reader->cursorPosition());
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(times.begin(), times.end());
    }
    state.counters["p50_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[times.size() * 99 / 100];
}

void pageScroll(benchmark::State &state, Shape shape, bool wraps) {
    Fixture fixture(wraps);
    fixture.view.setString(text(shape));
    paintFrame(fixture.view, fixture.frame);
    const qreal page = fixture.view.contentSize().height();
    for (auto _ : state) {
        QPointF origin = fixture.view.documentVisibleRect().topLeft() + QPointF(0, page);
        if (origin.y() + page >= fixture.view.documentSize().height())
            origin.setY(0);
        fixture.view.scrollToPoint(origin);
        paintFrame(fixture.view, fixture.frame);
    }
}

void registerAll() {
    for (const auto &[shape, name] :
         {std::pair{Shape::lines, "100MB_2Mlines"}, std::pair{Shape::singleLine, "50MB_1line"}}) {
        for (const bool wraps : {false, true}) {
            const std::string suffix = std::string(name) + (wraps ? "/wrap" : "/nowrap");
            benchmark::RegisterBenchmark(("FirstFrame/" + suffix).c_str(), firstFrame, shape, wraps)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
            benchmark::RegisterBenchmark(("Keystroke/" + suffix).c_str(), keystrokes, shape, wraps)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
            benchmark::RegisterBenchmark(("Accessible/" + suffix).c_str(), accessibleQueries, shape, wraps)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
            benchmark::RegisterBenchmark(("PageScroll/" + suffix).c_str(), pageScroll, shape, wraps)
                ->Unit(benchmark::kMillisecond);
        }
    }
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
